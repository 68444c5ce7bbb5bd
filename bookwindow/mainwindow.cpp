#include "bookwindow/mainwindow.h"

#include "bookwindow/mainwindowlayout.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/entrybox.h"
#include "platform/programicon.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "platform/windowlayout.h"
#include "store/autosave.h"
#include "store/error.h"
#include "store/settings.h"
#include "store/wordbook.h"
#include "store/wordbookfile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTimer>

namespace {
// How long after a change of the word book its autosave copy is written.
constexpr int autosaveDelayMs = 15'000;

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

MainWindow::MainWindow(const QString& executablePath, QWidget* parent)
    : QWidget(parent), m_executablePath(executablePath)
{
    buildControls();
    buildTools();

    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setObjectName(QStringLiteral("autosaveTimer"));
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(autosaveDelayMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &MainWindow::writeAutosaveCopy);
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

void MainWindow::loadWordBook()
{
    // The frame is not there before the window is first shown, so the window is
    // centred by its client size.
    const QRect display = primaryDisplay();
    const StoredSettings defaults{centredPosition(display.size(), frameGeometry().size()), editorColour()};
    settingsPath = pathWithExtension(m_executablePath, QStringLiteral(".ini"));
    const StoredSettings stored = readSettings(settingsPath, defaults);
    move(display.topLeft() + stored.position);
    applyEditorColour(stored.background);

    // The start state comes first, so that a word book file that cannot be loaded
    // leaves the learner with the prompt and the count, not with designed texts.
    setPrompt(askEnglish, yellow);
    wordBookChanged();

    wordBookPath = pathWithExtension(m_executablePath, QStringLiteral(".ttk"));
    // A copy left by a run that did not end cleanly is newer than the file: it takes
    // the place of what the load gave, also when the load failed.
    bool loaded = false;
    try {
        loaded = loadWordBookFile();
    } catch (const Error&) {
        restoreAutosave();
        throw;
    }
    if (loaded) {
        setPrompt(askEnglish, yellow);
        wordBookChanged();
    }
    restoreAutosave();
}

bool MainWindow::loadWordBookFile()
{
    if (!wordBookFileExists(wordBookPath))
        return false;
    m_keepBeforeSave = KeepBeforeSave::Unreadable;
    const LoadedWordBook loaded = readWordBookFile(wordBookPath);
    showLoadedLines(loaded.lines);
    m_keepBeforeSave = loaded.savesAsRead ? KeepBeforeSave::Nothing : KeepBeforeSave::Original;
    return true;
}

void MainWindow::restoreAutosave()
{
    auto copy = std::make_unique<AutosaveCopy>(wordBookPath);
    if (!copy->isHeld())
        return;  // another run works on this word book and keeps the copy
    const AutosaveCopy::Left left = copy->takeLeftCopy();
    m_setAsideCopyPath = left.setAsidePath;
    if (left.lines) {
        showLoadedLines(*left.lines);
        // What the file held stays beside it when the close replaces it.
        if (m_keepBeforeSave == KeepBeforeSave::Nothing && wordBookFileExists(wordBookPath))
            m_keepBeforeSave = KeepBeforeSave::Original;
    }
    m_autosave = std::move(copy);
}

void MainWindow::showLoadedLines(const QStringList& lines)
{
    wordBook().replaceLines(lines);
    // Undo never takes back the loaded word book.
    editor->document()->clearUndoRedoStacks();
    editor->moveCursor(QTextCursor::Start);
}

void MainWindow::saveWordBook()
{
    // The sorted lines go to the file only: the window is going away, so editor is
    // left as it is.
    m_autosaveTimer->stop();
    waitForAutosaveCopy();
    const QStringList lines = sortedLines(wordBook().lines());
    // Once the word book is safe in the file or a recovery file, the autosave copy
    // has done its work; otherwise it stays for the next start.
    const auto discardAutosave = [this] {
        if (m_autosave)
            m_autosave->discard();
    };
    try {
        // The copy of a file that the save must not simply replace is made once the
        // new content is safely written, so a folder that takes no files is reported
        // under the word book's own name and leaves no copy behind.
        saveWordBookFile(wordBookPath, lines, [this] {
            if (m_keepBeforeSave == KeepBeforeSave::Unreadable)
                keepUnreadableFile(wordBookPath);
            else if (m_keepBeforeSave == KeepBeforeSave::Original)
                keepOriginalFile(wordBookPath);
            m_keepBeforeSave = KeepBeforeSave::Nothing;
        });
    } catch (const Error&) {
        try {
            m_recoveryFilePath = writeRecoveryFile(lines);
            discardAutosave();
        } catch (const Error&) {
            // The save's own error is the one the learner is told about.
        }
        throw;
    }
    discardAutosave();
    writeSettings(settingsPath, {pos() - primaryDisplay().topLeft(), editorColour()});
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
    undoButton->setEnabled(true);
    if (m_autosave) {
        m_autosavePending = true;
        if (!m_autosaveTimer->isActive())
            m_autosaveTimer->start();
    }
}

void MainWindow::writeAutosaveCopy()
{
    if (!m_autosavePending || !m_autosave)
        return;
    // One copy is written at a time; a change during a write waits for the next round.
    if (m_autosaveWrite.valid() && m_autosaveWrite.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        m_autosaveTimer->start();
        return;
    }
    try {
        m_autosaveWrite = std::async(std::launch::async, [path = m_autosave->path(), lines = wordBook().lines()] {
            try {
                writeAutosave(path, lines);
            } catch (const Error&) {
                // The save at close is the one that reports; the next change tries again.
            }
        });
        m_autosavePending = false;
    } catch (const std::system_error&) {
        // No thread to be had now: the next round tries again.
        m_autosaveTimer->start();
    }
}

void MainWindow::waitForAutosaveCopy()
{
    if (m_autosaveWrite.valid())
        m_autosaveWrite.wait();
}

void MainWindow::undoLastEdit()
{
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
    event->accept();
    emit closed();
}
