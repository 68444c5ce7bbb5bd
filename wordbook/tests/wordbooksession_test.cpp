// The word book's life without a window: start, the autosave copy, the end, with
// real files in folders of their own and the user's data folder in one of its own.
#include "formats/error.h"
#include "formats/linesort.h"
#include "formats/rtfwriter.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/errorof.h"
#include "testsupport/filebytes.h"
#include "testsupport/largebook.h"
#include "testsupport/recoveryplaces.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The settings file this program writes: exactly these lines, each ended by CR LF.
QByteArray settingsFile(QPoint position, QColor colour)
{
    return QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\n[M1]\r\nMR=%3\r\nMG=%4\r\nMB=%5\r\n")
        .arg(position.y()).arg(position.x()).arg(colour.red()).arg(colour.green()).arg(colour.blue())
        .toUtf8();
}

void makeOlderThanNow(const QString& path)
{
    setModifiedSecondsAgo(path, 3600);
}

const QSize display(1920, 1080);
const QSize mainWindow(528, 382);
const WordBookSession::Settings centredWhite{centredPosition(display, mainWindow), Qt::white};

class WordBookSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(dataHome.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }

    QString wordBookPath() const { return folder.filePath(QStringLiteral("mimi.ttk")); }
    QString settingsPath() const { return folder.filePath(QStringLiteral("mimi.ini")); }
    QString copyPath() const { return autosavePath(wordBookPath()); }

    // A new run: a session on an empty document, its word book loaded; the load's
    // error message, "" when there is none.
    // A new run's session on an empty document, nothing loaded yet.
    void newSession()
    {
        session.reset();
        document.clear();
        session = std::make_unique<WordBookSession>(book, wordBookPath(), settingsPath());
    }
    QString start()
    {
        newSession();
        return errorOf([this] { session->loadWordBook(); });
    }
    // The end of the run; the save's error message, "" when there is none.
    QString finish(const WordBookSession::Settings& settings = centredWhite)
    {
        return errorOf([&] { session->saveWordBook(settings); });
    }

    // An entry typed in, as the editor reports it.
    void type(const QString& line)
    {
        book->appendLine(line);
        session->wordBookChanged();
    }
    QStringList lines() { return book->lines(); }
    QTimer* autosaveTimer() const { return session->findChild<QTimer*>(QStringLiteral("autosaveTimer")); }
    QTimer* longestWaitTimer() const { return session->findChild<QTimer*>(QStringLiteral("autosaveMaxWaitTimer")); }

    QStringList recoveryFiles() const
    {
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QStringList paths;
        for (const QString& name : data.entryList({QStringLiteral("mimi-recovery-*.ttk")}, QDir::Files))
            paths.append(data.filePath(name));
        return paths;
    }
    QStringList filesBesideTheWordBook() const { return QDir(folder.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir folder;
    QTemporaryDir dataHome;
    QByteArray savedDataHome;
    const std::shared_ptr<WordBookDocument> book = std::make_shared<WordBookDocument>();
    QTextDocument& document = *book->document();
    std::unique_ptr<WordBookSession> session;
};

TEST_F(WordBookSessionTest, AFirstRunStartsFromTheDefaultsAndWritesBothFiles)
{
    EXPECT_EQ(start(), QString());
    const WordBookSession::Settings settings = session->readSettings(display, mainWindow, Qt::white);
    EXPECT_EQ(settings.position, centredWhite.position);
    EXPECT_EQ(settings.background, QColor(Qt::white));
    EXPECT_EQ(session->wordBookPath(), wordBookPath());
    EXPECT_EQ(session->settingsPath(), settingsPath());
    EXPECT_EQ(lines(), QStringList());
    EXPECT_EQ(session->setAsideCopyPath(), QString());
    EXPECT_FALSE(session->restoredAutosaveCopy());

    EXPECT_EQ(finish(settings), QString());
    EXPECT_TRUE(readBytes(wordBookPath()).startsWith("{\\rtf"));
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList());
    EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredWhite.position, Qt::white));
    EXPECT_EQ(session->recoveryFilePath(), QString());
    EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs}));
}

TEST_F(WordBookSessionTest, StoredSettingsAreReadAndWrittenBackAsTheyWere)
{
    const QByteArray stored = "; kept\r\n[Form]\r\nTop=40\r\nLeft=-30\r\n[M1]\r\nMR=0\r\nMG=0\r\nMB=128\r\n";
    writeBytes(settingsPath(), stored);
    EXPECT_EQ(start(), QString());
    const WordBookSession::Settings settings = session->readSettings(display, mainWindow, Qt::white);
    EXPECT_EQ(settings.position, QPoint(-30, 40));
    EXPECT_EQ(settings.background, QColor(0, 0, 128));

    EXPECT_EQ(finish(settings), QString());
    EXPECT_EQ(readBytes(settingsPath()), stored);
}

TEST_F(WordBookSessionTest, TheSaveKeepsAFileItWouldNotWriteBackAsItWas)
{
    struct Case
    {
        const char* name;
        QByteArray file;  // null: none
        bool removedDuringTheRun;
        QStringList saved;
        QStringList files;
    };
    const QByteArray ownRtf = writeRtf({QStringLiteral("b_x")});
    const Case cases[] = {
        // The plain text file the program turns into RTF is kept as it was.
        {"plain text", "b_x\n\na_y\n", false, {u""_qs, u"a_y"_qs, u"apple_りんご"_qs, u"b_x"_qs},
         {u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}},
        // A word book file the program wrote itself is replaced without a copy.
        {"own RTF", ownRtf, false, {u"apple_りんご"_qs, u"b_x"_qs}, {u"mimi.ini"_qs, u"mimi.ttk"_qs}},
        {"no file", {}, false, {u"apple_りんご"_qs}, {u"mimi.ini"_qs, u"mimi.ttk"_qs}},
        // Removed while the program ran: created anew; the start had kept the original.
        {"removed during the run", "b_x\n", true, {u"apple_りんご"_qs, u"b_x"_qs},
         {u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : filesBesideTheWordBook())
            QFile::remove(folder.filePath(name));
        if (!c.file.isNull()) {
            writeBytes(wordBookPath(), c.file);
        }

        EXPECT_EQ(start(), QString());
        if (c.removedDuringTheRun) {
            ASSERT_TRUE(QFile::remove(wordBookPath()));
        }
        type(QStringLiteral("apple_りんご"));
        EXPECT_EQ(finish(), QString());
        EXPECT_TRUE(readBytes(wordBookPath()).startsWith("{\\rtf"));
        EXPECT_EQ(loadWordBookFile(wordBookPath()), c.saved);
        EXPECT_EQ(readBytes(settingsPath()), settingsFile(centredWhite.position, Qt::white));
        EXPECT_EQ(filesBesideTheWordBook(), c.files);
        if (c.files.contains(QStringLiteral("mimi.ttk.original"))) {
            EXPECT_EQ(readBytes(wordBookPath() + QStringLiteral(".original")), c.file);
        }

        // The next run replaces the file this one wrote without a copy.
        EXPECT_EQ(start(), QString());
        EXPECT_EQ(finish(), QString());
        EXPECT_EQ(filesBesideTheWordBook(), c.files);
        EXPECT_TRUE(recoveryFiles().isEmpty());
    }
}

// A word book file that the save will not write back as it was is kept at the start,
// so the learner can be told where; one copy per content, however often the program
// starts on it.
TEST_F(WordBookSessionTest, AFileTheSaveWillReplaceIsKeptAtTheStartOncePerContent)
{
    const QString original = wordBookPath() + QStringLiteral(".original");
    writeBytes(wordBookPath(), "b_x\n");
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(session->keptOriginalPath(), original);
    EXPECT_EQ(readBytes(original), QByteArray("b_x\n"));
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}));

    // The program's own file: nothing kept, nothing to tell.
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(session->keptOriginalPath(), QString());
    EXPECT_EQ(finish(), QString());

    // The same file put back, again and again: still one copy.
    for (int run = 0; run < 2; ++run) {
        writeBytes(wordBookPath(), "b_x\n");
        EXPECT_EQ(start(), QString());
        EXPECT_EQ(session->keptOriginalPath(), original);
        EXPECT_EQ(finish(), QString());
        EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}));
    }

    // Another content gets a copy of its own.
    writeBytes(wordBookPath(), "c_y\n");
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(session->keptOriginalPath(), original + QStringLiteral("-2"));
    EXPECT_EQ(readBytes(original + QStringLiteral("-2")), QByteArray("c_y\n"));
    EXPECT_EQ(readBytes(original), QByteArray("b_x\n"));
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(filesBesideTheWordBook(),
              QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs, u"mimi.ttk.original-2"_qs}));

    // A file changed on disk while the program ran is kept as the save found it.
    writeBytes(wordBookPath(), "d_z\n");
    EXPECT_EQ(start(), QString());
    writeBytes(wordBookPath(), "e_w\n");
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(readBytes(original + QStringLiteral("-3")), QByteArray("d_z\n"));
    EXPECT_EQ(readBytes(original + QStringLiteral("-4")), QByteArray("e_w\n"));
}

// A file the save will not replace needs no copy: a read-only one stays as it is.
TEST_F(WordBookSessionTest, AReadOnlyFileIsNotKept)
{
    writeBytes(wordBookPath(), "b_x\n");
    ASSERT_TRUE(QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(start(), QString());
    EXPECT_EQ(lines(), QStringList({u"b_x"_qs}));
    EXPECT_EQ(session->keptOriginalPath(), QString());
    EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ttk"_qs}));
}

TEST_F(WordBookSessionTest, AnUnreadableWordBookFileIsNeverReplaced)
{
    // A file that opens and then fails to read, for every user, root included, as a
    // damaged disk would; and that fails the same way when it is to be copied.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), wordBookPath()));
    EXPECT_EQ(start(), QStringLiteral("ストリームからの読み込みに失敗しました"));
    EXPECT_EQ(lines(), QStringList());
    type(QStringLiteral("new_新しい"));

    // The save cannot write there either: the unreadable file stays as it was, no copy
    // of it is made, the entries go to a recovery file, and the settings stay unwritten.
    const QString message = finish();
    const QString kept = wordBookPath() + QStringLiteral(".unreadable");
    EXPECT_TRUE(message.startsWith(QStringLiteral("ファイル \"%1\". ").arg(wordBookPath()))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(" を作成できません"))) << message.toStdString();
    EXPECT_EQ(QFileInfo(wordBookPath()).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    EXPECT_EQ(recoveryFiles(), QStringList({session->recoveryFilePath()}));
    EXPECT_EQ(loadWordBookFile(session->recoveryFilePath()), QStringList({u"new_新しい"_qs}));
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_FALSE(QFileInfo::exists(kept));
}

TEST_F(WordBookSessionTest, AReadOnlyWordBookFileStaysAsItWasAndTheEntriesGoToARecoveryFile)
{
    const QByteArray original = "b_x\r\na_y\r\n";
    writeBytes(wordBookPath(), original);
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(start(), QString());
    type(QStringLiteral("c_し"));
    session->autosave().writeCopy();
    session->autosave().waitForCopy();
    ASSERT_TRUE(QFileInfo::exists(copyPath()));

    EXPECT_EQ(finish(), QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(wordBookPath(), systemReason(EACCES)));
    EXPECT_EQ(readBytes(wordBookPath()), original);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
    EXPECT_EQ(recoveryFiles(), QStringList({session->recoveryFilePath()}));
    EXPECT_EQ(loadWordBookFile(session->recoveryFilePath()), QStringList({u"a_y"_qs, u"b_x"_qs, u"c_し"_qs}));
    // The entries are in the recovery file: the autosave copy has done its work.
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

TEST_F(WordBookSessionTest, ChangesAreCopiedAWhileLaterAndTheCopyGoesAtACleanEnd)
{
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    EXPECT_EQ(start(), QString());
    QTimer* timer = autosaveTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(session->autosave().isPending());  // loading is no change
    EXPECT_FALSE(timer->isActive());

    // At most 3 s after the last change.
    EXPECT_EQ(timer->interval(), 2000);
    timer->setInterval(10);
    type(QStringLiteral("apple_りんご"));
    EXPECT_TRUE(session->autosave().isPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(copyPath()); }, 5000));
    session->autosave().waitForCopy();
    EXPECT_FALSE(session->autosave().isPending());
    EXPECT_EQ(loadWordBookFile(copyPath()), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));

    // A copy still being written as the program ends is never left behind.
    type(QStringLiteral("cat_ねこ"));
    session->autosave().writeCopy();
    EXPECT_EQ(finish(), QString());
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    QTest::qWait(50);
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"apple_りんご"_qs, u"b_x"_qs, u"cat_ねこ"_qs}));
}

TEST_F(WordBookSessionTest, ACopyOlderThanTheWordBookFileGoesToARecoveryFileInstead)
{
    writeAutosave(copyPath(), {QStringLiteral("old_古い")});
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    makeOlderThanNow(copyPath());

    EXPECT_EQ(start(), QString());
    EXPECT_EQ(lines(), QStringList({u"b_x"_qs}));
    const QStringList recovered = recoveryFiles();
    ASSERT_EQ(recovered.size(), 1);
    EXPECT_EQ(session->setAsideCopyPath(), recovered[0]);
    EXPECT_FALSE(session->restoredAutosaveCopy());
    EXPECT_EQ(loadWordBookFile(recovered[0]), QStringList({u"old_古い"_qs}));
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

TEST_F(WordBookSessionTest, ASecondRunOnTheSameWordBookLeavesTheFirstRunsCopyAlone)
{
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    writeAutosave(copyPath(), {QStringLiteral("b_x"), QStringLiteral("first_最初")});
    QLockFile firstRun(copyPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(firstRun.tryLock(0));

    EXPECT_EQ(start(), QString());
    EXPECT_EQ(lines(), QStringList({u"b_x"_qs}));
    EXPECT_FALSE(session->restoredAutosaveCopy());
    type(QStringLiteral("second_二番目"));
    EXPECT_FALSE(session->autosave().isPending());
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(loadWordBookFile(copyPath()), QStringList({u"b_x"_qs, u"first_最初"_qs}));
}

// While the learner goes on typing, each change puts the copy off until a pause, but
// never for longer than the longest wait, counted from the first change the copy lacks.
TEST_F(WordBookSessionTest, TheCopyWaitsForAPauseButNeverLongerThanTheLongestWait)
{
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    EXPECT_EQ(start(), QString());
    QTimer* pause = autosaveTimer();
    QTimer* longest = longestWaitTimer();
    ASSERT_NE(longest, nullptr);
    EXPECT_EQ(longest->interval(), 10000);
    EXPECT_FALSE(longest->isActive());

    type(QStringLiteral("a_1"));
    EXPECT_TRUE(pause->isActive());
    EXPECT_TRUE(longest->isActive());
    // Long enough that the restarted pause is seen to be longer also where the coarse
    // timer rounds its timeout (by up to 5 %, 100 ms of the 2 s).
    QTest::qWait(500);
    const int pauseLeft = pause->remainingTime();
    const int longestLeft = longest->remainingTime();
    type(QStringLiteral("a_2"));
    EXPECT_GT(pause->remainingTime(), pauseLeft);
    EXPECT_LE(longest->remainingTime(), longestLeft);

    // Changes without a pause: the longest wait ends them all the same.
    pause->setInterval(60'000);
    longest->setInterval(300);
    int typed = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        type(QStringLiteral("more_%1").arg(++typed));
        return QFileInfo::exists(copyPath());
    }, 20000));
    session->autosave().waitForCopy();
    EXPECT_EQ(loadWordBookFile(copyPath()).mid(0, 3), QStringList({u"b_x"_qs, u"a_1"_qs, u"a_2"_qs}));
    EXPECT_EQ(finish(), QString());
}

// A run that ended between its save and the removal of its copy leaves a copy of what
// the file holds (unsorted, and older than the file): it is removed, nothing set aside.
TEST_F(WordBookSessionTest, ACopyThatHoldsTheFilesLinesIsJustRemoved)
{
    struct Case { const char* name; QStringList copy; bool olderThanFile; };
    const Case cases[] = {
        {"the same lines, older", {u"b_x"_qs, u"a_y"_qs}, true},
        {"the same lines, newer", {u"a_y"_qs, u"b_x"_qs}, false},
        {"the same lines unsorted, newer", {u"b_x"_qs, u"a_y"_qs}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : filesBesideTheWordBook())
            QFile::remove(folder.filePath(name));
        saveWordBookFile(wordBookPath(), {QStringLiteral("a_y"), QStringLiteral("b_x")});
        writeAutosave(copyPath(), c.copy);
        if (c.olderThanFile)
            makeOlderThanNow(copyPath());

        EXPECT_EQ(start(), QString());
        EXPECT_EQ(lines(), QStringList({u"a_y"_qs, u"b_x"_qs}));
        EXPECT_EQ(session->setAsideCopyPath(), QString());
        EXPECT_FALSE(QFileInfo::exists(copyPath()));
        EXPECT_EQ(finish(), QString());
        // Nothing else was made of it: no recovery file, no kept original.
        EXPECT_EQ(recoveryFiles(), QStringList());
        EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs}));
    }
}

// A large file is read in the background, but a copy left beside it is compared with
// the whole of it.
TEST_F(WordBookSessionTest, ACopyThatHoldsALargeFilesLinesIsJustRemovedOnceTheFileIsRead)
{
    const QStringList fileLines = numberedWordBook(100'000);
    saveWordBookFile(wordBookPath(), fileLines);
    writeAutosave(copyPath(), fileLines);
    newSession();
    session->loader().setHoldLoadedLines(true);
    EXPECT_EQ(errorOf([&] { session->loadWordBook(); }), QString());
    EXPECT_FALSE(session->restoredAutosaveCopy());
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    EXPECT_EQ(session->loader().heldLineCount(), 100'000);
    session->loader().putHeldLines();
    EXPECT_EQ(lines(), fileLines);
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ini"_qs, u"mimi.ttk"_qs}));
}

// The save fails (a read-only word book file); the recovery file goes to the first of
// the data, cache, temporary and home folders that takes it. When none does, the
// word book is only in the document: nothing is reported as safe, and the save can be
// tried again once a place takes files.
TEST_F(WordBookSessionTest, TheRecoveryFileGoesToTheFirstPlaceThatTakesIt)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    const QByteArray original = "b_x\r\n";
    writeBytes(wordBookPath(), original);
    QFile::setPermissions(wordBookPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString saveError =
        QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(wordBookPath(), systemReason(EACCES));
    for (const auto place : {RecoveryPlaces::Data, RecoveryPlaces::Cache, RecoveryPlaces::Temp, RecoveryPlaces::Home})
        places.block(place);
    EXPECT_EQ(start(), QString());
    type(QStringLiteral("c_し"));

    EXPECT_EQ(finish(), saveError);
    EXPECT_FALSE(session->wordBookSafe());
    EXPECT_EQ(session->recoveryFilePath(), QString());
    EXPECT_EQ(places.allRecoveryFiles(), QStringList());
    EXPECT_EQ(lines(), QStringList({u"b_x"_qs, u"c_し"_qs}));
    EXPECT_EQ(readBytes(wordBookPath()), original);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));

    // Room in the temporary folder: the next try puts the word book there.
    places.unblock(RecoveryPlaces::Temp);
    EXPECT_EQ(finish(), saveError);
    EXPECT_TRUE(session->wordBookSafe());
    EXPECT_EQ(places.allRecoveryFiles(), QStringList({session->recoveryFilePath()}));
    EXPECT_EQ(QFileInfo(session->recoveryFilePath()).absolutePath(), places.folder(RecoveryPlaces::Temp));
    EXPECT_EQ(loadWordBookFile(session->recoveryFilePath()), QStringList({u"b_x"_qs, u"c_し"_qs}));
    EXPECT_EQ(readBytes(wordBookPath()), original);
}

#ifdef Q_OS_UNIX
// A full disk under the word book and every place (a file size limit fails every
// write): the save fails, no recovery file is left anywhere, the document and the last
// autosave copy keep the words; once there is room, the save tried again succeeds.
TEST_F(WordBookSessionTest, OnAFullDiskNothingIsLostAndTheSaveCanBeTriedAgain)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    const QByteArray before = readBytes(wordBookPath());
    EXPECT_EQ(start(), QString());
    type(QStringLiteral("a_y"));
    session->autosave().writeCopy();
    session->autosave().waitForCopy();
    ASSERT_TRUE(QFileInfo::exists(copyPath()));
    type(QStringLiteral("c_z"));

    enum : int { savedAfterRoomWasMade = 0, savedOnAFullDisk = 10, otherMessage = 11, reportedSafe = 12,
                 wordsLost = 13, notSavedWithRoom = 14, wrongFile = 15 };
    const int outcome = childprocess::exitCodeOf([&]() -> int {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        ::getrlimit(RLIMIT_FSIZE, &room);
        const rlimit full{16, room.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        const QString message = finish();
        if (message.isEmpty())
            return savedOnAFullDisk;
        if (message != QStringLiteral("ストリームへの書き込みに失敗しました"))
            return otherMessage;
        if (session->wordBookSafe() || !session->recoveryFilePath().isEmpty() || !places.allRecoveryFiles().isEmpty())
            return reportedSafe;
        if (lines() != QStringList({u"b_x"_qs, u"a_y"_qs, u"c_z"_qs}) || readBytes(wordBookPath()) != before
            || loadWordBookFile(copyPath()) != QStringList({u"b_x"_qs, u"a_y"_qs}))
            return wordsLost;
        ::setrlimit(RLIMIT_FSIZE, &room);
        if (!finish().isEmpty() || !session->wordBookSafe())
            return notSavedWithRoom;
        return loadWordBookFile(wordBookPath()) == QStringList({u"a_y"_qs, u"b_x"_qs, u"c_z"_qs}) && !QFileInfo::exists(copyPath())
            ? savedAfterRoomWasMade : wrongFile;
    });
    EXPECT_EQ(outcome, savedAfterRoomWasMade)
        << "10: saved on a full disk, 11: another message, 12: reported safe or a recovery file left, "
           "13: words lost, 14: not saved with room, 15: wrong word book file, "
        << childprocess::outcomeLegend;
}
#endif

// A run killed after the other machine's version replaced the word book file, before
// it merged it: the copy it left was made from the file as it was before. The next
// start merges the copy and the file three ways, whichever is newer, so that both the
// learner's unsaved lines and the other machine's stay; nothing is set aside.
TEST_F(WordBookSessionTest, ACopyMadeBeforeTheFileWasReplacedIsMergedWithIt)
{
    QStringList before;
    for (int i = 0; i < 200; ++i)
        before.append(QStringLiteral("word%1_語%1").arg(i));
    saveWordBookFile(wordBookPath(), before);
    EXPECT_EQ(start(), QString());
    // The learner's unsaved lines: some added, one removed.
    QStringList typed;
    for (int i = 0; i < 20; ++i) {
        typed.append(QStringLiteral("typed%1_入力%1").arg(i));
        type(typed.last());
    }
    book->removeAndAppendLines({0}, {});
    session->wordBookChanged();
    session->autosave().writeCopy();
    session->autosave().waitForCopy();
    ASSERT_TRUE(QFileInfo::exists(copyPath()));
    // The kill: no save, no merge; the lock goes with the process.
    session.reset();

    // The other machine's version arrives by a rename: a line of its own added, one
    // removed.
    QStringList theirs = before;
    theirs.removeAt(100);
    theirs.append(QStringLiteral("elsewhere_よそ"));
    const QString incoming = folder.filePath(QStringLiteral(".incoming"));
    saveWordBookFile(incoming, theirs);
    ASSERT_TRUE(QFile::remove(wordBookPath()));
    ASSERT_TRUE(QFile::rename(incoming, wordBookPath()));
    makeOlderThanNow(copyPath());

    EXPECT_EQ(start(), QString());
    QStringList expected = theirs.mid(1) + typed;
    EXPECT_EQ(sortedLines(lines()), sortedLines(expected));
    EXPECT_TRUE(session->restoredAutosaveCopy());
    EXPECT_EQ(session->setAsideCopyPath(), QString());
    EXPECT_EQ(recoveryFiles(), QStringList());
    const WordBookSession::RestoredChanges restored = session->restoredChanges();
    EXPECT_EQ(restored.added, 20);
    EXPECT_EQ(restored.removed, 1);
    EXPECT_EQ(restored.addedElsewhere, 1);
    EXPECT_EQ(restored.removedElsewhere, 1);
    EXPECT_EQ(finish(), QString());
    EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(expected));
}

// The copy written while the program runs keeps what the file held: after another
// writer's version was merged in, that version is the copy's base.
TEST_F(WordBookSessionTest, TheCopysBaseIsTheFileAsLastReadOrMerged)
{
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    EXPECT_EQ(start(), QString());
    type(QStringLiteral("a_y"));
    session->autosave().writeCopy();
    session->autosave().waitForCopy();
    EXPECT_EQ(readAutosave(copyPath()).base, QStringList({u"b_x"_qs}));

    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x"), QStringLiteral("c_z")});
    session->fileWatch().mergeChanges(true);
    type(QStringLiteral("d_w"));
    session->autosave().writeCopy();
    session->autosave().waitForCopy();
    const ReadAutosave copy = readAutosave(copyPath());
    EXPECT_EQ(copy.base, QStringList({u"b_x"_qs, u"c_z"_qs}));
    EXPECT_EQ(sortedLines(copy.lines), QStringList({u"a_y"_qs, u"b_x"_qs, u"c_z"_qs, u"d_w"_qs}));
    EXPECT_EQ(finish(), QString());
}

#ifdef Q_OS_UNIX
// A file size limit below the word book's size: neither the file, nor the copy, nor any
// recovery place takes the whole word book. The lines that are in no file (those the
// word book file lacks) go to the first place that takes them, as a word book of their
// own; the word book is still not safe, so a learner's close stays refused.
TEST_F(WordBookSessionTest, WhenTheWholeWordBookFitsNowhereTheLinesInNoFileGoToAFileOfTheirOwn)
{
    RecoveryPlaces places;
    ASSERT_TRUE(places.isValid());
    const QStringList fileLines = numberedWordBook(2'000);
    saveWordBookFile(wordBookPath(), fileLines);
    const QByteArray before = readBytes(wordBookPath());
    ASSERT_GT(before.size(), 16'384);
    EXPECT_EQ(start(), QString());
    const QStringList typed = {u"typed_入力"_qs, u"more_もっと"_qs, u"typed_入力"_qs};
    for (const QString& line : typed)
        type(line);

    enum : int { kept = 0, saved = 10, wholeSomewhere = 11, noFile = 12, wrongLines = 13, reportedSafe = 14,
                 secondFile = 15 };
    const int outcome = childprocess::exitCodeWithFileSizeLimit(4'096, [&]() -> int {
        if (finish().isEmpty())
            return saved;
        if (!session->recoveryFilePath().isEmpty() || readBytes(wordBookPath()) != before)
            return wholeSomewhere;
        const QString unsaved = session->unsavedLinesPath();
        if (unsaved.isEmpty() || !QFileInfo::exists(unsaved))
            return noFile;
        if (QFileInfo(unsaved).absolutePath() != places.folder(RecoveryPlaces::Data)
            || loadWordBookFile(unsaved) != typed || session->unsavedLineCount() != 3)
            return wrongLines;
        if (session->wordBookSafe())
            return reportedSafe;
        // The close tried again makes no second file of the same lines.
        finish();
        return session->unsavedLinesPath() == unsaved && places.allRecoveryFiles().size() == 1 ? kept : secondFile;
    });
    EXPECT_EQ(outcome, kept) << "10: saved, 11: the whole book went somewhere, 12: no file, 13: wrong lines or "
                                "place, 14: reported safe, 15: a second file, "
                             << childprocess::outcomeLegend;
}
#endif

#ifdef Q_OS_UNIX
// A file the user could not read at start, made readable while the program ran: what
// the save replaces is kept, since it never was in the editor.
TEST_F(WordBookSessionTest, AFileThatCouldNotBeLoadedIsKeptBeforeTheSaveReplacesIt)
{
    const QByteArray unread = "b_x\r\n";
    writeBytes(wordBookPath(), unread);
    const QByteArray path = QFile::encodeName(wordBookPath());
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);

    enum : int { kept = 0, loaded = 10, saveFailed = 11, wrongFile = 12, wrongCopy = 13 };
    const int outcome = childprocess::exitCodeAsOrdinaryUser([&]() -> int {
        const QString loadError = start();
        if (!loadError.startsWith(QStringLiteral("ファイル \"%1\". ").arg(wordBookPath()))
            || !loadError.endsWith(QStringLiteral(" は開けません")))
            return loaded;
        ::chmod(path.constData(), 0644);
        type(QStringLiteral("a_y"));
        if (!finish().isEmpty())
            return saveFailed;
        if (loadWordBookFile(wordBookPath()) != QStringList({u"a_y"_qs}))
            return wrongFile;
        return readBytes(wordBookPath() + QStringLiteral(".unreadable")) == unread ? kept : wrongCopy;
    });
    if (outcome == childprocess::noOtherUser)
        GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(outcome, kept) << "10: loaded or other message, 11: save failed, 12: wrong word book file, "
                                "13: wrong copy, "
                             << childprocess::outcomeLegend;
}

TEST_F(WordBookSessionTest, ACopyLeftByARunThatDidNotEndIsTheWordBookAtTheNextStart)
{
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "with a word book file" : "without one");
        QFile::remove(wordBookPath());
        QFile::remove(wordBookPath() + QStringLiteral(".original"));
        if (withFile)
            saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
        const QByteArray before = readBytes(wordBookPath());
        writeAutosave(copyPath(), {QStringLiteral("b_x"), QStringLiteral("apple_りんご")});
        // The run that wrote the copy died holding its lock.
        ASSERT_EQ(childprocess::exitCodeOf([&] {
                      QLockFile lock(copyPath() + QStringLiteral(".lock"));
                      ::_exit(lock.tryLock(0) ? 0 : 1);  // ends without unlocking
                      return 1;
                  }),
                  0);
        ASSERT_TRUE(QFileInfo::exists(copyPath() + QStringLiteral(".lock")));

        newSession();
        QSignalSpy loaded(&session->loader(), &WordBookLoader::linesLoaded);
        EXPECT_FALSE(session->restoredAutosaveCopy());
        EXPECT_EQ(errorOf([&] { session->loadWordBook(); }), QString());
        EXPECT_EQ(session->setAsideCopyPath(), QString());
        EXPECT_TRUE(session->restoredAutosaveCopy());
        EXPECT_EQ(lines(), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));
        EXPECT_EQ(loaded.count(), withFile ? 2 : 1);  // the file's lines, then the copy's
        EXPECT_FALSE(document.isUndoAvailable());
        EXPECT_FALSE(session->autosave().isPending());

        EXPECT_EQ(finish(), QString());
        EXPECT_FALSE(QFileInfo::exists(copyPath()));
        EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"apple_りんご"_qs, u"b_x"_qs}));
        // What the file held before stays beside it.
        if (withFile) {
            EXPECT_EQ(readBytes(wordBookPath() + QStringLiteral(".original")), before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(wordBookPath() + QStringLiteral(".original")));
        }
    }
}

TEST_F(WordBookSessionTest, ACopyLeftIsLoadedInPlaceOfAPipeAndSavedBesideIt)
{
    // A pipe is never read as a word book.
    ASSERT_EQ(::mkfifo(QFile::encodeName(wordBookPath()).constData(), 0600), 0);
    writeAutosave(copyPath(), {QStringLiteral("b_x"), QStringLiteral("apple_りんご")});

    EXPECT_EQ(start(), QStringLiteral("ファイル \"%1\". 通常のファイルではありません は開けません").arg(wordBookPath()));
    EXPECT_EQ(lines(), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));
    EXPECT_EQ(session->setAsideCopyPath(), QString());
    EXPECT_TRUE(session->restoredAutosaveCopy());

    // A pipe is never replaced either: the word book goes to a recovery file.
    EXPECT_EQ(finish(), QStringLiteral("ファイル \"%1\". 通常のファイルではありません を作成できません").arg(wordBookPath()));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(wordBookPath()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(filesBesideTheWordBook(), QStringList({u"mimi.ttk"_qs}));
    EXPECT_EQ(recoveryFiles(), QStringList({session->recoveryFilePath()}));
    EXPECT_EQ(loadWordBookFile(session->recoveryFilePath()), QStringList({u"apple_りんご"_qs, u"b_x"_qs}));
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
}

// Where no thread can be had for the copy (every thread of the pool busy, or none
// could be made), the copy is not lost: it is written once a thread is free, the save
// does not wait for it (the change stays pending, and the next round tries again),
// and a wait for the copy writes it on the waiting thread.
TEST_F(WordBookSessionTest, ACopyThatFindsNoThreadIsWrittenTheNextRound)
{
    saveWordBookFile(wordBookPath(), {QStringLiteral("b_x")});
    EXPECT_EQ(start(), QString());
    type(QStringLiteral("apple_りんご"));
    QTimer* timer = autosaveTimer();
    timer->stop();
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore threadBusy;
    const auto holdTheThread = [&] {
        pool.start([&threadBusy] { threadBusy.acquire(); });
    };
    holdTheThread();
    AutosaveScheduler& autosave = session->autosave();
    autosave.setThreadPool(&pool);

    autosave.writeCopy();
    QTest::qWait(50);
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    // A save begins: it does not wait for a thread, and the change still waits for its copy.
    QElapsedTimer pausing;
    pausing.start();
    autosave.pause();
    EXPECT_LT(pausing.elapsed(), 2'000);
    EXPECT_TRUE(autosave.isPending());
    autosave.resume();
    EXPECT_TRUE(timer->isActive());
    // The copy that no thread began is never written after the save began.
    threadBusy.release();
    pool.waitForDone();
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    // The next round, with a thread free.
    autosave.writeCopy();
    autosave.waitForCopy();
    EXPECT_FALSE(autosave.isPending());
    EXPECT_EQ(loadWordBookFile(copyPath()), QStringList({u"b_x"_qs, u"apple_りんご"_qs}));

    // A wait for a copy that no thread took writes it where it waits.
    type(QStringLiteral("pear_なし"));
    timer->stop();
    holdTheThread();
    autosave.writeCopy();
    autosave.waitForCopy();
    EXPECT_FALSE(autosave.isPending());
    EXPECT_EQ(loadWordBookFile(copyPath()), QStringList({u"b_x"_qs, u"apple_りんご"_qs, u"pear_なし"_qs}));
    threadBusy.release();
    pool.waitForDone();
    autosave.setThreadPool(nullptr);
}
#endif

}  // namespace

namespace {

// Lines held by the load (for a window shown first) go into the document when asked,
// and never miss the save nor the autosave copy when nothing asked for them.
TEST_F(WordBookSessionTest, LinesHeldByTheLoadAreTheWordBookUntilTheyArePut)
{
    enum class Then { Put, Save, Autosave };
    for (const Then then : {Then::Put, Then::Save, Then::Autosave}) {
        SCOPED_TRACE(int(then));
        saveWordBookFile(wordBookPath(), {QStringLiteral("b_x"), QStringLiteral("a_y")});
        newSession();
        QSignalSpy loaded(&session->loader(), &WordBookLoader::linesLoaded);
        session->loader().setHoldLoadedLines(true);
        EXPECT_EQ(errorOf([&] { session->loadWordBook(); }), QString());
        EXPECT_EQ(lines(), QStringList());
        EXPECT_EQ(session->loader().heldLineCount(), 2);
        EXPECT_EQ(loaded.count(), 0);

        switch (then) {
        case Then::Put:
            session->loader().putHeldLines();
            EXPECT_EQ(lines(), QStringList({u"b_x"_qs, u"a_y"_qs}));
            EXPECT_EQ(loaded.count(), 1);
            // Putting them is no change for the autosave copy, and no edit to undo.
            EXPECT_FALSE(session->autosave().isPending());
            EXPECT_FALSE(document.isUndoAvailable());
            break;
        case Then::Save:
            // Saved as they are, without waiting for the document to take them.
            EXPECT_EQ(finish(), QString());
            EXPECT_EQ(loadWordBookFile(wordBookPath()), QStringList({u"a_y"_qs, u"b_x"_qs}));
            EXPECT_EQ(lines(), QStringList());
            session->loader().putHeldLines();
            break;
        case Then::Autosave:
            session->wordBookChanged();
            session->autosave().writeCopy();
            session->autosave().waitForCopy();
            EXPECT_EQ(loadWordBookFile(copyPath()), QStringList({u"b_x"_qs, u"a_y"_qs}));
            break;
        }
        EXPECT_EQ(session->loader().heldLineCount(), 0);
        EXPECT_EQ(lines(), QStringList({u"b_x"_qs, u"a_y"_qs}));
        EXPECT_EQ(finish(), QString());
    }
}

// A large word book goes into the document piece by piece from the event loop; what
// needs all of it (putting the rest at once, the save) has all of it; no piece is an
// edit, and none comes twice. A save while the pieces come writes the whole book and
// lets them go on coming; one after an edit of the document keeps the edit.
TEST_F(WordBookSessionTest, HeldLinesGoInPieceByPieceAndAllAreThereWhenNeeded)
{
    const QStringList fileLines = numberedWordBook(50'001);
    enum class Then { Loop, PutAtOnce, Save, EditThenSave };
    for (const Then then : {Then::Loop, Then::PutAtOnce, Then::Save, Then::EditThenSave}) {
        SCOPED_TRACE(int(then));
        saveWordBookFile(wordBookPath(), fileLines);
        newSession();
        QSignalSpy loaded(&session->loader(), &WordBookLoader::linesLoaded);
        QSignalSpy allPut(&session->loader(), &WordBookLoader::heldLinesPut);
        session->loader().setHoldLoadedLines(true);
        EXPECT_EQ(errorOf([&] { session->loadWordBook(); }), QString());
        session->loader().putHeldLinesInPieces();
        EXPECT_EQ(lines(), fileLines.first(20'000));
        EXPECT_TRUE(session->loader().holdsLines());
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(allPut.count(), 0);

        // The pieces come in from the loop; on a loaded machine that takes longer than
        // the default wait, which ends as soon as they are in.
        switch (then) {
        case Then::Loop:
            ASSERT_TRUE(QTest::qWaitFor([&] { return !session->loader().holdsLines(); }, 30'000));
            break;
        case Then::PutAtOnce:
            QCoreApplication::processEvents();
            session->loader().putHeldLines();
            break;
        case Then::Save:
            EXPECT_EQ(finish(), QString());
            EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(fileLines));
            EXPECT_EQ(lines(), fileLines.first(20'000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !session->loader().holdsLines(); }, 30'000));
            break;
        case Then::EditThenSave: {
            QTextCursor end(&document);
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("zz_新\n"));
            document.clearUndoRedoStacks();
            EXPECT_EQ(finish(), QString());
            const QStringList edited = fileLines.first(20'000) + QStringList{QStringLiteral("zz_新")} + fileLines.sliced(20'000);
            EXPECT_EQ(lines(), edited);
            EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(edited));
            EXPECT_EQ(finish(), QString());
            continue;
        }
        }
        EXPECT_FALSE(session->loader().holdsLines());
        EXPECT_EQ(allPut.count(), 1);
        EXPECT_EQ(lines(), fileLines);
        EXPECT_FALSE(session->autosave().isPending());
        EXPECT_FALSE(document.isUndoAvailable());
        QCoreApplication::processEvents();  // a piece still due in the loop adds nothing
        EXPECT_EQ(lines(), fileLines);
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(finish(), QString());
    }
}

// A large word book file is read on a thread of its own while its first lines are
// held: whatever comes first (the pieces going in, all put at once, a save right after
// the start), every line is there once, and what depends on the whole file (a copy of
// another writer's file) is done once it is read.
TEST_F(WordBookSessionTest, ALargeFileReadInTheBackgroundLosesNothingWhateverComesFirst)
{
    const QStringList fileLines = numberedWordBook(100'000);
    const QByteArray foreign = otherWritersRtf(fileLines);
    ASSERT_GT(foreign.size(), 1 << 20);
    enum class Then { Pieces, PutAtOnce, SaveAtOnce };
    for (const Then then : {Then::Pieces, Then::PutAtOnce, Then::SaveAtOnce}) {
        SCOPED_TRACE(int(then));
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        writeBytes(wordBookPath(), foreign);
        newSession();
        QSignalSpy completed(session.get(), &WordBookSession::loadCompleted);
        session->loader().setHoldLoadedLines(true);
        EXPECT_EQ(errorOf([&] { session->loadWordBook(); }), QString());
        EXPECT_GE(session->loader().heldLineCount(), 20'000);
        EXPECT_TRUE(session->loader().holdsLines());

        switch (then) {
        case Then::Pieces:
            session->loader().putHeldLinesInPieces();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !session->loader().holdsLines(); }, 20'000));
            EXPECT_EQ(lines(), fileLines);
            break;
        case Then::PutAtOnce:
            session->loader().putHeldLines();
            EXPECT_EQ(lines(), fileLines);
            break;
        case Then::SaveAtOnce:
            EXPECT_EQ(finish(), QString());
            EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(fileLines));
            break;
        }
        EXPECT_FALSE(session->loader().isReading());
        EXPECT_EQ(completed.count(), 1);
        EXPECT_FALSE(session->loader().loadFailure());
        EXPECT_FALSE(document.isUndoAvailable());
        const QString original = wordBookPath() + QStringLiteral(".original");
        EXPECT_EQ(session->keptOriginalPath(), original);
        EXPECT_TRUE(readBytes(original) == foreign);
        EXPECT_EQ(finish(), QString());
        EXPECT_EQ(loadWordBookFile(wordBookPath()), sortedLines(fileLines));
    }
}

} // namespace
