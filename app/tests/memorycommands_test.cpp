// mimi --memory and mimi --fit: the table of the word book's items and the fit, in
// the core and run as the program itself. The table's numbers were worked from the
// memory model's formulas by study/tests/memory_expected.py (run once).
#include "app/memorycommands.h"
#include "formats/cp932.h"
#include "record/recordline.h"
#include "study/memoryparameters.h"
#include "study/reviewsettings.h"
#include "testsupport/filebytes.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

namespace {

QDateTime at(const char* time)
{
    // The offset written in the string is kept in the result, so the date stays the one at the
    // place where the answer was given.
    return QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate);
}

// An overruled answer is stored as right whatever the right argument says, so the two flags cannot
// contradict each other.
RecordedAnswer answer(const char* time, AnswerDirection direction, const char* english, const char* japanese,
                      bool right, bool overruled = false)
{
    return {at(time), direction, QString::fromUtf8(english), QString::fromUtf8(japanese), QStringLiteral("x"),
            right || overruled, overruled};
}

void writeRecord(const QString& path, const std::vector<RecordedAnswer>& answers)
{
    // The header line comes first, then one line per answer in the order given; nothing is sorted.
    QByteArray bytes = QByteArray(recordHeader) + '\n';
    for (const RecordedAnswer& a : answers)
        bytes += recordLine(a) + '\n';
    writeBytes(path, bytes);
}

constexpr auto EJ = AnswerDirection::EnglishToJapanese;
constexpr auto JE = AnswerDirection::JapaneseToEnglish;

// The cases behind the expected tables. JE of go is missed and then answered four minutes later,
// which leaves it a much lower stability than EJ. The overruled apple follows a wrong answer to
// the same question and replaces it: apple gets the same 2.3065 as a word answered right the first
// time.
const std::vector<RecordedAnswer> someAnswers = {
    answer("2026-05-01T21:00:00+09:00", EJ, "go", "行く", true),
    answer("2026-05-01T21:01:00+09:00", JE, "go", "行く", false),
    answer("2026-05-01T21:05:00+09:00", JE, "go", "行く", true),
    answer("2026-05-09T20:00:00+09:00", EJ, "apple", "りんご", false),
    answer("2026-05-09T20:00:05+09:00", EJ, "apple", "りんご", false, true),  // overruled
    answer("2026-05-08T22:00:00-07:00", EJ, "cat\tkitten", "猫", true),       // asked in California
    answer("2026-05-02T08:00:00+09:00", EJ, "gone", "去った", true),           // no longer in the book
};

TEST(MemoryTable, ListsTheBooksAskedItemsMostOverdueFirst)
{
    QTemporaryDir folder;
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    writeRecord(recordPath, someAnswers);
    LearningRecord record(recordPath);
    // Six lines give four rows: the repeated go counts once but is listed for both directions, the
    // word never asked is left out, and so is the line without an underscore. The tab inside the
    // cat entry must come out escaped, since tabs separate the columns.
    const QStringList book = {u"apple_りんご"_qs, u"cat\tkitten_猫"_qs, u"go_行く"_qs, u"go_行く"_qs,
                              u"never_asked"_qs, u"no entry"_qs};
    const QDateTime now = at("2026-05-10T12:00:00+09:00");
    // Time passes in whole calendar days, each answer dated in its own offset. Apple, answered on
    // 9 May, is one day old (recall 0.9468). Cat was answered late on 8 May in California, already
    // 9 May in Japan, and counts as two days old (0.9095). A stability of 2.3065 gives an interval
    // of two days at the default retention, so they fall due on 11 and 10 May. Rows are ordered by
    // due day.
    const QByteArray table = memoryTable(book, record, ReviewSettings{}, now.toSecsSinceEpoch(), now.offsetFromUtc());
    EXPECT_EQ(table, QByteArray("english\tjapanese\tdirection\tstability\tdifficulty\trecall\tdue\n"
                                "go\t行く\tJE\t0.2467\t6.4021\t0.5736\t2026-05-02\n"
                                "go\t行く\tEJ\t2.3065\t2.1181\t0.7845\t2026-05-03\n"
                                "cat\\tkitten\t猫\tEJ\t2.3065\t2.1181\t0.9095\t2026-05-10\n"
                                "apple\tりんご\tEJ\t2.3065\t2.1181\t0.9468\t2026-05-11\n"));

    // A retention of 0.80 puts every due day further off: 2.3065 days' stability
    // reaches 0.80 after 7.65 days, 0.2467 after 0.75 (at least one day).
    ReviewSettings lenient;
    lenient.retention = 0.8;
    const QByteArray later = memoryTable(book, record, lenient, now.toSecsSinceEpoch(), now.offsetFromUtc());
    // Still due the next day, as 0.75 days is raised to the minimum of one. Recall is unchanged
    // because retention only moves the due day.
    EXPECT_TRUE(later.contains("go\t行く\tJE\t0.2467\t6.4021\t0.5736\t2026-05-02\n"));
    EXPECT_TRUE(later.contains("go\t行く\tEJ\t2.3065\t2.1181\t0.7845\t2026-05-09\n"));
    // 7.65 days are rounded to eight, from 9 May to 17 May.
    EXPECT_TRUE(later.endsWith("apple\tりんご\tEJ\t2.3065\t2.1181\t0.9468\t2026-05-17\n"));
}

TEST(MemoryTable, AnEmptyRecordOrBookGivesTheHeaderOnly)
{
    QTemporaryDir folder;
    // A record file that does not exist is read as one without answers, not as an error.
    LearningRecord missing(folder.filePath(QStringLiteral("none.record")));
    const QByteArray header = "english\tjapanese\tdirection\tstability\tdifficulty\trecall\tdue\n";
    EXPECT_EQ(memoryTable({u"go_行く"_qs}, missing, ReviewSettings{}, 1'780'000'000, 0), header);
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    writeRecord(recordPath, someAnswers);
    LearningRecord record(recordPath);
    // Answers alone produce no rows; the word must also be in the book.
    EXPECT_EQ(memoryTable({}, record, ReviewSettings{}, 1'780'000'000, 0), header);
}

// The program itself, from a copy beside its word book, settings and record.
struct ProgramRun
{
    // Stays -1 when the program did not finish in time or crashed, so a test comparing with 0
    // fails in both cases.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProgramRun runProgram(const QString& folder, const QStringList& arguments)
{
    const QString program = folder + QStringLiteral("/mimi");
    // Copied only once per folder, so a second run in the same test uses the same program and the
    // files beside it.
    if (!QFile::exists(program))
        QFile::copy(QStringLiteral(MIMI_EXECUTABLE), program);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: the commands must not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Also drops a platform plugin chosen for the test run, which would otherwise be inherited and
    // could hide a need for a display.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // After a minute the run is given up; the QProcess destructor then kills the program.
    if (!process.waitForFinished(60'000))
        return run;
    // The exit code means nothing after a crash, so it is replaced by -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

TEST(MemoryCommands, MemoryPrintsTheTableOfTheWordBookBesideTheProgram)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), Cp932::encode(u"apple_りんご\ngo_行く\n"_qs));
    writeRecord(folder.filePath(QStringLiteral("mimi.record")), someAnswers);
    // A retention other than the default, so that the due days below show whether the settings
    // file was read.
    writeBytes(folder.filePath(QStringLiteral("mimi.ini")), "[Review]\r\nRetention=0.8\r\n");
    const ProgramRun run = runProgram(folder.path(), {u"--memory"_qs});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_EQ(lines.size(), 5);  // header, three items, the empty end
    EXPECT_EQ(lines[0], "english\tjapanese\tdirection\tstability\tdifficulty\trecall\tdue");
    // The recall column is left unchecked: the program uses the real clock, so it changes from day
    // to day. Stability, difficulty and due day depend only on the record and the settings.
    EXPECT_TRUE(lines[1].startsWith("go\t行く\tJE\t0.2467\t6.4021\t"));
    EXPECT_TRUE(lines[1].endsWith("\t2026-05-02"));
    EXPECT_TRUE(lines[2].startsWith("go\t行く\tEJ\t2.3065\t2.1181\t"));
    EXPECT_TRUE(lines[2].endsWith("\t2026-05-09"));  // the retention of the settings file
    EXPECT_TRUE(lines[3].startsWith("apple\tりんご\tEJ\t2.3065\t2.1181\t"));
    EXPECT_TRUE(lines[3].endsWith("\t2026-05-17"));
    // Another word book, named: its own record.
    const QString other = folder.filePath(QStringLiteral("other.ttk"));
    writeBytes(other, Cp932::encode(u"go_行く\n"_qs));
    // The go entry has answers in mimi.record, but other.ttk has no record beside it, so only the
    // header may come out.
    const ProgramRun none = runProgram(folder.path(), {u"--memory"_qs, other});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "english\tjapanese\tdirection\tstability\tdifficulty\trecall\tdue\n");
}

TEST(MemoryCommands, FitWritesTheParametersOrKeepsTheDefaults)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), Cp932::encode(u"go_行く\n"_qs));
    const QString settingsPath = folder.filePath(QStringLiteral("mimi.ini"));
    writeBytes(settingsPath, "[Form]\r\nTop=5\r\n");
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    writeRecord(recordPath, someAnswers);

    // Seven answers are too few to fit: the program says that the defaults stay, ends normally and
    // leaves the settings file as it was, byte for byte.
    const ProgramRun few = runProgram(folder.path(), {u"--fit"_qs});
    EXPECT_EQ(few.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(few.out).contains(u"既定のまま"_qs)) << few.out.toStdString();
    EXPECT_EQ(readBytes(settingsPath), "[Form]\r\nTop=5\r\n");

    // 200 words asked every few days for a season, in both directions.
    std::vector<RecordedAnswer> answers;
    // A fixed seed, and the generator's sequence is set by the C++ standard, so the same answers
    // are made in every run.
    std::mt19937 random(5);
    const QDateTime start = at("2026-01-05T20:00:00+09:00");
    for (int word = 0; word < 200; ++word) {
        const QString english = QStringLiteral("word%1").arg(word);
        for (int n = 0; n < 6; ++n) {
            // The six rounds fall 0, 3, 8, 15, 24 and 35 days after a word's first day, so the
            // gaps widen from 3 to 11 days. First days are spread over 20 days, and the seconds
            // keep words of the same day apart.
            const QDateTime time = start.addDays(word % 20 + n * (2 + n)).addSecs(word * 7);
            for (const AnswerDirection direction : {EJ, JE}) {
                // About seven in ten are right, giving the fit both outcomes to learn from; 200
                // words, six rounds and two directions make 2400 answers.
                const bool right = random() % 10 < 7;
                answers.push_back({time, direction, english, u"語"_qs, u"x"_qs, right, false});
            }
        }
    }
    // None of these words is in the word book, which holds only go: the fit works from the record,
    // not from the book.
    writeRecord(recordPath, answers);
    const ProgramRun fit = runProgram(folder.path(), {u"--fit"_qs});
    ASSERT_EQ(fit.exitCode, 0) << fit.err.toStdString();
    // Progress goes to the error stream, which keeps standard output for the result.
    EXPECT_TRUE(QString::fromUtf8(fit.err).contains(u"100%"_qs));
    const QString said = QString::fromUtf8(fit.out);
    EXPECT_TRUE(said.contains(u"対数損失: "_qs)) << said.toStdString();
    EXPECT_TRUE(said.contains(u" → "_qs));
    const QByteArray settings = readBytes(settingsPath);
    // The fit adds its section after the settings already there and leaves those untouched.
    EXPECT_TRUE(settings.startsWith("[Form]\r\nTop=5\r\n[Review]\r\nParameters=")) << settings.toStdString();
    // Read back with the reader the program's own settings use, so this also checks that the
    // written form can be parsed.
    const ReviewSettings read = readReviewSettings(settingsPath);
    EXPECT_TRUE(read.fitted);
    EXPECT_NE(read.parameters, defaultMemoryParameters());
}

}
