#include "bookwindow/tdform2.h"

#include "bookwindow/tdform2layout.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/enterbutton.h"
#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "store/autosave.h"
#include "store/error.h"
#include "store/settings.h"
#include "store/wordbook.h"
#include "store/wordbookfile.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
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
const QColor yellow(255, 255, 0);
const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);

// The primary display, whose top-left is the origin of the stored window position.
QRect primaryDisplay()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void setColours(QWidget* widget, std::optional<QRgb> text, std::optional<QRgb> background)
{
    QPalette palette = widget->palette();
    if (text) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, QColor(*text));
    }
    if (background) {
        palette.setColor(QPalette::Window, QColor(*background));
        palette.setColor(QPalette::Base, QColor(*background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// A label that keeps its top-left and takes the size of its text.
void setSizedText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QWidget* makeControl(const MainWindowLayout::Control& control, QWidget* parent)
{
    using MainWindowLayout::Kind;
    const QString text = control.text.toString();
    switch (control.kind) {
    case Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        return label;
    }
    case Kind::Button:
        return new EnterButton(text, parent);
    case Kind::Editor:
        return new WordBookEditor(parent);
    case Kind::EntryBox:
        return new EntryBox(parent);
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(1);
        if (!text.isEmpty()) {
            // The panel's caption, left-aligned inside the border.
            auto* caption = new QLabel(text, panel);
            caption->setObjectName(control.name.toString() + QStringLiteral("Caption"));
            caption->setGeometry(1, 1, control.geometry.width() - 2, control.geometry.height() - 2);
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return panel;
    }
    }
    return nullptr;
}
}

TDForm2::TDForm2(const QString& executablePath, QWidget* parent)
    : QWidget(parent), m_executablePath(executablePath)
{
    buildControls();
    buildTools();

    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setObjectName(QStringLiteral("autosaveTimer"));
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(autosaveDelayMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &TDForm2::AutosaveTimerTimeout);
}

TDForm2::~TDForm2() = default;

void TDForm2::buildControls()
{
    setObjectName(QStringLiteral("DForm2"));
    setWindowTitle(programTitle);
    setWindowIcon(programIcon());
    setFont(windowFont(gothic, MainWindowLayout::windowFontPixelSize));
    setFixedFrame(this, MainWindowLayout::clientSize);

    QHash<QStringView, QWidget*> made;
    for (const MainWindowLayout::Control& control : MainWindowLayout::controls()) {
        QWidget* parent = control.parent.isEmpty() ? this : made.value(control.parent);
        QWidget* widget = makeControl(control, parent);
        widget->setObjectName(control.name.toString());
        widget->setGeometry(control.geometry);
        if (!control.fontFace.isEmpty())
            widget->setFont(windowFont(control.fontFace.toString(), control.fontPixelSize));
        if (control.kind == MainWindowLayout::Kind::Panel) {
            // The border is a plain black line; the text colour is the caption's.
            setColours(widget, 0x000000, control.background);
            if (auto* caption = widget->findChild<QLabel*>())
                setColours(caption, control.textColour, {});
        } else {
            setColours(widget, control.textColour, control.background);
        }
        made.insert(control.name, widget);
    }
    auto control = [&made]<typename T>(T*& member, QStringView name) {
        member = qobject_cast<T*>(made.value(name));
        Q_ASSERT(member);
    };
    control(Label2, u"Label2");
    control(Label3, u"Label3");
    control(OKButton, u"OKButton");
    control(M1, u"M1");
    control(Eng, u"Eng");
    control(Jap, u"Jap");
    control(LB1, u"LB1");
    control(TestButton, u"TestButton");
    control(ReplaceButton1, u"ReplaceButton1");
    control(Panel1, u"Panel1");
    control(L1, u"L1");
    control(UndoButton, u"UndoButton");
    control(BackColorButton, u"BackColorButton");
    control(HelpButton, u"HelpButton");
    control(AboutButton, u"AboutButton");
    control(Panel2, u"Panel2");
    control(Label4, u"Label4");

    // The focus moves through the table's order, wrapping around.
    QWidget* previous = nullptr;
    for (QWidget* widget : {static_cast<QWidget*>(OKButton), static_cast<QWidget*>(M1),
                            static_cast<QWidget*>(Eng), static_cast<QWidget*>(Jap),
                            static_cast<QWidget*>(TestButton), static_cast<QWidget*>(ReplaceButton1),
                            static_cast<QWidget*>(UndoButton), static_cast<QWidget*>(BackColorButton),
                            static_cast<QWidget*>(HelpButton), static_cast<QWidget*>(AboutButton)}) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }

    Label2->setBuddy(Eng);
    Label3->setBuddy(Jap);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LB1->setFocusPolicy(Qt::NoFocus);
    LB1->hide();

    M1->setLineWrapMode(QPlainTextEdit::NoWrap);
    M1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    M1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    M1->setTabChangesFocus(true);
    M1->setAccessibleName(QStringLiteral("単語帳"));
    Eng->setAccessibleName(QStringLiteral("英語"));
    Jap->setAccessibleName(QStringLiteral("日本語"));
    Eng->setInputMethod(EntryBox::InputMethod::Disabled);
    Jap->setInputMethod(EntryBox::InputMethod::Hiragana);
    applyEditorColour(QColor(255, 255, 255));

    connect(M1, &QPlainTextEdit::textChanged, this, &TDForm2::M1Change);
    connect(Eng, &QLineEdit::textChanged, this, &TDForm2::EngChange);
    connect(Jap, &QLineEdit::textChanged, this, &TDForm2::JapChange);
    Eng->setEnterHandler([this] { return EngKeyPress(); });
    Jap->setEnterHandler([this] { return JapKeyPress(); });
    connect(OKButton, &QPushButton::clicked, this, &TDForm2::OKButtonClick);
    connect(TestButton, &QPushButton::clicked, this, &TDForm2::TestButtonClick);
    connect(ReplaceButton1, &QPushButton::clicked, this, &TDForm2::ReplaceButton1Click);
    connect(UndoButton, &QPushButton::clicked, this, &TDForm2::UndoButtonClick);
    connect(BackColorButton, &QPushButton::clicked, this, &TDForm2::BackColorButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TDForm2::HelpButtonClick);
    connect(AboutButton, &QPushButton::clicked, this, &TDForm2::AboutButtonClick);
}

WordBook TDForm2::wordBook() const
{
    return WordBook(M1->document());
}

QColor TDForm2::editorColour() const
{
    return M1->palette().color(QPalette::Base);
}

void TDForm2::applyEditorColour(const QColor& background)
{
    const QColor text = textColourFor(background);
    for (QWidget* box : {static_cast<QWidget*>(M1), static_cast<QWidget*>(Eng), static_cast<QWidget*>(Jap)}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Text, text);
        box->setPalette(palette);
    }
    // The editor's selection is drawn in the inactive colours while it has no
    // focus; drawn in the editor's own colours, it is hidden.
    QPalette palette = M1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, background);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    M1->setPalette(palette);
}

void TDForm2::setPrompt(const QString& text, const QColor& colour)
{
    QPalette palette = L1->palette();
    palette.setColor(QPalette::WindowText, colour);
    L1->setPalette(palette);
    setSizedText(L1, text);
}

void TDForm2::FormCreate()
{
    // The frame is not there before the window is first shown, so the window is
    // centred by its client size.
    const QRect display = primaryDisplay();
    const StoredSettings defaults{centredPosition(display.size(), frameGeometry().size()), editorColour()};
    SettingsFileName = pathWithExtension(m_executablePath, QStringLiteral(".ini"));
    const StoredSettings stored = readSettings(SettingsFileName, defaults);
    move(display.topLeft() + stored.position);
    applyEditorColour(stored.background);

    // The start state comes first, so that a word book file that cannot be loaded
    // leaves the learner with the prompt and the count, not with designed texts.
    setPrompt(askEnglish, yellow);
    M1Change();

    WordFileName = pathWithExtension(m_executablePath, QStringLiteral(".ttk"));
    // A copy left by a run that did not end cleanly is newer than the file: it takes
    // the place of what the load gave, also when the load failed.
    bool loaded = false;
    try {
        loaded = loadWordBook();
    } catch (const Error&) {
        restoreAutosave();
        throw;
    }
    if (loaded) {
        setPrompt(askEnglish, yellow);
        M1Change();
    }
    restoreAutosave();
}

bool TDForm2::loadWordBook()
{
    if (!wordBookFileExists(WordFileName))
        return false;
    m_keepBeforeSave = KeepBeforeSave::Unreadable;
    const LoadedWordBook loaded = readWordBookFile(WordFileName);
    showLoadedLines(loaded.lines);
    m_keepBeforeSave = loaded.savesAsRead ? KeepBeforeSave::Nothing : KeepBeforeSave::Original;
    return true;
}

void TDForm2::restoreAutosave()
{
    auto copy = std::make_unique<AutosaveCopy>(WordFileName);
    if (!copy->isHeld())
        return;  // another run works on this word book and keeps the copy
    const AutosaveCopy::Left left = copy->takeLeftCopy();
    m_setAsideCopyPath = left.setAsidePath;
    if (left.lines) {
        showLoadedLines(*left.lines);
        // What the file held stays beside it when the close replaces it.
        if (m_keepBeforeSave == KeepBeforeSave::Nothing && wordBookFileExists(WordFileName))
            m_keepBeforeSave = KeepBeforeSave::Original;
    }
    m_autosave = std::move(copy);
}

void TDForm2::showLoadedLines(const QStringList& lines)
{
    wordBook().replaceLines(lines);
    // Undo never takes back the loaded word book.
    M1->document()->clearUndoRedoStacks();
    M1->moveCursor(QTextCursor::Start);
}

void TDForm2::FormDestroy()
{
    // The sorted lines go to the file only: the window is going away, so M1 is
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
        saveWordBookFile(WordFileName, lines, [this] {
            if (m_keepBeforeSave == KeepBeforeSave::Unreadable)
                keepUnreadableFile(WordFileName);
            else if (m_keepBeforeSave == KeepBeforeSave::Original)
                keepOriginalFile(WordFileName);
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
    writeSettings(SettingsFileName, {pos() - primaryDisplay().topLeft(), editorColour()});
}

void TDForm2::FormShow()
{
    UndoButton->setEnabled(false);
    // The window is not active yet, so Eng takes the focus only when it is; that
    // focus counts as a return to the window, which keeps a selection as it is.
    // Sent into Eng from elsewhere, the box selects its text here.
    const bool entering = focusWidget() != Eng;
    Eng->setFocus();
    if (entering)
        Eng->selectAll();
}

bool TDForm2::EngKeyPress()
{
    setPrompt(askJapanese, lime);
    focusNextChild();
    return true;
}

bool TDForm2::JapKeyPress()
{
    const QString line = Eng->text() + QLatin1Char('_') + Jap->text();
    const int end = wordBook().appendLine(line);

    // Bring the end of the word book into view, with the caret at the start of the
    // editor's last line. Without wrapping a laid-out line is a text block.
    QTextDocument* document = M1->document();
    const int lineOfEnd = document->findBlock(end).blockNumber();
    const int lineCount = document->blockCount();
    QScrollBar* scrollBar = M1->verticalScrollBar();
    scrollBar->setValue(scrollBar->value() + lineCount - lineOfEnd);
    M1->setTextCursor(QTextCursor(document->lastBlock()));
    M1->ensureCursorVisible();

    UndoButton->setEnabled(false);
    Eng->clear();
    Jap->clear();
    Eng->setFocus();
    setPrompt(askEnglish, yellow);
    return false;
}

void TDForm2::EngChange()
{
    setPrompt(askEnter, red);
}

void TDForm2::JapChange()
{
    setPrompt(askEnter, red);
}

void TDForm2::M1Change()
{
    setSizedText(Label4, QStringLiteral("登録数　%1 語").arg(wordBook().count()));
    UndoButton->setEnabled(true);
    if (m_autosave) {
        m_autosavePending = true;
        if (!m_autosaveTimer->isActive())
            m_autosaveTimer->start();
    }
}

void TDForm2::AutosaveTimerTimeout()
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

void TDForm2::waitForAutosaveCopy()
{
    if (m_autosaveWrite.valid())
        m_autosaveWrite.wait();
}

void TDForm2::UndoButtonClick()
{
    M1->undo();
    // A focused button that turns grey would pass the focus on to the next button,
    // where Space would press it unseen; the focus goes back to the edited text.
    if (UndoButton->hasFocus())
        M1->setFocus();
    UndoButton->setEnabled(false);
}

void TDForm2::OKButtonClick()
{
    close();
}

void TDForm2::TestButtonClick()
{
    emit testRequested();
}

void TDForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TDForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}
