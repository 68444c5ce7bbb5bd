#include "bookwindow/mainwindow.h"

#include "bookwindow/editorcolour.h"
#include "bookwindow/mainwindowlayout.h"
#include "bookwindow/wordbookeditor.h"
#include "learnerfiles/windowposition.h"
#include "platform/entrybox.h"
#include "platform/programicon.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "platform/windowlayout.h"
#include "wordbook/wordbook.h"
#include "wordbook/wordbooksession.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTextBlock>

namespace {
const QString askEnglish = QStringLiteral("英語を入力してください");
const QString askJapanese = QStringLiteral("日本語を入力してください");
const QString askEnter = QStringLiteral("入力したら [ Enter ] を押してね");
using Colour::lime;
using Colour::red;
using Colour::yellow;

// The primary display, whose top-left is the origin of the stored window position.
QRect primaryDisplay()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// A label that keeps its top-left and takes the size of its text.
void setSizedText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    buildControls();
    buildTools();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(programIcon());
    setFixedFrame(this, mainWindowLayout().clientSize);
    const WindowControls made = buildWindow(this, mainWindowLayout(), [](const ControlLayout&, QWidget* parent) {
        return new WordBookEditor(parent);
    });
    made.take(englishLabel, u"englishLabel");
    made.take(japaneseLabel, u"japaneseLabel");
    made.take(endButton, u"endButton");
    made.take(editor, u"editor");
    made.take(englishBox, u"englishBox");
    made.take(japaneseBox, u"japaneseBox");
    made.take(listBox, u"listBox");
    made.take(testButton, u"testButton");
    made.take(findReplaceButton, u"findReplaceButton");
    made.take(promptPanel, u"promptPanel");
    made.take(promptLabel, u"promptLabel");
    made.take(undoButton, u"undoButton");
    made.take(colourButton, u"colourButton");
    made.take(helpButton, u"helpButton");
    made.take(aboutButton, u"aboutButton");
    made.take(countPanel, u"countPanel");
    made.take(countLabel, u"countLabel");

    englishLabel->setBuddy(englishBox);
    japaneseLabel->setBuddy(japaneseBox);
    countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    listBox->setFocusPolicy(Qt::NoFocus);
    listBox->hide();

    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    editor->setTabChangesFocus(true);
    editor->setAccessibleName(QStringLiteral("単語帳"));
    englishBox->setAccessibleName(QStringLiteral("英語"));
    japaneseBox->setAccessibleName(QStringLiteral("日本語"));
    englishBox->setInputMethod(EntryBox::InputMethod::Disabled);
    japaneseBox->setInputMethod(EntryBox::InputMethod::Hiragana);
    applyEditorColour(QColor(Colour::white));

    connect(editor, &QPlainTextEdit::textChanged, this, &MainWindow::wordBookChanged);
    connect(englishBox, &QLineEdit::textChanged, this, &MainWindow::promptForEnter);
    connect(japaneseBox, &QLineEdit::textChanged, this, &MainWindow::promptForEnter);
    englishBox->setEnterHandler([this] { return moveToJapanese(); });
    japaneseBox->setEnterHandler([this] { return appendEntry(); });
    connect(endButton, &QPushButton::clicked, this, &MainWindow::endProgram);
    connect(testButton, &QPushButton::clicked, this, &MainWindow::requestTest);
    connect(findReplaceButton, &QPushButton::clicked, this, &MainWindow::openFindReplace);
    connect(undoButton, &QPushButton::clicked, this, &MainWindow::undoLastEdit);
    connect(colourButton, &QPushButton::clicked, this, &MainWindow::chooseEditorColour);
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::showAboutBox);
    setAcceptDrops(true);
    connect(static_cast<WordBookEditor*>(editor), &WordBookEditor::filesDropped, this, &MainWindow::listFilesDropped);

    // Keys for the tools, wherever the focus is in the window: Ctrl+F as the find and
    // replace button, F1 as the help button; Ctrl+R opens the learning record.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            &MainWindow::openFindReplace);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &MainWindow::showHelp);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
            &MainWindow::recordWindowRequested);
}

WordBook MainWindow::wordBook() const
{
    return WordBook(editor->document());
}

QColor MainWindow::editorColour() const
{
    return editor->palette().color(QPalette::Base);
}

void MainWindow::applyEditorColour(const QColor& background)
{
    const QColor text = textColourFor(background);
    for (QWidget* box : {static_cast<QWidget*>(editor), static_cast<QWidget*>(englishBox), static_cast<QWidget*>(japaneseBox)}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
        box->setPalette(palette);
    }
    // The editor's selection is drawn in the inactive colours while it has no
    // focus; drawn in the editor's own colours, it is hidden.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    editor->setPalette(palette);
}

void MainWindow::setPrompt(const QString& text, const QColor& colour)
{
    setTextColour(promptLabel, colour);
    setSizedText(promptLabel, text);
}

void MainWindow::setSession(WordBookSession* session)
{
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    // Loaded lines are shown from their top.
    if (session)
        connect(session, &WordBookSession::linesLoaded, this, [this] { editor->moveCursor(QTextCursor::Start); });
    connect(session, &WordBookSession::heldLinesPut, this, [this] { editor->setReadOnly(false); });
}

void MainWindow::loadWordBook()
{
    // The stored position and the centring are the frame's, which the window system
    // can tell before the window is first shown (expectedFrameMargins).
    const QRect display = primaryDisplay();
    const QSize frame = size().grownBy(expectedFrameMargins(this));
    const WordBookSession::Settings stored =
        m_session->readSettings(display.size(), frame, editorColour());
    // A stored position off every screen (a screen since removed, or one beyond the
    // coordinates any screen can have) opens centred.
    const QPoint centred = display.topLeft() + centredPosition(display.size(), frame);
    moveFrameTo(this, isUsableStoredPosition(display.topLeft(), stored.position, frame)
                          ? reachablePosition(display.topLeft() + stored.position, frame, centred)
                          : centred);
    applyEditorColour(stored.background);

    // The start state comes first, so that a word book file that cannot be loaded
    // leaves the learner with the prompt and the count, not with designed texts; the
    // count follows the lines the session loads.
    setPrompt(askEnglish, yellow);
    wordBookChanged();
    m_session->loadWordBook();
}

void MainWindow::showWithHeldWordBook(const std::function<void()>& show)
{
    if (!m_session) {
        show();
        return;
    }
    // A word book longer than the editor is high needs the vertical scroll bar: it is
    // there from the start, so that the editor's width does not change once it holds
    // the lines (each change of width lays out every line again).
    const bool needsScrollBar = m_session->heldLineCount() > 1000;
    const Qt::ScrollBarPolicy policy = editor->verticalScrollBarPolicy();
    if (needsScrollBar)
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    show();
    m_session->putHeldLinesInPieces();
    if (needsScrollBar)
        editor->setVerticalScrollBarPolicy(policy);
    // Loading is no edit: nothing to undo, as when the window is shown.
    undoButton->setEnabled(false);
    // While the rest comes in piece by piece, the editor only shows: every action on
    // the word book puts the rest in first (finishLoading).
    if (m_session->holdsLines())
        editor->setReadOnly(true);
}

void MainWindow::finishLoading()
{
    if (m_session)
        m_session->putHeldLines();
}

void MainWindow::saveWordBook()
{
    m_session->saveWordBook({positionToStore(pos(), primaryDisplay().topLeft()), editorColour()});
}

void MainWindow::resetEntryFocus()
{
    undoButton->setEnabled(false);
    // The window is not active yet, so englishBox takes the focus only when it is; that
    // focus counts as a return to the window, which keeps a selection as it is.
    // Sent into englishBox from elsewhere, the box selects its text here.
    const bool entering = focusWidget() != englishBox;
    englishBox->setFocus();
    if (entering)
        englishBox->selectAll();
}

bool MainWindow::moveToJapanese()
{
    setPrompt(askJapanese, lime);
    focusNextChild();
    return true;
}

bool MainWindow::appendEntry()
{
    finishLoading();
    const QString line = englishBox->text() + QLatin1Char('_') + japaneseBox->text();
    const int end = wordBook().appendLine(line);

    // Bring the end of the word book into view, with the caret at the start of the
    // editor's last line. Without wrapping a laid-out line is a text block.
    QTextDocument* document = editor->document();
    const int lineOfEnd = document->findBlock(end).blockNumber();
    const int lineCount = document->blockCount();
    QScrollBar* scrollBar = editor->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + lineCount - lineOfEnd);
    editor->setTextCursor(QTextCursor(document->lastBlock()));
    editor->ensureCursorVisible();

    undoButton->setEnabled(false);
    englishBox->clear();
    japaneseBox->clear();
    englishBox->setFocus();
    setPrompt(askEnglish, yellow);
    return false;
}

void MainWindow::promptForEnter()
{
    setPrompt(askEnter, red);
}

void MainWindow::wordBookChanged()
{
    setSizedText(countLabel, QStringLiteral("登録数　%1 語").arg(wordBook().count()));
    // Loaded lines are no edit.
    undoButton->setEnabled(!m_session || !m_session->isFilling());
    if (m_session)
        m_session->wordBookChanged();
}

void MainWindow::undoLastEdit()
{
    finishLoading();
    editor->undo();
    // A focused button that turns grey would pass the focus on to the next button,
    // where Space would press it unseen; the focus goes back to the edited text.
    if (undoButton->hasFocus())
        editor->setFocus();
    undoButton->setEnabled(false);
}

void MainWindow::endProgram()
{
    close();
}

void MainWindow::requestTest()
{
    finishLoading();
    emit testRequested();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        resetEntryFocus();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
