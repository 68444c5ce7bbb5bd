#include "bookwindow/mainwindow.h"

#include "bookwindow/candidatelist.h"
#include "bookwindow/editorcolour.h"
#include "bookwindow/mainwindowlayout.h"
#include "bookwindow/wordbookeditor.h"
#include "learnerfiles/windowposition.h"
#include "platform/entrybox.h"
#include "platform/programicon.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "platform/windowlayout.h"
#include "speech/spokentext.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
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
    showWordBook(std::make_shared<WordBookDocument>());
}

MainWindow::~MainWindow()
{
    // The editor goes while the document it shows is there for certain: this window's
    // share of it goes with the members, before the child widgets.
    delete m_editor;
    m_editor = nullptr;
}

void MainWindow::showWordBook(std::shared_ptr<WordBookDocument> book)
{
    QTextDocument* document = book->document();
    // The editor lays out only with the plain text layout, and in its own font.
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(m_editor->font());
    {
        // Showing another document is no change of the word book.
        const QSignalBlocker quiet(m_editor);
        m_editor->setDocument(document);
    }
    m_book = std::move(book);
}

void MainWindow::buildControls()
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(programIcon());
    setFixedFrame(this, mainWindowLayout().clientSize);
    const WindowControls made = buildWindow(this, mainWindowLayout(), [](const ControlLayout&, QWidget* parent) {
        return new WordBookEditor(parent);
    });
    QLabel* englishLabel = nullptr;
    QLabel* japaneseLabel = nullptr;
    QListWidget* listBox = nullptr;
    QPushButton* endButton = nullptr;
    QPushButton* testButton = nullptr;
    QPushButton* findReplaceButton = nullptr;
    QPushButton* colourButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* aboutButton = nullptr;
    made.take(englishLabel, u"englishLabel");
    made.take(japaneseLabel, u"japaneseLabel");
    made.take(endButton, u"endButton");
    made.take(m_editor, u"editor");
    made.take(m_englishBox, u"englishBox");
    made.take(m_japaneseBox, u"japaneseBox");
    made.take(listBox, u"listBox");
    made.take(testButton, u"testButton");
    made.take(findReplaceButton, u"findReplaceButton");
    made.take(m_promptLabel, u"promptLabel");
    made.take(m_undoButton, u"undoButton");
    made.take(colourButton, u"colourButton");
    made.take(helpButton, u"helpButton");
    made.take(aboutButton, u"aboutButton");
    made.take(m_countLabel, u"countLabel");

    englishLabel->setBuddy(m_englishBox);
    japaneseLabel->setBuddy(m_japaneseBox);
    m_countLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    listBox->setFocusPolicy(Qt::NoFocus);
    listBox->hide();

    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(QStringLiteral("単語帳"));
    m_englishBox->setAccessibleName(QStringLiteral("英語"));
    m_japaneseBox->setAccessibleName(QStringLiteral("日本語"));
    m_englishBox->setInputMethod(EntryBox::InputMethod::Disabled);
    m_japaneseBox->setInputMethod(EntryBox::InputMethod::Hiragana);
    applyEditorColour(QColor(Colour::white));

    connect(m_editor, &QPlainTextEdit::textChanged, this, &MainWindow::wordBookChanged);
    connect(m_englishBox, &QLineEdit::textChanged, this, &MainWindow::promptForEnter);
    connect(m_japaneseBox, &QLineEdit::textChanged, this, &MainWindow::promptForEnter);
    m_englishBox->setEnterHandler([this] { return moveToJapanese(); });
    m_japaneseBox->setEnterHandler([this] { return appendEntry(); });
    m_candidateList = new CandidateList(this, m_japaneseBox);
    m_japaneseBox->setKeyFilter([this](QKeyEvent* event) { return handleJapaneseKey(event->key()); });
    m_japaneseBox->installEventFilter(this);
    // Typing, and the input method beginning to compose, put the list away.
    connect(m_japaneseBox, &QLineEdit::textEdited, m_candidateList, &CandidateList::dismiss);
    connect(m_japaneseBox, &EntryBox::compositionStarted, m_candidateList, &CandidateList::dismiss);
    connect(m_candidateList, &CandidateList::taken, this, &MainWindow::takeChoice);
    connect(endButton, &QPushButton::clicked, this, &QWidget::close);
    connect(testButton, &QPushButton::clicked, this, &MainWindow::requestTest);
    connect(findReplaceButton, &QPushButton::clicked, this, &MainWindow::openFindReplace);
    connect(m_undoButton, &QPushButton::clicked, this, &MainWindow::undoLastEdit);
    connect(colourButton, &QPushButton::clicked, this, &MainWindow::chooseEditorColour);
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::aboutBoxRequested);
    setAcceptDrops(true);
    connect(m_editor, &WordBookEditor::filesDropped, this, &MainWindow::listFilesDropped);

    // Keys for the tools, wherever the focus is in the window: Ctrl+F as the find and
    // replace button, F1 as the help button; Ctrl+R opens the learning record.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated, this,
            &MainWindow::openFindReplace);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, &MainWindow::showHelp);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
            &MainWindow::recordWindowRequested);
    // F5 speaks the English half of the line the editor's cursor stands in.
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        const QString english = englishHalfOf(m_editor->textCursor().block().text());
        if (!english.isEmpty())
            emit speechRequested(english);
    });
}

QColor MainWindow::editorColour() const
{
    return m_editor->palette().color(QPalette::Base);
}

void MainWindow::applyEditorColour(const QColor& background)
{
    const QColor text = textColourFor(background);
    for (QWidget* box : {static_cast<QWidget*>(m_editor), static_cast<QWidget*>(m_englishBox), static_cast<QWidget*>(m_japaneseBox)}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
        box->setPalette(palette);
    }
    // The editor's selection is drawn in the inactive colours while it has no
    // focus; drawn in the editor's own colours, it is hidden.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    m_editor->setPalette(palette);
}

void MainWindow::setPrompt(const QString& text, const QColor& colour)
{
    setTextColour(m_promptLabel, colour);
    setSizedText(m_promptLabel, text);
}

void MainWindow::setSession(WordBookSession* session)
{
    if (m_session)
        disconnect(&m_session->loader(), nullptr, this, nullptr);
    m_session = session;
    if (!session)
        return;
    showWordBook(session->wordBook());
    // Loaded lines are shown from their top.
    connect(&session->loader(), &WordBookLoader::linesLoaded, this, [this] { m_editor->moveCursor(QTextCursor::Start); });
    connect(&session->loader(), &WordBookLoader::heldLinesPut, this, [this] { m_editor->setReadOnly(false); });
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
    const bool needsScrollBar = m_session->loader().heldLineCount() > 1000;
    const Qt::ScrollBarPolicy policy = m_editor->verticalScrollBarPolicy();
    if (needsScrollBar)
        m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    show();
    m_session->loader().putHeldLinesInPieces();
    if (needsScrollBar)
        m_editor->setVerticalScrollBarPolicy(policy);
    // Loading is no edit: nothing to undo, as when the window is shown.
    m_undoButton->setEnabled(false);
    // While the rest comes in piece by piece, the editor only shows: every action on
    // the word book puts the rest in first (finishLoading).
    if (m_session->loader().holdsLines())
        m_editor->setReadOnly(true);
}

void MainWindow::finishLoading()
{
    if (m_session)
        m_session->loader().putHeldLines();
}

void MainWindow::saveWordBook()
{
    m_session->saveWordBook(settingsToStore());
}

WordBookSession::Settings MainWindow::settingsToStore() const
{
    return {positionToStore(pos(), primaryDisplay().topLeft()), editorColour()};
}

void MainWindow::resetEntryFocus()
{
    m_undoButton->setEnabled(false);
    // The window is not active yet, so the English box takes the focus only when it is; that
    // focus counts as a return to the window, which keeps a selection as it is.
    // Sent into the English box from elsewhere, it selects its text here.
    const bool entering = focusWidget() != m_englishBox;
    m_englishBox->setFocus();
    if (entering)
        m_englishBox->selectAll();
}

bool MainWindow::moveToJapanese()
{
    setPrompt(askJapanese, lime);
    // Before the focus moves, so that the box's description names the choices when a
    // screen reader reads the box.
    if (m_dictionaries)
        m_candidateList->showChoices(entryChoicesNow());
    focusNextChild();
    return true;
}

bool MainWindow::appendEntry()
{
    finishLoading();
    const QString line = m_englishBox->text() + QLatin1Char('_') + m_japaneseBox->text();
    const int end = wordBook().appendLine(line);

    // Bring the end of the word book into view, with the caret at the start of the
    // editor's last line. Without wrapping a laid-out line is a text block.
    QTextDocument* document = m_editor->document();
    const int lineOfEnd = document->findBlock(end).blockNumber();
    const int lineCount = document->blockCount();
    QScrollBar* scrollBar = m_editor->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + lineCount - lineOfEnd);
    m_editor->setTextCursor(QTextCursor(document->lastBlock()));
    m_editor->ensureCursorVisible();

    m_undoButton->setEnabled(false);
    startNextEntry();
    return false;
}

void MainWindow::startNextEntry()
{
    m_candidateList->dismiss();
    m_englishBox->clear();
    m_japaneseBox->clear();
    m_englishBox->setFocus();
    setPrompt(askEnglish, yellow);
}

void MainWindow::promptForEnter()
{
    setPrompt(askEnter, red);
}

void MainWindow::wordBookChanged()
{
    setSizedText(m_countLabel, QStringLiteral("登録数　%1 語").arg(wordBook().count()));
    // Loaded lines are no edit.
    m_undoButton->setEnabled(!m_session || !m_session->loader().isPuttingLines());
    if (m_session)
        m_session->wordBookChanged();
}

void MainWindow::undoLastEdit()
{
    finishLoading();
    m_editor->undo();
    // A focused button that turns grey would pass the focus on to the next button,
    // where Space would press it unseen; the focus goes back to the edited text.
    if (m_undoButton->hasFocus())
        m_editor->setFocus();
    m_undoButton->setEnabled(false);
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
