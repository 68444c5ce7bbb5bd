#include "bookwindow/mainwindow.h"

#include "bookwindow/mainwindowlayout.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/enterbutton.h"
#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "store/editorcolour.h"
#include "store/wordbook.h"
#include "store/wordbooksession.h"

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

namespace {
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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    buildControls();
    buildTools();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    setObjectName(QStringLiteral("mainWindow"));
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
    control(englishLabel, u"englishLabel");
    control(japaneseLabel, u"japaneseLabel");
    control(endButton, u"endButton");
    control(editor, u"editor");
    control(englishBox, u"englishBox");
    control(japaneseBox, u"japaneseBox");
    control(listBox, u"listBox");
    control(testButton, u"testButton");
    control(findReplaceButton, u"findReplaceButton");
    control(promptPanel, u"promptPanel");
    control(promptLabel, u"promptLabel");
    control(undoButton, u"undoButton");
    control(colourButton, u"colourButton");
    control(helpButton, u"helpButton");
    control(aboutButton, u"aboutButton");
    control(countPanel, u"countPanel");
    control(countLabel, u"countLabel");

    // The focus moves through the table's order, wrapping around.
    QWidget* previous = nullptr;
    for (QWidget* widget : {static_cast<QWidget*>(endButton), static_cast<QWidget*>(editor),
                            static_cast<QWidget*>(englishBox), static_cast<QWidget*>(japaneseBox),
                            static_cast<QWidget*>(testButton), static_cast<QWidget*>(findReplaceButton),
                            static_cast<QWidget*>(undoButton), static_cast<QWidget*>(colourButton),
                            static_cast<QWidget*>(helpButton), static_cast<QWidget*>(aboutButton)}) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }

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
    applyEditorColour(QColor(255, 255, 255));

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
    QPalette palette = promptLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    promptLabel->setPalette(palette);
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
}

void MainWindow::loadWordBook()
{
    // The stored position and the centring are the frame's, which the window system
    // can tell before the window is first shown (expectedFrameMargins).
    const QRect display = primaryDisplay();
    const QSize frame = size().grownBy(expectedFrameMargins(this));
    const WordBookSession::Settings stored =
        m_session->readSettings(display, frame, editorColour(), screenGeometries());
    moveFrameTo(this, display.topLeft() + stored.position);
    applyEditorColour(stored.background);

    // The start state comes first, so that a word book file that cannot be loaded
    // leaves the learner with the prompt and the count, not with designed texts; the
    // count follows the lines the session loads.
    setPrompt(askEnglish, yellow);
    wordBookChanged();
    m_session->loadWordBook();
}

void MainWindow::saveWordBook()
{
    m_session->saveWordBook({WordBookSession::positionToKeep(pos(), primaryDisplay().topLeft()), editorColour()});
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
    if (m_session)
        m_session->wordBookChanged();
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
