// Start-up, moves between the windows and shut-down, in-process, with real files in
// a folder of their own.
#include "app/commandline.h"
#include "app/shell.h"
#include "bookwindow/wordbookeditor.h"
#include "formats/linesort.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/filelocations.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/childprocess.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/largebook.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/recoveryplaces.h"
#include "testsupport/shellstart.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The settings file this program writes: exactly these lines, each ended by CR LF.
QByteArray settingsFile(QPoint position, QColor colour)
{
    return QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\n[M1]\r\nMR=%3\r\nMG=%4\r\nMB=%5\r\n")
        .arg(position.y()).arg(position.x()).arg(colour.red()).arg(colour.green()).arg(colour.blue())
        .toUtf8();
}

// The frame the platform puts around a window (offscreen: a frame of its own).
QMargins platformFrame()
{
    QWidget probe;
    probe.winId();
    return probe.windowHandle()->frameMargins();
}

// The main window's frame centred on the primary display.
QPoint centredMainWindow()
{
    return centredPosition(QGuiApplication::primaryScreen()->geometry().size(),
                           QSize(528, 382).grownBy(platformFrame()));
}

void typeEntry(const QString& english, const QString& japanese)
{
    typeText(english);
    pressKey(Qt::Key_Return);
    commitText(japanese);
    pressKey(Qt::Key_Return);
}

class ShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        recoveryFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(recoveryFolder).removeRecursively();
    }
    void TearDown() override { QDir(recoveryFolder).removeRecursively(); }

    QString path(const QString& name) const { return folder.filePath(name); }
    QString wordBookPath() const { return path(QStringLiteral("mimi.ttk")); }
    QString settingsPath() const { return path(QStringLiteral("mimi.ini")); }

    void startShell()
    {
        ASSERT_NO_FATAL_FAILURE(startShellOn(shell, wordBookPath(), settingsPath()));
    }

    // The notices shown over the main window (boxes that are not modal), oldest first.
    struct Notice
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        bool modal;
    };
    QList<Notice> notices() const
    {
        QList<Notice> shown;
        const auto boxes = shell->windows().mainWindow->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
        for (const QMessageBox* box : boxes) {
            if (box->isVisible())
                shown.append({box->windowTitle(), box->text(), box->icon(), box->isModal()});
        }
        return shown;
    }

    // Another machine's version arrives as sync tools bring it: a new file renamed over
    // the word book.
    void replaceFileByRename(const QStringList& lines)
    {
        const QString incoming = path(QStringLiteral(".syncing.tmp"));
        saveWordBookFile(incoming, lines);
        ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(wordBookPath()).constData()), 0);
    }

    QStringList recoveryFiles() const
    {
        return QDir(recoveryFolder).entryList({QStringLiteral("mimi-recovery-*.ttk")}, QDir::Files);
    }

    QTemporaryDir folder;
    QString recoveryFolder;
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, FirstRunShowsOnlyTheCentredMainWindowAndCreatesBothFiles)
{
    startShell();
    Windows& w = shell->windows();
    EXPECT_TRUE(w.mainWindow->isVisible());
    EXPECT_FALSE(w.directionDialog->isVisible());
    EXPECT_FALSE(w.testWindow->isVisible());
    EXPECT_FALSE(w.aboutBox->isVisible());
    EXPECT_EQ(w.mainWindow->pos(), centredMainWindow());
    EXPECT_EQ(shell->session()->wordBookPath(), wordBookPath());
    EXPECT_EQ(shell->session()->settingsPath(), settingsPath());
    EXPECT_EQ(widget<QLabel>(*w.mainWindow, u"countLabel")->text(), QStringLiteral("登録数　0 語"));
    // Nothing was restored, so nothing is announced once the loop runs.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answerer.boxes.isEmpty());

    shell->shutDown();
    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_TRUE(readBytes(wordBookPath()).startsWith("{\\rtf"));
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList());
    EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
}

TEST_F(ShellTest, StoredPositionAndColourAreAppliedAndWrittenBack)
{
    const QByteArray stored = "; kept\r\n[Form]\r\nTop=40\r\nLeft=-30\r\n[M1]\r\nMR=0\r\nMG=0\r\nMB=128\r\n";
    writeBytes(settingsPath(), stored);
    startShell();
    MainWindow* main = shell->windows().mainWindow.get();
    EXPECT_EQ(main->pos(), QPoint(-30, 40));
    EXPECT_EQ(widget<WordBookEditor>(*main, u"editor")->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(widget<EntryBox>(*main, u"englishBox")->palette().color(QPalette::Text), QColor(255, 255, 127));

    shell->shutDown();
    EXPECT_EQ(readBytes(settingsPath()), stored);
}

TEST_F(ShellTest, ClosingTheMainWindowSavesTheSortedWordBookAndTheSettings)
{
    writeBytes(wordBookPath(), "b_x\n\na_y\n");
    startShell();
    Windows& w = shell->windows();
    EXPECT_EQ(widget<QLabel>(*w.mainWindow, u"countLabel")->text(), QStringLiteral("登録数　3 語"));
    // The start said where it kept the plain text file, and the learner types on.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].text, QStringLiteral("元の単語帳ファイルを次のファイルに残しました。\n")
                                     + wordBookPath() + QStringLiteral(".original"));
    typeEntry(QStringLiteral("apple"), QStringLiteral("りんご"));
    showWindow(w.aboutBox.get());  // another window open does not keep the program

    QSignalSpy ending(shell.get(), &Shell::endRequested);
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"endButton"), Qt::LeftButton);
    EXPECT_EQ(ending.count(), 1);
    shell->shutDown();

    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_TRUE(readBytes(wordBookPath()).startsWith("{\\rtf"));
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u""_qs, u"a_y"_qs, u"apple_りんご"_qs, u"b_x"_qs}));
    EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
    // The plain text file the program turned into RTF is kept as it was.
    EXPECT_EQ(readBytes(wordBookPath() + QStringLiteral(".original")), QByteArray("b_x\n\na_y\n"));

    // A word book file the program wrote itself is replaced without a copy.
    startShell();
    shell->shutDown();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}));
}

// Each window asks the window manager for the decorations of its table: the system
// menu and the close box, or (the about box) a dialog frame with the close box (Qt
// gives it with the system menu); never a minimise or maximise box.
TEST_F(ShellTest, EachWindowAsksForTheDecorationsOfItsTable)
{
    startShell();
    Windows& w = shell->windows();
    const Qt::WindowFlags single = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    EXPECT_EQ(w.mainWindow->windowFlags(), single);
    EXPECT_EQ(w.directionDialog->windowFlags(), single);
    EXPECT_EQ(w.testWindow->windowFlags(), single);
    EXPECT_EQ(w.aboutBox->windowFlags(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    for (QWidget* window : {static_cast<QWidget*>(w.mainWindow.get()), static_cast<QWidget*>(w.directionDialog.get()),
                            static_cast<QWidget*>(w.testWindow.get()), static_cast<QWidget*>(w.aboutBox.get())})
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << window->objectName().toStdString();
}

// The main window's caption names a word book named on the command line by its file
// name, as the location rule completed it; the default word book's is the title alone.
TEST_F(ShellTest, TheCaptionNamesAWordBookNamedOnTheCommandLine)
{
    const QString executable = path(QStringLiteral("mimi"));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    struct Case { QStringList words; QString caption; };
    const Case cases[] = {
        {{}, QStringLiteral("ミミズク帳")},
        {{path(QStringLiteral("英検２級"))}, QStringLiteral("ミミズク帳 - 英検２級.ttk")},
        {{path(QStringLiteral("英検２級.ttk"))}, QStringLiteral("ミミズク帳 - 英検２級.ttk")},
        {{QStringLiteral("英検２級")}, QStringLiteral("ミミズク帳 - 英検２級.ttk")},
        {{path(QStringLiteral("words.list.txt"))}, QStringLiteral("ミミズク帳 - words.list.txt")},
        {{path(QStringLiteral("mimi.ttk"))}, QStringLiteral("ミミズク帳 - mimi.ttk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parseCommandLine(QStringList{executable} + c.words, QStringLiteral("1.1"));
        ASSERT_EQ(command.action, CommandLine::Action::Run);
        const FileLocations files = fileLocations(executable, environment, command.wordBook);
        EXPECT_EQ(mainWindowCaption(command, files.wordBook), c.caption);
    }

    // The caption the shown window carries, on a word book named on the command line.
    const CommandLine named = parseCommandLine({executable, path(QStringLiteral("英検２級"))}, QStringLiteral("1.1"));
    const FileLocations files = fileLocations(executable, environment, named.wordBook);
    shell = std::make_unique<Shell>(files.wordBook, files.settings);
    MainWindow* main = shell->windows().mainWindow.get();
    main->setWindowTitle(mainWindowCaption(named, files.wordBook));
    shell->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(main->windowHandle()->title(), QStringLiteral("ミミズク帳 - 英検２級.ttk"));
    shell->shutDown();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("英検２級.ttk"))));
}

// A main window whose stored position is exactly where a window of another run stands
// opens a title bar's height down and right of it, and further on past a cascade.
TEST_F(ShellTest, TheMainWindowOpensClearOfAnotherRunsWindow)
{
    writeBytes(settingsPath(), "[Form]\r\nTop=40\r\nLeft=100\r\n");
    const int step = platformFrame().top();
    ASSERT_GT(step, 0);
    struct Case { const char* name; QList<QPoint> others; QPoint opens; };
    const Case cases[] = {
        {"no other run", {}, {100, 40}},
        {"another window elsewhere", {{100, 41}, {300, 40}}, {100, 40}},
        {"another window on the stored place", {{100, 40}}, {100 + step, 40 + step}},
        {"a cascade of two", {{100 + step, 40 + step}, {100, 40}}, {100 + 2 * step, 40 + 2 * step}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell = std::make_unique<Shell>(wordBookPath(), settingsPath());
        MainWindow* main = shell->windows().mainWindow.get();
        shell->openClearOf(c.others);
        shell->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        EXPECT_EQ(main->frameGeometry().topLeft(), c.opens);
        shell.reset();
        // The stored place is not written over by the moved window.
        writeBytes(settingsPath(), "[Form]\r\nTop=40\r\nLeft=100\r\n");
    }
}

// The windows centred at their first showing are centred by their outer frame.
TEST_F(ShellTest, WindowsAreCentredByTheirFrame)
{
    ASSERT_FALSE(platformFrame().isNull());
    startShell();
    Windows& w = shell->windows();
    EXPECT_EQ(w.mainWindow->frameGeometry().topLeft(), centredMainWindow());
    EXPECT_EQ(w.mainWindow->frameGeometry().size(), QSize(528, 382).grownBy(platformFrame()));

    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    ASSERT_TRUE(w.directionDialog->isVisible());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(w.directionDialog->frameGeometry().topLeft(),
              centredInArea(desktop, QSize(192, 166).grownBy(platformFrame())));

    showWindow(w.aboutBox.get(), FirstPlacement::CentreOnScreen);
    EXPECT_EQ(w.aboutBox->frameGeometry().topLeft(),
              centredInArea(QGuiApplication::primaryScreen()->geometry(), QSize(273, 195).grownBy(platformFrame())));
}

// A stored position off every screen, or beyond them up to the integer limits, puts the main
// window centred, and the centred position is what is written back: never negative.
TEST_F(ShellTest, AStoredPositionOffEveryScreenCentresTheWindowAndIsWrittenBackCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QByteArray cases[][2] = {
        {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"}, {"2147483647", "-2147483648"},
        {"0", "2147483647"},          {"32767", "32767"},             {"-32768", "0"},
        {QByteArray::number(screen.height()), "0"},  // just below the screen
        {"5000", "40"}, {"40", "-5000"}, {"-200", "40"},
    };
    for (const auto& [top, left] : cases) {
        SCOPED_TRACE(("Top=" + top + " Left=" + left).toStdString());
        writeBytes(settingsPath(), "[Form]\r\nTop=" + top + "\r\nLeft=" + left + "\r\n[M1]\r\nMR=255\r\nMG=255\r\nMB=255\r\n");
        startShell();
        EXPECT_EQ(shell->windows().mainWindow->pos(), centredMainWindow());
        EXPECT_TRUE(screen.contains(shell->windows().mainWindow->frameGeometry()));
        shell->shutDown();
        shell.reset();
        EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
        EXPECT_GE(centredMainWindow().x(), 0);
        EXPECT_GE(centredMainWindow().y(), 0);
    }
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// A word book file that the end of the run will replace by another content is kept at
// the start, and the learner is told where, once, after the main window shows.
TEST_F(ShellTest, WhereTheOriginalWasKeptIsToldOnceAfterTheMainWindowShows)
{
    const QString kept = wordBookPath() + QStringLiteral(".original");
    const QString told = QStringLiteral("元の単語帳ファイルを次のファイルに残しました。\n") + kept;
    writeBytes(wordBookPath(), "b_x\r\na_y\r\n");
    startShell();
    MainWindow* main = shell->windows().mainWindow.get();
    // A notice over the main window, which keeps the focus: the learner can type on.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].caption, QStringLiteral("ミミズク帳"));
    EXPECT_EQ(notices()[0].icon, QMessageBox::Information);
    EXPECT_EQ(notices()[0].text, told);
    EXPECT_FALSE(notices()[0].modal);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(waitForFocus(widget<EntryBox>(*main, u"englishBox")));
    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(readBytes(kept), QByteArray("b_x\r\na_y\r\n"));
    // OK takes it away.
    auto* box = main->findChild<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(notices().isEmpty());
    shell->shutDown();
    shell.reset();

    // The file the program wrote itself: nothing kept, nothing told.
    startShell();
    EXPECT_TRUE(notices().isEmpty());
    shell->shutDown();
    shell.reset();

    // The same file once more: told where its copy lies, and no second copy.
    writeBytes(wordBookPath(), "b_x\r\na_y\r\n");
    startShell();
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].text, told);
    shell->shutDown();
    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}));
}

TEST_F(ShellTest, ACopyOlderThanTheWordBookFileGoesToARecoveryFileInstead)
{
    const QString copy = autosavePath(wordBookPath());
    writeAutosave(copy, {QStringLiteral("old_古い")});
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(copy, 3600));

    startShell();
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->windows().mainWindow->wordBook().lines(), QStringList({u"b_x"_qs}));
    const QStringList recovered = recoveryFiles();
    ASSERT_EQ(recovered.size(), 1);
    const QString recoveryPath = QDir(recoveryFolder).filePath(recovered[0]);
    EXPECT_EQ(loadWordBookFile(recoveryPath), QStringList({u"old_古い"_qs}));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("単語帳を次のファイルに保存しました。\n") + recoveryPath);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(ShellTest, ACopyLeftByARunThatDidNotEndIsTheWordBookAtTheNextStart)
{
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "with a word book file" : "without one");
        if (withFile)
            saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
        const QByteArray before = readBytes(wordBookPath());
        const QString copy = autosavePath(wordBookPath());
        writeAutosave(copy, {QStringLiteral("b_x"), QStringLiteral("apple_りんご")});
        // The run that wrote the copy died holding its lock.
        ASSERT_EQ(childprocess::exitCodeOf([&] {
                      QLockFile lock(copy + QStringLiteral(".lock"));
                      ::_exit(lock.tryLock(0) ? 0 : 1);  // ends without unlocking
                      return 1;
                  }),
                  0);
        ASSERT_TRUE(QFileInfo::exists(copy + QStringLiteral(".lock")));

        answerer.boxes.clear();
        startShell();
        MainWindow* main = shell->windows().mainWindow.get();
        // Announced once, over the main window on show; no other box.
        ASSERT_EQ(notices().size(), 1);
        EXPECT_EQ(notices()[0].caption, QStringLiteral("ミミズク帳"));
        EXPECT_EQ(notices()[0].text, QStringLiteral("前回の終了時に保存されていなかった単語帳を復元しました。（追加 %1 語、削除 0 語）")
                                         .arg(withFile ? 1 : 2));
        EXPECT_EQ(notices()[0].icon, QMessageBox::Information);
        EXPECT_FALSE(notices()[0].modal);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(answerer.boxes.isEmpty());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        EXPECT_TRUE(waitForFocus(widget<EntryBox>(*main, u"englishBox")));
        EXPECT_EQ(main->wordBook().lines(), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));
        EXPECT_EQ(widget<QLabel>(*main, u"countLabel")->text(), QStringLiteral("登録数　2 語"));
        EXPECT_FALSE(widget<QPushButton>(*main, u"undoButton")->isEnabled());
        // Loading is no change; an entry typed in the window is one, for the next copy.
        WordBookSession* session = shell->session();
        EXPECT_FALSE(session->autosave().isPending());
        typeEntry(QStringLiteral("cat"), QStringLiteral("ねこ"));
        EXPECT_TRUE(session->autosave().isPending());
        EXPECT_TRUE(session->findChild<QTimer*>(QStringLiteral("autosaveTimer"))->isActive());

        shell->shutDown();
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"apple_りんご"_qs, u"b_x"_qs, u"cat_ねこ"_qs}));
        // What the file held before stays beside it.
        if (withFile)
            EXPECT_EQ(readBytes(wordBookPath() + QStringLiteral(".original")), before);
        else
            EXPECT_FALSE(QFileInfo::exists(wordBookPath() + QStringLiteral(".original")));
        shell.reset();
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
    }
}

TEST_F(ShellTest, TestButtonAndReturnMoveBetweenTheWindows)
{
    startShell();
    Windows& w = shell->windows();
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    EXPECT_TRUE(w.directionDialog->isVisible());
    EXPECT_FALSE(w.mainWindow->isVisible());
    const QPoint dialogPlace(12, 34);
    w.directionDialog->move(dialogPlace);

    widget<QPushButton>(*w.mainWindow, u"undoButton")->setEnabled(true);
    emit w.directionDialog->mainWindowRequested();
    w.directionDialog->hide();
    EXPECT_TRUE(w.mainWindow->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.mainWindow.get()));
    EXPECT_FALSE(widget<QPushButton>(*w.mainWindow, u"undoButton")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), widget<EntryBox>(*w.mainWindow, u"englishBox"));

    // Shown again, the dialog keeps the place the learner left it at.
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    EXPECT_EQ(w.directionDialog->pos(), dialogPlace);
    emit w.testWindow->mainWindowRequested();
    EXPECT_TRUE(w.mainWindow->isVisible());
}

TEST_F(ShellTest, StartAndTheAboutBoxMoveThroughTheShell)
{
    QByteArray book;
    for (int i = 0; i < 10; ++i)
        book += "w" + QByteArray::number(i) + "_x\r\n";
    writeBytes(wordBookPath(), book);
    startShell();
    Windows& w = shell->windows();

    // OK hands the focus back to the English box, not to the button that opened the box.
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"aboutButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.aboutBox.get()));
    EXPECT_FALSE(w.mainWindow->isActiveWindow());
    QTest::mouseClick(widget<QPushButton>(*w.aboutBox, u"okButton"), Qt::LeftButton);
    EXPECT_FALSE(w.aboutBox->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.mainWindow.get()));
    EXPECT_EQ(QApplication::focusWidget(), widget<EntryBox>(*w.mainWindow, u"englishBox"));

    // Start hands the chosen direction to the test window: Japanese to English takes
    // the answer in direct input.
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    w.directionDialog->setItemIndex(1);
    widget<QPushButton>(*w.directionDialog, u"startButton")->click();
    EXPECT_FALSE(w.directionDialog->isVisible());
    ASSERT_TRUE(w.testWindow->isVisible());
    auto* answerBox = widget<EntryBox>(*w.testWindow, u"answerBox");
    ASSERT_NE(answerBox, nullptr);
    EXPECT_EQ(answerBox->inputMethod(), EntryBox::InputMethod::Disabled);
    EXPECT_EQ(w.test.questionCount(), 1);
    EXPECT_TRUE(waitForFocus(answerBox));
}

TEST_F(ShellTest, WhileTheProgramEndsNoWindowBringsTheMainWindowBack)
{
    startShell();
    Windows& w = shell->windows();
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    ASSERT_FALSE(w.mainWindow->isVisible());
    shell->beginEnding();  // the session asked the program to end during a test
    emit w.directionDialog->mainWindowRequested();
    emit w.testWindow->mainWindowRequested();
    EXPECT_FALSE(w.mainWindow->isVisible());

    shell->shutDown();
    EXPECT_FALSE(w.mainWindow);
    EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
}

// The session's end as Qt delivers it (the session manager's "die" on X11): a Quit
// event to the application while the loop runs, during a test or while the
// direction dialog is open. Qt closes every window; the main window is not brought
// back on the way, and once the loop is left the word book and settings are saved.
TEST_F(ShellTest, QuitFromTheSessionDuringATestEndsTheProgramAndSaves)
{
    struct Case { const char* state; bool startTest; };
    const Case cases[] = {{"choosing", false}, {"testing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A word book file the program wrote itself, so that the start has nothing to say.
        QStringList book;
        for (int i = 0; i < 10; ++i)
            book.append(QStringLiteral("w%1_x").arg(9 - i));
        saveWordBookFile(wordBookPath(), book);
        QFile::remove(settingsPath());
        startShell();
        Windows& w = shell->windows();
        QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
        if (c.startTest)
            widget<QPushButton>(*w.directionDialog, u"startButton")->click();
        QWidget* open = c.startTest ? static_cast<QWidget*>(w.testWindow.get()) : w.directionDialog.get();
        ASSERT_TRUE(open->isVisible());
        ASSERT_FALSE(w.mainWindow->isVisible());

        int mainWindowShown = 0;
        QObject watch;
        struct ShowCounter : QObject
        {
            int& count;
            explicit ShowCounter(int& shown) : count(shown) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Show)
                    ++count;
                return false;
            }
        } counter(mainWindowShown);
        w.mainWindow->installEventFilter(&counter);
        QTimer::singleShot(0, &watch, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        });
        QCoreApplication::exec();

        EXPECT_EQ(mainWindowShown, 0);
        EXPECT_TRUE(answerer.boxes.isEmpty());
        QStringList sorted;
        for (int i = 0; i < 10; ++i)
            sorted.append(QStringLiteral("w%1_x").arg(i));
        EXPECT_EQ(loadWordBookFile(wordBookPath()), sorted);
        EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
        shell.reset();
    }
}

TEST_F(ShellTest, UnreadableWordBookFileIsReportedBeforeTheMainWindowAndNeverReplaced)
{
    // A file that opens and then fails to read, for every user, root included, as a
    // damaged disk would; and that fails the same way when it is to be copied.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), wordBookPath()));
    startShell();
    ASSERT_EQ(answerer.boxes.size(), 1);
    const MessageBoxAnswerer::Box readError = answerer.boxes[0];
    EXPECT_EQ(readError.caption, QStringLiteral("ミミズク帳"));
    EXPECT_EQ(readError.icon, QMessageBox::Critical);
    EXPECT_EQ(readError.text, QStringLiteral("ストリームからの読み込みに失敗しました."));
    EXPECT_FALSE(readError.visibleWindows.contains(QStringLiteral("mainWindow")));

    // The main window opens all the same, ready for entries.
    Windows& w = shell->windows();
    EXPECT_TRUE(w.mainWindow->isVisible());
    EXPECT_EQ(widget<QLabel>(*w.mainWindow, u"promptLabel")->text(), QStringLiteral("英語を入力してください"));
    EXPECT_EQ(widget<QLabel>(*w.mainWindow, u"countLabel")->text(), QStringLiteral("登録数　0 語"));
    typeEntry(QStringLiteral("new"), QStringLiteral("新しい"));

    shell->shutDown();
    // The unreadable file cannot even be copied: it stays as it was, the entries go
    // to a recovery file, and the learner is told where.
    EXPECT_EQ(QFileInfo(wordBookPath()).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    ASSERT_EQ(answerer.boxes.size(), 3);
    EXPECT_EQ(answerer.boxes[1].icon, QMessageBox::Critical);
    const QStringList recovered = recoveryFiles();
    ASSERT_EQ(recovered.size(), 1);
    const QString recoveryPath = QDir(recoveryFolder).filePath(recovered[0]);
    EXPECT_EQ(loadWordBookFile(recoveryPath), QStringList({u"new_新しい"_qs}));
    EXPECT_EQ(answerer.boxes[2].text, QStringLiteral("単語帳を次のファイルに保存しました。\n") + recoveryPath);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

TEST_F(ShellTest, ReadOnlyWordBookFileStaysAsItWasAndTheEntriesGoToARecoveryFile)
{
    const QByteArray original = "b_x\r\na_y\r\n";
    writeBytes(wordBookPath(), original);
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    startShell();
    EXPECT_TRUE(answerer.boxes.isEmpty());
    typeEntry(QStringLiteral("c"), QStringLiteral("し"));
    shell->session()->autosave().writeCopy();
    shell->session()->autosave().waitForCopy();
    ASSERT_TRUE(QFileInfo::exists(autosavePath(wordBookPath())));

    shell->shutDown();
    // The entries are in the recovery file: the autosave copy has done its work.
    EXPECT_FALSE(QFileInfo::exists(autosavePath(wordBookPath())));
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(answerer.boxes[0].text,
              QStringLiteral("ファイル \"%1\". %2 を作成できません.").arg(wordBookPath(), QStringLiteral("許可がありません")));
    EXPECT_EQ(readBytes(wordBookPath()), original);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    const QStringList recovered = recoveryFiles();
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(loadWordBookFile(QDir(recoveryFolder).filePath(recovered[0])), QStringList({u"a_y"_qs, u"b_x"_qs, u"c_し"_qs}));
    EXPECT_TRUE(answerer.boxes[1].text.endsWith(recovered[0]));
}

// The learner's close saves first. When no place takes the word book (the file is
// read-only and every recovery place is full), the learner is told so and the program
// stays open with everything in the editor; once there is room, the next close saves.
TEST_F(ShellTest, TheLearnersCloseIsRefusedWhileTheWordBookCanBePutNowhere)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    for (const auto place : {RecoveryPlaces::Data, RecoveryPlaces::Cache, RecoveryPlaces::Temp, RecoveryPlaces::Home})
        places.block(place);
    const QByteArray original = "b_x\r\n";
    writeBytes(wordBookPath(), original);
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    startShell();
    typeEntry(QStringLiteral("c"), QStringLiteral("し"));
    Windows& w = shell->windows();
    QSignalSpy ending(shell.get(), &Shell::endRequested);
    const QString saveError =
        QStringLiteral("ファイル \"%1\". %2 を作成できません.").arg(wordBookPath(), QStringLiteral("許可がありません"));

    // 終　了 and the close box alike.
    const std::function<void()> closes[] = {
        [&w] { QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"endButton"), Qt::LeftButton); },
        [&w] { w.mainWindow->close(); },
    };
    for (const auto& close : closes) {
        const qsizetype before = answerer.boxes.size();
        close();
        EXPECT_EQ(ending.count(), 0);
        EXPECT_TRUE(w.mainWindow->isVisible());
        EXPECT_EQ(w.mainWindow->wordBook().lines(), QStringList({u"b_x"_qs, u"c_し"_qs}));
        ASSERT_EQ(answerer.boxes.size(), before + 2);
        EXPECT_EQ(answerer.boxes[before].text, saveError);
        const MessageBoxAnswerer::Box notSaved = answerer.boxes[before + 1];
        EXPECT_EQ(notSaved.caption, QStringLiteral("ミミズク帳"));
        // The advice follows the reason: the file is read-only, the disk is not full.
        EXPECT_EQ(notSaved.text, QStringLiteral("単語帳を保存できませんでした。\n単語帳ファイルとそのフォルダーに"
                                                "書き込めるようにしてから、もう一度終了してください。"
                                                "入力した単語はそのまま残っています。"));
        EXPECT_TRUE(notSaved.visibleWindows.contains(QStringLiteral("mainWindow")));
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.mainWindow.get()));
    }
    EXPECT_EQ(readBytes(wordBookPath()), original);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_EQ(places.allRecoveryFiles(), QStringList());

    // The editor works on; room is made, and the next close saves and ends.
    widget<EntryBox>(*w.mainWindow, u"englishBox")->setFocus();
    typeEntry(QStringLiteral("d"), QStringLiteral("で"));
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const qsizetype before = answerer.boxes.size();
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"endButton"), Qt::LeftButton);
    EXPECT_EQ(ending.count(), 1);
    EXPECT_FALSE(w.mainWindow->isVisible());
    shell->shutDown();
    EXPECT_EQ(answerer.boxes.size(), before);
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"b_x"_qs, u"c_し"_qs, u"d_で"_qs}));
    EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredMainWindow(), Qt::white));
}

// The save fails and the data and cache folders are full: the word book goes to the
// temporary folder, the learner is told where, and the program ends.
TEST_F(ShellTest, TheLearnerIsToldWhichPlaceTookTheWordBook)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    places.block(RecoveryPlaces::Data);
    places.block(RecoveryPlaces::Cache);
    writeBytes(wordBookPath(), "b_x\r\n");
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    startShell();
    typeEntry(QStringLiteral("c"), QStringLiteral("し"));
    QSignalSpy ending(shell.get(), &Shell::endRequested);
    QTest::mouseClick(widget<QPushButton>(*shell->windows().mainWindow, u"endButton"), Qt::LeftButton);
    EXPECT_EQ(ending.count(), 1);

    const QStringList recovered = places.allRecoveryFiles();
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(QFileInfo(recovered[0]).absolutePath(), places.folder(RecoveryPlaces::Temp));
    EXPECT_EQ(loadWordBookFile(recovered[0]), QStringList({u"b_x"_qs, u"c_し"_qs}));
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes[1].text, QStringLiteral("単語帳を次のファイルに保存しました。\n") + recovered[0]);
    shell->shutDown();
    EXPECT_EQ(answerer.boxes.size(), 2);
}

// At the session's end (Qt's quit) the program ends even when no place takes the word
// book, having tried each; the learner is told it could not be saved.
TEST_F(ShellTest, AtTheSessionsEndTheProgramEndsAlsoWhenNoPlaceTakesTheWordBook)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    for (const auto place : {RecoveryPlaces::Data, RecoveryPlaces::Cache, RecoveryPlaces::Temp, RecoveryPlaces::Home})
        places.block(place);
    writeBytes(wordBookPath(), "b_x\r\n");
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    startShell();
    typeEntry(QStringLiteral("c"), QStringLiteral("し"));

    QObject watch;
    QTimer::singleShot(0, &watch, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    QCoreApplication::exec();

    EXPECT_FALSE(shell->windows().mainWindow);
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes[1].text, QStringLiteral("単語帳を保存できませんでした。"));
    EXPECT_EQ(places.allRecoveryFiles(), QStringList());
}

// An entry's autosave copy is written shortly after it is typed (at most 3 s).
TEST_F(ShellTest, AnEntryIsCopiedShortlyAfterItIsTyped)
{
    startShell();
    typeEntry(QStringLiteral("cat"), QStringLiteral("ねこ"));
    WordBookSession* session = shell->session();
    const auto* timer = session->findChild<QTimer*>(QStringLiteral("autosaveTimer"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->interval(), 3000);
    const QString copy = autosavePath(wordBookPath());
    EXPECT_TRUE(QTest::qWaitFor([&copy] { return QFileInfo::exists(copy); }, 20000));
    session->autosave().waitForCopy();
    EXPECT_EQ(loadWordBookFile(copy), QStringList({u"cat_ねこ"_qs}));
    shell->shutDown();
    EXPECT_FALSE(QFileInfo::exists(copy));
}

// A later start on the same word book brings the window the learner works in to the
// front, without running its show handler again; during a test the main window stays
// hidden and the direction dialog comes to the front.
TEST_F(ShellTest, ALaterStartBringsTheWindowTheLearnerWorksInToTheFront)
{
    startShell();
    Windows& w = shell->windows();
    showWindow(w.aboutBox.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.aboutBox.get()));
    widget<QPushButton>(*w.mainWindow, u"undoButton")->setEnabled(true);
    shell->bringToFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.mainWindow.get()));
    EXPECT_TRUE(widget<QPushButton>(*w.mainWindow, u"undoButton")->isEnabled());
    EXPECT_TRUE(w.aboutBox->isVisible());

    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    showWindow(w.aboutBox.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.aboutBox.get()));
    shell->bringToFront();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.directionDialog.get()));
    EXPECT_FALSE(w.mainWindow->isVisible());
}

// A large word book comes into the editor piece by piece once the window shows: the
// editor only shows until the last piece is in, and an entry made meanwhile is added
// after the whole word book, which the close saves whole.
TEST_F(ShellTest, ALargeWordBookComesInPieceByPieceAndAnEntryWaitsForAllOfIt)
{
    const QStringList book = numberedWordBook(60'000);
    saveWordBookFile(wordBookPath(), book);
    shell = std::make_unique<Shell>(wordBookPath(), settingsPath());
    shell->start();
    MainWindow* main = shell->windows().mainWindow.get();
    ASSERT_TRUE(shell->session()->loader().holdsLines());
    EXPECT_TRUE(widget<WordBookEditor>(*main, u"editor")->isReadOnly());
    EXPECT_LT(main->wordBook().count(), 60'000);
    EXPECT_FALSE(widget<QPushButton>(*main, u"undoButton")->isEnabled());

    widget<EntryBox>(*main, u"englishBox")->setText(QStringLiteral("cat"));
    widget<EntryBox>(*main, u"japaneseBox")->setText(QStringLiteral("ねこ"));
    QTest::keyClick(widget<EntryBox>(*main, u"japaneseBox"), Qt::Key_Return);
    EXPECT_FALSE(shell->session()->loader().holdsLines());
    EXPECT_FALSE(widget<WordBookEditor>(*main, u"editor")->isReadOnly());
    QStringList expected = book;
    expected << QStringLiteral("cat_ねこ");
    EXPECT_EQ(main->wordBook().lines(), expected);
    EXPECT_EQ(widget<QLabel>(*main, u"countLabel")->text(), QStringLiteral("登録数　60001 語"));
    QCoreApplication::processEvents();  // no piece comes twice
    EXPECT_EQ(main->wordBook().count(), 60'001);

    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(expected));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// A large file of another writer is read while the window shows its first lines; the
// learner is told where its copy went once it is read, once.
TEST_F(ShellTest, TheCopyOfALargeFileOfAnotherWriterIsToldOnceTheFileIsRead)
{
    const QStringList book = numberedWordBook(60'000);
    const QByteArray foreign = otherWritersRtf(book);
    writeBytes(wordBookPath(), foreign);
    startShell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell->session()->loader().isReading() && !notices().isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].text, QStringLiteral("元の単語帳ファイルを次のファイルに残しました。\n")
                                     + wordBookPath() + QStringLiteral(".original"));
    EXPECT_TRUE(readBytes(wordBookPath() + QStringLiteral(".original")) == foreign);
    EXPECT_TRUE(widget<EntryBox>(*shell->windows().mainWindow, u"englishBox")->hasFocus());
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(book));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// Another machine's version of the word book arrives by a rename while the learner
// works: it is merged into the editor (one line added, one removed), the learner is
// told, the entry typed here stays, and the close saves all of it.
TEST_F(ShellTest, ChangesMadeElsewhereAreMergedWhileTheProgramRuns)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs, u"c_z"_qs});
    startShell();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    replaceFileByRename({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices().isEmpty(); }, 15000));
    EXPECT_EQ(notices()[0].text, QStringLiteral("ほかの場所で変更された単語帳を取り込みました。（追加 1 語、削除 1 語）"));
    EXPECT_FALSE(notices()[0].modal);
    MainWindow* main = shell->windows().mainWindow.get();
    EXPECT_EQ(main->wordBook().lines(), QStringList({u"a_x"_qs, u"c_z"_qs, u"typed_ここ"_qs, u"new_よそ"_qs}));
    EXPECT_EQ(widget<QLabel>(*main, u"countLabel")->text(), QStringLiteral("登録数　4 語"));
    QTest::mouseClick(widget<QPushButton>(*main, u"endButton"), Qt::LeftButton);
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs, u"typed_ここ"_qs}));
}

// The word book replaced elsewhere during a test is merged at once, while the main
// window is hidden; the notice waits for the main window and comes with it.
TEST_F(ShellTest, AMergeDuringATestIsToldWhenTheMainWindowIsBack)
{
    QStringList book;
    for (int i = 0; i < 12; ++i)
        book << QStringLiteral("w%1_語%1").arg(i);
    saveWordBookFile(wordBookPath(), book);
    startShell();
    Windows& w = shell->windows();
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    widget<QPushButton>(*w.directionDialog, u"startButton")->click();
    ASSERT_TRUE(w.testWindow->isVisible());
    ASSERT_FALSE(w.mainWindow->isVisible());

    replaceFileByRename(book + QStringList{u"new_よそ"_qs});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.mainWindow->wordBook().lines().contains(u"new_よそ"_qs); }, 15000));
    QTest::qWait(100);
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_TRUE(w.testWindow->isVisible());

    w.testWindow->close();
    ASSERT_TRUE(w.mainWindow->isVisible());
    ASSERT_EQ(notices().size(), 1);
    EXPECT_EQ(notices()[0].text, QStringLiteral("ほかの場所で変更された単語帳を取り込みました。（追加 1 語、削除 0 語）"));
    EXPECT_FALSE(notices()[0].modal);
    // Told once: the next return from a test tells nothing more.
    QTest::mouseClick(widget<QPushButton>(*w.mainWindow, u"testButton"), Qt::LeftButton);
    emit w.directionDialog->mainWindowRequested();
    w.directionDialog->hide();
    EXPECT_EQ(notices().size(), 1);
    shell->shutDown();
    EXPECT_TRUE(loadWordBookFile(wordBookPath()).contains(u"new_よそ"_qs));
}

// The same version arriving just as the learner closes, before the program noticed
// it: the save merges it before writing.
TEST_F(ShellTest, AFileReplacedAsTheCloseBeginsIsMergedByTheSave)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs, u"c_z"_qs});
    startShell();
    typeEntry(QStringLiteral("typed"), QStringLiteral("ここ"));
    replaceFileByRename({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs});
    QTest::mouseClick(widget<QPushButton>(*shell->windows().mainWindow, u"endButton"), Qt::LeftButton);
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs, u"typed_ここ"_qs}));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

// A sync tool's conflict copy beside the word book at start: its lines that the word
// book lacks come in, a notice names it, and it moves into the backups folder.
TEST_F(ShellTest, AConflictCopyIsTakenInAtStart)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs, u"b_y"_qs});
    const QString name = QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7.ttk");
    saveWordBookFile(path(name), {u"a_x"_qs, u"d_w"_qs});
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(path(name), 60));
    startShell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices().isEmpty(); }, 15000));
    EXPECT_EQ(notices()[0].text, QStringLiteral("同期ツールが作った競合コピー %1 から 1 語を取り込みました。"
                                                "競合コピーは backups フォルダーに移しました。").arg(name));
    EXPECT_EQ(shell->windows().mainWindow->wordBook().lines(), QStringList({u"a_x"_qs, u"b_y"_qs, u"d_w"_qs}));
    EXPECT_FALSE(QFileInfo::exists(path(name)));
    EXPECT_EQ(loadWordBookFile(path(QStringLiteral("backups/")) + name), QStringList({u"a_x"_qs, u"d_w"_qs}));
    shell->shutDown();
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs, u"d_w"_qs}));
}

// The learning record's conflict copy at start: its answers the record lacks are
// appended to the record, a notice names it, and it moves into the backups folder.
TEST_F(ShellTest, ALearningRecordsConflictCopyIsTakenInAtStart)
{
    saveWordBookFile(wordBookPath(), {u"a_x"_qs});
    const QByteArray header = "# mimi record 1\n";
    const QByteArray here = "2026-05-01T10:00:00+09:00\tEJ\ta\tx\tx\tright\n";
    const QByteArray there = "2026-05-02T10:00:00+09:00\tEJ\ta\tx\ty\twrong\n";
    writeBytes(path(QStringLiteral("mimi.record")), header + here);
    const QString name = QStringLiteral("mimi (conflicted copy 2026-12-18 093012).record");
    writeBytes(path(name), header + here + there);
    ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(path(name), 60));
    startShell();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices().isEmpty(); }, 15000));
    EXPECT_EQ(notices()[0].text, QStringLiteral("同期ツールが作った学習の記録の競合コピー %1 から 1 件の解答を取り込みました。"
                                                "競合コピーは backups フォルダーに移しました。").arg(name));
    EXPECT_EQ(readBytes(path(QStringLiteral("mimi.record"))), header + here + there);
    EXPECT_FALSE(QFileInfo::exists(path(name)));
    EXPECT_EQ(readBytes(path(QStringLiteral("backups/")) + name), header + here + there);
    shell->shutDown();
}

// The day's first save keeps the file as it was in the backups folder.
TEST_F(ShellTest, TheDaysFirstSaveKeepsABackup)
{
    saveWordBookFile(wordBookPath(), {u"b_y"_qs});
    const QByteArray before = readBytes(wordBookPath());
    startShell();
    typeEntry(QStringLiteral("a"), QStringLiteral("x"));
    shell->shutDown();
    const QString backup =
        path(QStringLiteral("backups/mimi-%1.ttk").arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(readBytes(backup), before);
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_x"_qs, u"b_y"_qs}));
}
}
