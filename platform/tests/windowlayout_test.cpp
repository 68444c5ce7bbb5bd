// The one way every window is laid out: a table of rows made into controls.
#include "platform/enterbutton.h"
#include "platform/windowlayout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {
QColor colourOf(const QWidget* widget, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return widget->palette().color(group, role);
}

// The next widget after widget that the Tab key can give the focus to.
QWidget* nextTabStop(QWidget* widget)
{
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// Rows that use what the windows need: a panel with a caption and a control on it,
// a sized label, controls that take the focus around ones that do not, and a control
// of the window's own.
const ControlLayout controls[] = {
    {u"panel", ControlKind::Panel, {}, {10, 4, 200, 23}, u"caption", gothic, 13, false, Colour::lime, Colour::black},
    {u"onPanel", ControlKind::SizedLabel, u"panel", {20, 3, 0, 0}, u"<b>sized</b>", pMincho, 19, true, Colour::yellow, {}},
    {u"first", ControlKind::LineEdit, {}, {10, 40, 100, 24}, u"start", {}, 0, false, Colour::aqua, Colour::black},
    {u"note", ControlKind::Label, {}, {10, 70, 60, 15}, u"note", {}, 0, false, {}, {}},
    {u"own", ControlKind::Own, {}, {10, 90, 100, 50}, {}, gothic, 16, false, {}, {}},
    {u"last", ControlKind::EnterButton, {}, {120, 40, 75, 25}, u"OK", {}, 0, false, {}, {}},
};
const WindowLayout layout{u"窓", {220, 150}, pGothic, 12, Colour::white, controls};

TEST(WindowLayout, BuildsTheControlsOfTheTable)
{
    QWidget window;
    QStringList ownRows;
    const WindowControls made = buildWindow(&window, layout, [&ownRows](const ControlLayout& row, QWidget* parent) {
        ownRows << row.name.toString();
        return new QPlainTextEdit(parent);
    });

    EXPECT_EQ(window.windowTitle(), QStringLiteral("窓"));
    EXPECT_EQ(window.size(), QSize(220, 150));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.font().family(), pGothic);
    EXPECT_EQ(window.font().pixelSize(), 12);
    EXPECT_EQ(colourOf(&window, QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(ownRows, QStringList({QStringLiteral("own")}));

    for (const ControlLayout& row : controls) {
        QWidget* widget = made.widget(row.name);
        ASSERT_NE(widget, nullptr) << row.name.toString().toStdString();
        EXPECT_EQ(widget->objectName(), row.name.toString());
        EXPECT_EQ(widget->parentWidget(), row.parent.isEmpty() ? &window : made.widget(row.parent));
        if (row.kind != ControlKind::SizedLabel) {
            EXPECT_EQ(widget->geometry(), row.geometry) << row.name.toString().toStdString();
        }
        if (!row.fontFace.isEmpty()) {
            EXPECT_EQ(widget->font().family(), row.fontFace.toString());
            EXPECT_EQ(widget->font().pixelSize(), row.fontPixels);
            EXPECT_EQ(widget->font().bold(), row.bold);
        }
    }

    // The panel's border is black; its caption takes the row's text colour.
    QFrame* panel = nullptr;
    made.take(panel, u"panel");
    EXPECT_EQ(colourOf(panel, QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_EQ(colourOf(panel, QPalette::Window), QColor(0, 0, 0));
    auto* caption = panel->findChild<QLabel*>(QStringLiteral("panelCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("caption"));
    EXPECT_EQ(caption->geometry(), QRect(1, 1, 198, 21));
    EXPECT_EQ(colourOf(caption, QPalette::WindowText), QColor(0, 255, 0));

    // A sized label keeps its top-left, takes the size of its text and shows no markup.
    QLabel* sized = nullptr;
    made.take(sized, u"onPanel");
    EXPECT_EQ(sized->pos(), QPoint(20, 3));
    EXPECT_EQ(sized->size(), sized->sizeHint());
    EXPECT_EQ(sized->textFormat(), Qt::PlainText);
    EXPECT_GE(sized->width(), sized->fontMetrics().horizontalAdvance(QStringLiteral("<b>sized</b>")));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(colourOf(sized, QPalette::WindowText, group), QColor(255, 255, 0)) << group;

    QLineEdit* first = nullptr;
    made.take(first, u"first");
    EXPECT_EQ(first->text(), QStringLiteral("start"));
    EXPECT_EQ(colourOf(first, QPalette::Text), QColor(0, 255, 255));
    EXPECT_EQ(colourOf(first, QPalette::Base), QColor(0, 0, 0));

    // Tab follows the rows through the controls that take the focus, and wraps.
    EnterButton* last = nullptr;
    made.take(last, u"last");
    EXPECT_EQ(nextTabStop(first), made.widget(u"own"));
    EXPECT_EQ(nextTabStop(made.widget(u"own")), last);
    EXPECT_EQ(nextTabStop(last), first);
}
}
