/*
 * Shows bundled HTML help in a window of its own. showContents turns a help file name into a page
 * address through contentsPage, keeps it in m_home for the contents button, loads it into the
 * browser and brings the window up only if the loaded document is not empty. The back and forward
 * buttons follow the browser's own history, and an event filter on the browser lets Tab and
 * Shift+Tab lead out of the page.
 */
#include "platform/helpviewer.h"

#include "platform/enterbutton.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

// Stays outside the unnamed namespace, because Q_INIT_RESOURCE cannot be used inside one.
static void initHelpDocumentResource()
{
    Q_INIT_RESOURCE(helpdocument);
}

namespace {
struct HelpFile
{
    const char* name;
    const char* contents;
};
// The help files the program may ask for, and their bundled contents pages.
const HelpFile helpFiles[] = {
    {"MIMI.HLP", "qrc:/help/mimi/index.html"},
};
const QSize viewerSize(620, 480);
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    initHelpDocumentResource();
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QStringLiteral("ミミズク帳 ヘルプ"));
    setWindowIcon(programIcon());
    // An open help window does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(viewerSize);

    auto* contentsButton = new EnterButton(QStringLiteral("目次(&C)"), this);
    contentsButton->setObjectName(QStringLiteral("contentsButton"));
    auto* backButton = new EnterButton(QStringLiteral("戻る(&B)"), this);
    backButton->setObjectName(QStringLiteral("backButton"));
    auto* forwardButton = new EnterButton(QStringLiteral("進む(&O)"), this);
    forwardButton->setObjectName(QStringLiteral("forwardButton"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setFont(windowFont(pGothic, 14));
    m_browser->setOpenExternalLinks(true);
    m_browser->setAccessibleName(QStringLiteral("ヘルプの本文"));
    // A new browser has no history; the availability signals connected below enable each button
    // once there is somewhere to go.
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(backButton);
    buttons->addWidget(forwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(contentsButton, &QPushButton::clicked, this, [this] {
        if (!m_home.isEmpty())
            m_browser->setSource(m_home);
    });
    connect(backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forwardButton, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forwardButton, &QPushButton::setEnabled);
    // By keyboard alone: Tab walks the links and the buttons, Enter follows a link,
    // Alt+C, Alt+B and Alt+O press the buttons, and Esc closes the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    m_browser->installEventFilter(this);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's browser keeps Shift+Tab on a page's first link when the link opens the
    // page: the buttons could never be reached backwards. A Tab or Shift+Tab that
    // leaves the link where it was leads out of the page, to the next or previous
    // control.
    if (watched == m_browser && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt reports Shift+Tab as Key_Backtab; a Key_Tab that still carries Shift is not taken as
        // forward.
        const bool backward = key->key() == Qt::Key_Backtab;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if ((forward || backward) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QTextCursor before = m_browser->textCursor();
            // The browser handles the key here and now, so that its cursor can be compared
            // afterwards. A direct call to event() passes no event filters, so this one is not
            // entered again; the cast is needed because QObject declares event() public and the
            // browser class protected.
            static_cast<QObject*>(m_browser)->event(event);
            if (m_browser->hasFocus() && m_browser->textCursor() == before) {
                QWidget* next = m_browser;
                // The focus chain is a ring, so the walk ends at the browser itself when no other
                // control qualifies.
                do {
                    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
                } while (next != m_browser
                         && !(next->window() == this && next->isVisible() && next->isEnabled()
                              && (next->focusPolicy() & Qt::TabFocus)));
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            // The browser has already had the key; passing it on would deliver it twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QUrl HelpViewer::contentsPage(const QString& helpFile)
{
    for (const HelpFile& file : helpFiles) {
        if (helpFile.compare(QLatin1String(file.name), Qt::CaseInsensitive) == 0)
            return QUrl(QString::fromLatin1(file.contents));
    }
    return {};
}

bool HelpViewer::showContents(const QString& helpFile)
{
    const QUrl page = contentsPage(helpFile);
    if (page.isEmpty())
        return false;
    m_home = page;
    m_browser->setSource(page);
    // setSource loads the page before it returns, so a page that could not be loaded shows here as
    // an empty document.
    if (m_browser->document()->isEmpty())
        return false;
    showWindow(this, FirstPlacement::CentreOnScreen);
    return true;
}

void HelpViewer::quit()
{
    close();
}
