// The program itself, started from a copy beside its own files and ended by the
// session's SIGTERM.
#include "formats/cp932.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/filebytes.h"

#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Copies the program into folder as folder/mimi, where it keeps its files beside it;
// returns the copy's path, or an empty one when the copy failed.
QString copyProgramInto(const QString& folder)
{
    const QString program = folder + QStringLiteral("/mimi");
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(MIMI_EXECUTABLE), program))
        return {};
    return program;
}

// Whether the process's signal mask of the given kind ("SigCgt:" caught, "SigIgn:"
// ignored) holds the signal (Linux: /proc).
bool signalMaskHolds(qint64 pid, const QByteArray& kind, int signalNumber)
{
    const QByteArray status = readBytes(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(kind))
            return (line.mid(kind.size()).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

bool catchesSigterm(qint64 pid)
{
    return signalMaskHolds(pid, "SigCgt:", SIGTERM);
}

TEST(Program, SigtermRunsTheNormalShutDown)
{
    struct Case { const char* name; QString wordBook; QStringList saved; };
    const Case cases[] = {
        {"first run", {}, {}},
        {"plain text word book", u"b_x\nGo_行く\na_y\n"_qs, {u"Go_行く"_qs, u"a_y"_qs, u"b_x"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = copyProgramInto(folder.path());
        ASSERT_FALSE(program.isEmpty());
        const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
        if (!c.wordBook.isNull()) {
            ASSERT_NO_FATAL_FAILURE(writeBytes(wordBookPath, Cp932::encode(c.wordBook)));
        }

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted());
        QDeadlineTimer deadline(20000);
        while (!catchesSigterm(process.processId()) && !deadline.hasExpired())
            QTest::qWait(10);
        ASSERT_TRUE(catchesSigterm(process.processId()));
        // A file size limit fails the save's write instead of killing the program.
        EXPECT_TRUE(signalMaskHolds(process.processId(), "SigIgn:", SIGXFSZ));
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);

        EXPECT_TRUE(readBytes(wordBookPath).startsWith("{\\rtf"));
        EXPECT_EQ(loadWordBookFile(wordBookPath), c.saved);
        // The main window's frame centred: the same platform draws the same frame here.
        QWidget probe;
        probe.winId();
        const QPoint centred = centredPosition(QGuiApplication::primaryScreen()->geometry().size(),
                                               QSize(528, 382).grownBy(probe.windowHandle()->frameMargins()));
        EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("mimi.ini"))),
                  QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\n[M1]\r\nMR=255\r\nMG=255\r\nMB=255\r\n")
                      .arg(centred.y()).arg(centred.x()).toUtf8());
    }
}

// One run per word book: a second start on the word book of a running program brings
// that program to the front and ends with 0, opening no editor of its own (so it saves
// nothing); the first runs on and saves at its end.
TEST(Program, ASecondStartOnTheSameWordBookEndsAndTheFirstRunsOn)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(runtime.isValid());
    const QString program = folder.filePath(QStringLiteral("mimi"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIMI_EXECUTABLE), program));
    const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
    const QByteArray plainText = "b_x\na_y\n";
    {
        QFile file(wordBookPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plainText);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first run is up once it listens for later runs.
    QDeadlineTimer deadline(20000);
    const auto listening = [&runtime] {
        return !QDir(runtime.path()).entryList({QStringLiteral("mimi-*.socket")}, QDir::System).isEmpty();
    };
    while (!(listening() && catchesSigterm(first.processId())) && !deadline.hasExpired())
        QTest::qWait(10);
    ASSERT_TRUE(listening());

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(readBytes(wordBookPath), plainText);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(loadWordBookFile(wordBookPath), QStringList({u"a_y"_qs, u"b_x"_qs}));
    // The run's claim goes with it.
    EXPECT_FALSE(listening());
}
}

namespace {
struct Finished
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a copy of the program in folder with the given arguments, the user's folders
// in folder too, and waits for its end.
Finished runProgram(const QTemporaryDir& folder, const QStringList& arguments)
{
    const QString program = copyProgramInto(folder.path());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished run;
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST(Program, HelpAndVersionAnswerOnStandardOutputAndOpenNothing)
{
    struct Case { const char* option; QByteArray start; };
    const Case cases[] = {
        {"--version", "mimi 1.1\n"},
        {"--help", "使い方: mimi [オプション] [単語帳]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const Finished run = runProgram(folder, {QString::fromLatin1(c.option)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(c.start)) << run.out.toStdString();
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_EQ(entriesOf(folder.path()), QStringList{u"mimi"_qs});
    }
}

TEST(Program, UnknownOptionIsRefusedOnStandardErrorWithExitCodeTwoOpeningNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Finished run = runProgram(folder, {QStringLiteral("--bogus"), QStringLiteral("words")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, QByteArray());
    EXPECT_EQ(QString::fromUtf8(run.err),
              QStringLiteral("mimi: オプション --bogus はありません。\n使い方は mimi --help で表示されます。\n"));
    // No word book, settings, data or autosave copy: the program never started.
    EXPECT_EQ(entriesOf(folder.path()), QStringList{u"mimi"_qs});
}
}

namespace {
// Starts program with arguments and exactly the given environment in a child process,
// as the user nobody when asOrdinaryUser and the test runs as root; gives its id, or
// -1. (Not QProcess: it cannot change the user.)
pid_t startProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                   bool asOrdinaryUser)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    const qsizetype argumentCount = qsizetype(storage.size());
    for (const QString& variable : environment.toStringList())
        storage.push_back(variable.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (qsizetype i = 0; i < qsizetype(storage.size()); ++i)
        (i < argumentCount ? argv : envp).push_back(storage[size_t(i)].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const bool changeUser = asOrdinaryUser && ::geteuid() == 0;
    const pid_t child = ::fork();
    if (child == 0) {
        if (changeUser && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

// Waits until the program is ready for the session's end, sends SIGTERM and gives its
// exit code (-1 when it was not started or did not exit normally in time).
int endBySigterm(pid_t pid)
{
    // Never a signal to a process group or to every process.
    if (pid <= 0)
        return -1;
    QDeadlineTimer deadline(20000);
    while (!catchesSigterm(pid) && !deadline.hasExpired())
        QTest::qWait(10);
    ::kill(pid, SIGTERM);
    int status = 0;
    QDeadlineTimer end(20000);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (end.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        QTest::qWait(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return environment;
}

const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther;
const QFile::Permissions openToAll = readAndEnter | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

// A folder only its owner may write, holding a home open to all and a folder (still
// writable) with a copy of the program in it.
struct ProgramWithAHome
{
    QTemporaryDir folder;
    QString programFolder;
    QString home;
    QString program;

    testing::AssertionResult make(const QString& programFolderName)
    {
        if (!folder.isValid() || !QFile::setPermissions(folder.path(), readAndEnter | QFile::WriteOwner))
            return testing::AssertionFailure() << "no private temporary folder";
        programFolder = folder.filePath(programFolderName);
        home = folder.filePath(QStringLiteral("home"));
        if (!QDir().mkdir(programFolder) || !QDir().mkdir(home) || !QFile::setPermissions(home, openToAll))
            return testing::AssertionFailure() << "cannot make " << programFolder.toStdString() << " and the home";
        program = copyProgramInto(programFolder);
        if (program.isEmpty())
            return testing::AssertionFailure() << "cannot copy the program into " << programFolder.toStdString();
        return testing::AssertionSuccess();
    }
};

// The program in a folder its user cannot write (root's folder, run by another user;
// or a read-only folder): the word book and the settings live in the user's folders,
// made at the first run, and a close saves there, with no recovery file.
TEST(Program, InAFolderTheUserCannotWriteKeepsTheFilesInTheUserFolders)
{
    ProgramWithAHome place;
    ASSERT_TRUE(place.make(QStringLiteral("program")));
    const QString& programFolder = place.programFolder;
    const QString& home = place.home;
    const QString& program = place.program;
    ASSERT_TRUE(QFile::setPermissions(program, readAndEnter));
    ASSERT_TRUE(QFile::setPermissions(programFolder, readAndEnter));
    const QString dataFolder = home + QStringLiteral("/data/mimi");
    const QString wordBook = dataFolder + QStringLiteral("/mimi.ttk");
    const QString settings = home + QStringLiteral("/config/mimi/mimi.ini");

    // The first run makes the folders and saves an empty word book and the settings.
    EXPECT_EQ(endBySigterm(startProgram(program, {}, programEnvironment(home), true)), 0);
    EXPECT_TRUE(readBytes(wordBook).startsWith("{\\rtf"));
    EXPECT_EQ(loadWordBookFile(wordBook), QStringList());
    EXPECT_TRUE(readBytes(settings).startsWith("[Form]\r\nTop="));

    // The next run loads what is there and saves it sorted.
    writeBytes(wordBook, Cp932::encode(u"b_x\na_y\n"));
    EXPECT_EQ(endBySigterm(startProgram(program, {}, programEnvironment(home), true)), 0);
    EXPECT_EQ(loadWordBookFile(wordBook), (QStringList{u"a_y"_qs, u"b_x"_qs}));
    EXPECT_TRUE(readBytes(wordBook).startsWith("{\\rtf"));

    // Nothing beside the program; no recovery file and no copy left, only the plain
    // text file kept as it was before the first save replaced it.
    QFile::setPermissions(programFolder, openToAll);
    EXPECT_EQ(entriesOf(programFolder), QStringList{u"mimi"_qs});
    // The day's first save over a file kept it in the backups folder.
    EXPECT_EQ(entriesOf(dataFolder), (QStringList{u"backups"_qs, u"mimi.ttk"_qs, u"mimi.ttk.original"_qs}));
    EXPECT_EQ(entriesOf(dataFolder + QStringLiteral("/backups")),
              QStringList{QStringLiteral("mimi-%1.ttk").arg(QDate::currentDate().toString(Qt::ISODate))});
}

// `mimi PATH` loads and saves the word book at PATH (".ttk" added to a name without
// extension; a missing one is made at the close); the settings stay beside the program.
TEST(Program, WordBookNamedOnTheCommandLineIsLoadedAndSavedThere)
{
    struct Case { const char* name; const char* argument; const char* file; QString before; QStringList saved; };
    const Case cases[] = {
        {"existing, extension added", "words", "words.ttk", u"b_x\na_y\n"_qs, {u"a_y"_qs, u"b_x"_qs}},
        {"own extension kept", "words.txt", "words.txt", u"b_x\na_y\n"_qs, {u"a_y"_qs, u"b_x"_qs}},
        {"missing", "new.ttk", "new.ttk", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = copyProgramInto(folder.path());
        ASSERT_FALSE(program.isEmpty());
        const QString books = folder.filePath(QStringLiteral("books"));
        ASSERT_TRUE(QDir().mkdir(books));
        const QString path = books + QLatin1Char('/') + QString::fromLatin1(c.file);
        if (!c.before.isNull())
            writeBytes(path, Cp932::encode(c.before));

        const QString argument = books + QLatin1Char('/') + QString::fromLatin1(c.argument);
        EXPECT_EQ(endBySigterm(startProgram(program, {argument}, programEnvironment(folder.filePath(u"home"_qs)), false)),
                  0);
        EXPECT_TRUE(readBytes(path).startsWith("{\\rtf"));
        EXPECT_EQ(loadWordBookFile(path), c.saved);
        // A plain text word book is kept as it was before the first save.
        QStringList inBooks{QString::fromLatin1(c.file)};
        if (!c.before.isNull()) {
            inBooks << QString::fromLatin1(c.file) + QStringLiteral(".original");
            // And the day's first save over it kept it in the backups folder.
            inBooks.prepend(QStringLiteral("backups"));
        }
        EXPECT_EQ(entriesOf(books), inBooks);
        // The settings are the usual ones; no word book beside the program.
        EXPECT_EQ(entriesOf(folder.path()), (QStringList{u"books"_qs, u"home"_qs, u"mimi"_qs, u"mimi.ini"_qs}));
    }
}
}

namespace {

// Writes lines as the other machine's sync tool brings them: a new file renamed over
// the word book.
void replaceByRename(const QString& path, const QStringList& lines)
{
    const QString incoming = QFileInfo(path).absoluteDir().filePath(QStringLiteral(".syncing.tmp"));
    saveWordBookFile(incoming, lines);
    ASSERT_EQ(::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()), 0);
}

// The word book file replaced while the program runs (the learner's other machine's
// version arriving), and the session's end at once: the save merges before it writes,
// so the file holds the other machine's new line and not the line it removed.
TEST(Program, AWordBookReplacedWhileTheProgramRunsIsMergedByTheSaveAtTheEnd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = copyProgramInto(folder.path());
    ASSERT_FALSE(program.isEmpty());
    const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(wordBookPath, {u"a_x"_qs, u"b_y"_qs, u"c_z"_qs});
    const QString home = folder.filePath(QStringLiteral("home"));
    const pid_t pid = startProgram(program, {}, programEnvironment(home), false);
    ASSERT_GT(pid, 0);
    // The program has read the word book once it has claimed its autosave copy.
    QDeadlineTimer deadline(20000);
    const auto claimed = [&home] {
        QDirIterator locks(home, {QStringLiteral("autosave-*.ttk.lock")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        return locks.hasNext();
    };
    while (!deadline.hasExpired() && !claimed())
        QTest::qWait(10);
    ASSERT_TRUE(claimed());
    replaceByRename(wordBookPath, {u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs});
    EXPECT_EQ(endBySigterm(pid), 0);
    EXPECT_EQ(loadWordBookFile(wordBookPath), QStringList({u"a_x"_qs, u"c_z"_qs, u"new_よそ"_qs}));
    // The file's content before the day's first save is kept in the backups.
    const QString backups = folder.filePath(QStringLiteral("backups"));
    EXPECT_EQ(entriesOf(backups),
              QStringList{QStringLiteral("mimi-%1.ttk").arg(QDate::currentDate().toString(Qt::ISODate))});
}

} // namespace

namespace {

// The session's end as soon as the program can take it, before its window exists:
// the program ends with 0 through the normal shut-down, and the word book it read is
// saved with the same lines.
TEST(Program, AnEndRequestedDuringTheStartEndsItCleanly)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = copyProgramInto(folder.path());
        ASSERT_FALSE(program.isEmpty());
        const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
        const QStringList lines = {u"a_x"_qs, u"b_y"_qs, u"c_z"_qs};
        saveWordBookFile(wordBookPath, lines);
        const pid_t pid = startProgram(program, {}, programEnvironment(folder.filePath(QStringLiteral("home"))), false);
        ASSERT_GT(pid, 0);
        // The handler is the program's first step: the signal comes while it starts.
        QDeadlineTimer deadline(20000);
        while (!signalMaskHolds(pid, "SigCgt:", signalNumber) && !deadline.hasExpired())
            QTest::qSleep(1);
        ::kill(pid, signalNumber);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(loadWordBookFile(wordBookPath), lines);
        EXPECT_TRUE(readBytes(folder.filePath(QStringLiteral("mimi.ini"))).startsWith("[Form]\r\nTop="));
    }
}

// What a run killed in the middle of a save left beside the word book and the settings
// is removed at the next start; a temporary file beside the settings that another live
// run may be writing (changed just now) stays, and so do the learner's own files.
TEST(Program, LeftoversOfAKilledWriteAreRemovedAtTheNextStart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = copyProgramInto(folder.path());
    ASSERT_FALSE(program.isEmpty());
    const QString killedBook = folder.filePath(QStringLiteral("mimi.ttk.qWeRtY"));
    const QString killedSettings = folder.filePath(QStringLiteral("mimi.ini.aSdFgH"));
    const QString liveSettings = folder.filePath(QStringLiteral("mimi.ini.ZxCvBn"));
    const QString own = folder.filePath(QStringLiteral("mimi.ttk.backup"));
    for (const QString& path : {killedBook, killedSettings, liveSettings, own})
        writeBytes(path, "{\\rtf1 half");
    for (const QString& path : {killedSettings, own})
        ASSERT_NO_FATAL_FAILURE(setModifiedSecondsAgo(path, 3600));
    EXPECT_EQ(endBySigterm(startProgram(program, {}, programEnvironment(folder.filePath(QStringLiteral("home"))), false)),
              0);
    EXPECT_FALSE(QFileInfo::exists(killedBook));
    EXPECT_FALSE(QFileInfo::exists(killedSettings));
    EXPECT_TRUE(QFileInfo::exists(liveSettings));
    EXPECT_TRUE(QFileInfo::exists(own));
}

} // namespace

namespace {

// A portable copy whose folder became read-only, with its word book beside it: the
// program loads that word book and saves it into the user's data folder, leaving the
// one beside the program as it was.
TEST(Program, APortableCopyInAReadOnlyFolderBringsItsWordBookAlong)
{
    ProgramWithAHome place;
    ASSERT_TRUE(place.make(QStringLiteral("portable")));
    const QString& programFolder = place.programFolder;
    const QString& home = place.home;
    const QString& program = place.program;
    const QString beside = programFolder + QStringLiteral("/mimi.ttk");
    saveWordBookFile(beside, {u"b_x"_qs, u"a_y"_qs});
    const QByteArray besideBytes = readBytes(beside);
    ASSERT_TRUE(QFile::setPermissions(program, readAndEnter));
    ASSERT_TRUE(QFile::setPermissions(beside, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(programFolder, readAndEnter));

    EXPECT_EQ(endBySigterm(startProgram(program, {}, programEnvironment(home), true)), 0);
    const QString wordBook = home + QStringLiteral("/data/mimi/mimi.ttk");
    EXPECT_EQ(loadWordBookFile(wordBook), QStringList({u"a_y"_qs, u"b_x"_qs}));
    EXPECT_EQ(readBytes(beside), besideBytes);
    QFile::setPermissions(programFolder, openToAll);
}

} // namespace
