/*
 * The same choices are held twice, in m_choices and as list items at equal indexes, so a row
 * number from one serves the other. showChoices fills both and places the list; handleKey moves
 * the selection through choose, and Enter or a click emits taken. Showing and moving both end in
 * describe, which rewrites the box's accessible description until dismiss clears it.
 */
#include "bookwindow/candidatelist.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

CandidateList::CandidateList(QWidget* window, QLineEdit* box)
    : QListWidget(window), m_box(box)
{
    setObjectName(QStringLiteral("candidateList"));
    // A window of its own, so that it may reach below the main window; shown without
    // activation and never focused, so that the box and its input method keep the keys.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(box->font());
    setAccessibleName(QStringLiteral("候補"));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = this->row(item);
        if (row >= 0 && size_t(row) < m_choices.size()) {
            // A copy, because a receiver of taken may call showChoices, which replaces m_choices
            // and would leave a reference dangling.
            const EntryChoice choice = m_choices[size_t(row)];
            emit taken(choice);
        }
    });
    hide();
}

void CandidateList::showChoices(std::vector<EntryChoice> choices)
{
    m_choices = std::move(choices);
    clear();
    if (m_choices.empty() || !m_box) {
        dismiss();
        return;
    }
    for (const EntryChoice& choice : m_choices) {
        auto* item = new QListWidgetItem(choice.label, this);
        if (choice.kind == EntryChoice::Kind::Existing)
            item->setForeground(QColor(0x99, 0x00, 0x00));
    }
    // Nothing starts out chosen, so Enter takes no row until Down has been pressed.
    setCurrentRow(-1);
    clearSelection();
    // Comes after the rows are added, since the size is measured from them.
    placeUnderBox();
    show();
    raise();
    describe();
}

void CandidateList::dismiss()
{
    hide();
    // The reader is notified just when there were words to remove, so a dismiss on every typed
    // letter stays quiet.
    if (m_box && !m_box->accessibleDescription().isEmpty()) {
        m_box->setAccessibleDescription(QString());
        QAccessibleEvent event(m_box.data(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

const EntryChoice* CandidateList::chosen() const
{
    const int row = currentRow();
    // A dismissed list keeps its rows and its current row, so visibility and selection are checked
    // as well. The pointer returned is good until the next showChoices.
    if (!isVisible() || row < 0 || size_t(row) >= m_choices.size() || !item(row)->isSelected())
        return nullptr;
    return &m_choices[size_t(row)];
}

bool CandidateList::handleKey(int key)
{
    if (!isVisible())
        return false;
    switch (key) {
    case Qt::Key_Down:
        // With three rows, nothing chosen gives -1 + 1 = 0, the first row; on the last, min(3, 2)
        // stays at 2.
        choose(std::min((chosen() ? currentRow() : -1) + 1, int(m_choices.size()) - 1));
        return true;
    case Qt::Key_Up:
        // Row 2 goes to 1; row 0, or nothing chosen, gives -1, which choose turns into no choice.
        choose((chosen() ? currentRow() : 0) - 1);
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const EntryChoice* choice = chosen()) {
            const EntryChoice copy = *choice;
            emit taken(copy);
            return true;
        }
        // Enter with no row chosen is not the list's key, so the caller can still treat it as the
        // box's own.
        return false;
    default:
        return false;
    }
}

void CandidateList::choose(int row)
{
    if (row < 0) {
        // Up from the first row goes back to what is typed: nothing chosen.
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
    describe();
}

void CandidateList::placeUnderBox()
{
    const int rows = int(m_choices.size());
    // Row 0 exists here, because showChoices returns early on an empty list; its height stands for
    // every row.
    const int rowHeight = std::max(sizeHintForRow(0), fontMetrics().height());
    int width = m_box->width();
    for (int row = 0; row < rows; ++row)
        width = std::max(width, sizeHintForColumn(0) + 2 * frameWidth() + 8);
    const QSize size(width, rows * rowHeight + 2 * frameWidth());
    QPoint at = m_box->mapToGlobal(QPoint(0, m_box->height()));
    // Above the box where the screen ends below it.
    if (const QScreen* screen = m_box->screen()) {
        const QRect available = screen->availableGeometry();
        // With the box's top at 1000, its height 20, a list 74 high and the screen ending at 1040,
        // 1094 is too low, so the list starts at 926.
        if (at.y() + size.height() > available.bottom())
            at.setY(m_box->mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(std::min(at.x(), available.right() - size.width()));
    }
    setGeometry(QRect(at, size));
}

// The box's description says what the list offers, and which row is chosen: the box
// keeps the focus, and a screen reader reads the focused control.
void CandidateList::describe()
{
    if (!m_box)
        return;
    QString description;
    if (const EntryChoice* choice = chosen()) {
        // Row index 1 of 3 reads "2 / 3：" and the label. The label goes in last, so a "%1" inside
        // it is not taken for a placeholder.
        description = QStringLiteral("%1 / %2：%3").arg(currentRow() + 1).arg(m_choices.size()).arg(choice->label);
    } else {
        QStringList labels;
        for (const EntryChoice& row : m_choices)
            labels << row.label;
        description = QStringLiteral("候補 %1 件：%2。下矢印で選び、Enter で決めます")
                          .arg(m_choices.size())
                          .arg(labels.join(QStringLiteral("、")));
    }
    m_box->setAccessibleDescription(description);
    QAccessibleEvent event(m_box.data(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}
