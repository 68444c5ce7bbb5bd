/*
 * Checks the learning record from single lines up to what is worked out from it. The lower tests
 * cover the Leitner boxes, the parsing of times and lines, and the file itself when it is damaged,
 * missing, unwritable or shared by two records. The later ones build records or answer lists and
 * check the figures, the split into tests, the weighted draw, the record's path and the states
 * kept for a word book. Tests that touch the disk use a temporary folder of their own, so they
 * share no files and can run in any order.
 */
#include "record/learningrecord.h"
#include "record/recordfigures.h"
#include "record/weighteddraw.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {
const QDateTime start = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

// The typed text is the Japanese half for a right answer and "x" for a wrong one, whatever the
// direction. With the default of 0 seconds, answers share one time, so tests that depend on order
// pass a rising offset.
RecordedAnswer answerOf(const QString& english, const QString& japanese, bool right, qint64 secondsAfterStart = 0,
                        AnswerDirection direction = AnswerDirection::EnglishToJapanese)
{
    return {start.addSecs(secondsAfterStart), direction, english, japanese, right ? japanese : QStringLiteral("x"), right};
}

// Builds the bytes of a line by hand, line end included, so that tests can write outcomes
// recordLine would not produce. The typed field is "x" even for "right": the outcome field alone
// decides. Nothing is escaped here, so the halves must hold no TAB, line end or backslash.
QByteArray answerLine(const char* english, const char* japanese, const char* outcome, const char* time = "2026-05-01T10:00:00+09:00")
{
    return QByteArray(time) + "\tEJ\t" + english + '\t' + japanese + "\tx\t" + outcome + '\n';
}
}

// A first right answer leads to box 2, each further one a box higher up to 5, and a wrong one back
// to box 1 from anywhere. So "rrrwr" goes 2, 3, 4, 1, 2 with 4 right, and "rrrrrrr" stays at 5
// while right still counts to 7.
TEST(Leitner, BoxesFromAnswerSequences)
{
    struct Case
    {
        const char* answers;  // r right, w wrong
        int box;
        quint32 right;
    };
    const Case cases[] = {
        {"", 0, 0},       {"w", 1, 0},       {"r", 2, 1},     {"rr", 3, 2},      {"rrrr", 5, 4},
        {"rrrrrrr", 5, 7}, {"rrrw", 1, 3},   {"rrrwr", 2, 4}, {"ww", 1, 0},     {"wrrw", 1, 2},
    };
    for (const Case& c : cases) {
        LeitnerState state;
        qint64 time = 100;
        for (const char* a = c.answers; *a; ++a)
            foldAnswer(state, *a == 'r', time += 10);
        EXPECT_EQ(state.box, c.box) << c.answers;
        EXPECT_EQ(state.right, c.right) << c.answers;
        EXPECT_EQ(state.asked, qstrlen(c.answers)) << c.answers;
        // Only the empty sequence leaves the state unasked, which is also the only case with box
        // 0.
        EXPECT_EQ(state.wasAsked(), *c.answers != 0) << c.answers;
    }
}

TEST(Leitner, DueAfterTheBoxsDays)
{
    const qint64 day = 86400;
    for (int box = 1; box <= 5; ++box) {
        LeitnerState state;
        state.asked = 1;
        state.box = quint8(box);
        state.lastAsked = 1000;
        // The wait doubles with each box: 1, 2, 4, 8 and 16 days. For box 5 the state is due at
        // 1000 + 16 * 86400 = 1383400 and not a second earlier.
        const qint64 interval = qint64(1) << (box - 1);
        EXPECT_FALSE(isDue(state, 1000 + interval * day - 1)) << box;
        EXPECT_TRUE(isDue(state, 1000 + interval * day)) << box;
    }
    // A pair never asked is not due, however late it is; drawing new pairs is left to their
    // weight.
    EXPECT_FALSE(isDue(LeitnerState{}, 1'000'000'000));
}

TEST(RecordLine, EveryCharacterClassGoesThroughTheFileAndBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.record"));
    // Some texts hold a real TAB or line end, others a backslash followed by a letter. Both must
    // come back unchanged, so the backslash itself has to be escaped, or a typed "\t" would return
    // as a TAB.
    const QString texts[] = {
        QStringLiteral("tab\there"), QStringLiteral("cr\rlf\ncrlf\r\n"), QStringLiteral("back\\slash\\t\\"),
        QStringLiteral("絵文字\U0001F600 é ß 𠮷"), QStringLiteral("\\n literally"), QString(), QStringLiteral("# not a comment"),
    };
    std::vector<RecordedAnswer> written;
    {
        // Nothing is read first: append alone must create the file and put the header before the
        // first answer.
        LearningRecord record(path);
        for (const QString& text : texts) {
            written.push_back({start, AnswerDirection::JapaneseToEnglish, text, text + QStringLiteral("_j"), text, true});
            ASSERT_TRUE(record.append(written.back()));
        }
    }
    const QList<QByteArray> lines = readBytes(path).split('\n');
    // The seven answers give nine parts. A line end left unescaped in a text would raise this
    // count.
    ASSERT_EQ(lines.size(), qsizetype(written.size()) + 2);  // header, answers, the empty rest
    EXPECT_EQ(lines.front(), "# mimi record 1");
    EXPECT_TRUE(lines.back().isEmpty());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::optional<RecordedAnswer> read = parseRecordLine(lines[qsizetype(i) + 1]);
        ASSERT_TRUE(read.has_value()) << lines[qsizetype(i) + 1].toStdString();
        EXPECT_EQ(*read, written[i]) << i;
        // QDateTime compares points in time, so the equality above would hold with another offset
        // too; the offset needs its own check.
        EXPECT_EQ(read->time.offsetFromUtc(), 9 * 3600);
    }
    EXPECT_EQ(lines[1], "2026-05-29T05:26:40+09:00\tJE\ttab\\there\ttab\\there_j\ttab\\there\tright");

    LearningRecord again(path);
    again.read();
    EXPECT_EQ(again.answers().size(), written.size());
    EXPECT_EQ(again.skippedLines(), 0);
    for (const QString& text : texts) {
        const LearningRecord::PairState* state = again.find(text, text + QStringLiteral("_j"));
        ASSERT_NE(state, nullptr) << text.toStdString();
        EXPECT_EQ(state->direction[1].box, 2);
        EXPECT_FALSE(state->direction[0].wasAsked());
    }
}

// The offset is subtracted from the written time: 19:30 on the last day of 1969 at -04:30 is
// midnight UTC, second 0. That 0 is a valid result, which is why failure is an empty optional and
// not a number. A missing offset, a month 13, a space for the "T" and an offset without its colon
// all fail.
TEST(RecordLine, TimesWithTheirOffsets)
{
    struct Case
    {
        const char* text;
        std::optional<qint64> seconds;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"1970-01-01T09:00:00+09:00", 0},
        {"1969-12-31T19:30:00-04:30", 0},
        {"2000-02-29T12:00:00+00:00", 951825600},
        {"2000-02-29T12:00:00", std::nullopt},
        {"2000-13-01T12:00:00+00:00", std::nullopt},
        {"2000-02-29 12:00:00+00:00", std::nullopt},
        {"2000-02-29T12:00:00+0900", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseRecordTime(c.text), c.seconds) << c.text;
    // An offset of -3:30 tests the half hour together with the sign: 12:00 UTC is written as
    // 08:30.
    const QDateTime west = QDateTime::fromSecsSinceEpoch(951825600, Qt::OffsetFromUTC, -(3 * 3600 + 30 * 60));
    EXPECT_EQ(formatRecordTime(west), "2000-02-29T08:30:00-03:30");
    EXPECT_EQ(parseRecordTime(formatRecordTime(west)), 951825600);
}

TEST(RecordLine, LinesThatDoNotParse)
{
    // The line end is taken off because splitRecordLine expects a line without it; a final CR is
    // still accepted, as the next check but one shows.
    const QByteArray good = answerLine("apple", "りんご", "right").chopped(1);
    ASSERT_TRUE(splitRecordLine(good).has_value());
    ASSERT_TRUE(splitRecordLine(good + '\r').has_value());
    // Each entry from the third on spoils one thing in a line known to parse, so a failure points
    // to one rule. They are in turn the outcome, direction, date, an unknown escape, a backslash
    // with nothing after it, a bare CR inside a field, a seventh field and a missing sixth. The
    // copies are needed because replace changes its array.
    const QByteArray bad[] = {
        "",
        "garbage",
        QByteArray(good).replace("right", "excused"),
        QByteArray(good).replace("\tEJ\t", "\tEE\t"),
        QByteArray(good).replace("2026-05-01", "2026-5-1"),
        QByteArray(good).replace("apple", "app\\le"),
        QByteArray(good).replace("apple", "apple\\"),
        QByteArray(good).replace("apple", "ap\rple"),
        good + "\textra",
        good.left(good.lastIndexOf('\t')),
    };
    for (const QByteArray& line : bad)
        EXPECT_FALSE(splitRecordLine(line).has_value()) << line.toStdString();
}

TEST(LearningRecord, DamagedLinesAreSkippedAndKeptAsTheyAre)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.record"));
    // Three lines cannot be parsed: one without fields, one with an unknown outcome and one that
    // is not UTF-8. The good answers around them must still count, the later wrong one leaving the
    // pair in box 1. The header is not counted as skipped.
    const QByteArray before = QByteArray("# mimi record 1\n") + answerLine("apple", "りんご", "right")
                              + "half a line\n" + answerLine("dog", "犬", "maybe") + "\xff\xfe\n"
                              + answerLine("apple", "りんご", "wrong", "2026-05-02T10:00:00+09:00");
    writeBytes(path, before);
    LearningRecord record(path);
    record.read();
    EXPECT_EQ(record.answers().size(), 2u);
    EXPECT_EQ(record.skippedLines(), 3);
    EXPECT_EQ(record.find(u"dog", u"犬"), nullptr);
    ASSERT_NE(record.find(u"apple", u"りんご"), nullptr);
    EXPECT_EQ(record.find(u"apple", u"りんご")->direction[0].box, 1);

    ASSERT_TRUE(record.append(answerOf(QStringLiteral("cat"), QStringLiteral("猫"), true)));
    const QByteArray after = readBytes(path);
    // Appending must leave the old bytes alone, damaged lines included. Exactly one more line end
    // shows that neither a second header nor an empty line was added.
    EXPECT_TRUE(after.startsWith(before));
    EXPECT_EQ(after.count('\n'), before.count('\n') + 1);
}

TEST(LearningRecord, AMissingOrUnreadableFileIsAnEmptyRecord)
{
    QTemporaryDir dir;
    LearningRecord missing(dir.filePath(QStringLiteral("none.record")));
    missing.read();
    EXPECT_TRUE(missing.answers().empty());
    // Reading a record that does not exist must not create its file.
    EXPECT_FALSE(QFileInfo::exists(missing.path()));

    LearningRecord folder(dir.path());
    folder.read();
    EXPECT_TRUE(folder.answers().empty());
}

// append returns false when the answer cannot be written, but still folds it into the states, so a
// running test goes on with correct boxes. Both answers fail to reach the disk, yet asked is 2.
TEST(LearningRecord, AnUnwritableRecordStillCountsTheAnswerAndSaysSo)
{
    QTemporaryDir dir;
    const QString folderPath = dir.filePath(QStringLiteral("mimi.record"));
    ASSERT_TRUE(QDir().mkdir(folderPath));  // a folder where the file should be
    LearningRecord record(folderPath);
    record.read();
    EXPECT_FALSE(record.append(answerOf(QStringLiteral("apple"), QStringLiteral("りんご"), false)));
    EXPECT_FALSE(record.append(answerOf(QStringLiteral("apple"), QStringLiteral("りんご"), true, 60)));
    ASSERT_NE(record.find(u"apple", u"りんご"), nullptr);
    EXPECT_EQ(record.find(u"apple", u"りんご")->direction[0].asked, 2u);
    record.sync();
}

// Two records hold the same path and append in turn, so each line must go to the current end of
// the file and not to where that record last wrote.
TEST(LearningRecord, TwoTestsInterleavedWithACrashLeaveWholeLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.record"));
    {
        LearningRecord first(path);
        LearningRecord second(path);
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(first.append(answerOf(QStringLiteral("first%1").arg(i), QStringLiteral("一"), true, i)));
            ASSERT_TRUE(second.append(answerOf(QStringLiteral("second%1").arg(i), QStringLiteral("二"), false, i)));
        }
    }
    // A crash in the middle of a line: the line is cut off without its line end.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Thirty bytes reach just past the direction: 25 for the time, a TAB, "EJ", a TAB and the "c"
    // of "cut". The line has no line end, so the next append must first close it, or its own
    // answer would be joined to the remains and lost with them.
    file.write(answerLine("cut", "途中", "right").left(30));
    file.close();
    {
        LearningRecord third(path);
        ASSERT_TRUE(third.append(answerOf(QStringLiteral("after"), QStringLiteral("後"), true, 100)));
    }

    const QList<QByteArray> lines = readBytes(path).split('\n');
    EXPECT_EQ(lines.count("# mimi record 1"), 1);
    LearningRecord record(path);
    record.read();
    // Five answers from each of the two records and the one after the crash make 11; the cut line
    // is the one skipped.
    EXPECT_EQ(record.answers().size(), 11u);
    EXPECT_EQ(record.skippedLines(), 1);
    EXPECT_NE(record.find(u"after", u"後"), nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(record.find(QStringLiteral("first%1").arg(i), u"一"), nullptr) << i;
        EXPECT_NE(record.find(QStringLiteral("second%1").arg(i), u"二"), nullptr) << i;
    }
}

TEST(LearningRecord, AnswersFoldInTimeOrderWhateverTheFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.record"));
    // Merged from two machines: the later wrong answer stands first in the file.
    writeBytes(path, answerLine("apple", "りんご", "wrong", "2026-05-03T10:00:00+09:00")
                         + answerLine("apple", "りんご", "right", "2026-05-01T10:00:00+09:00")
                         + answerLine("apple", "りんご", "right", "2026-05-02T10:00:00+09:00"));
    LearningRecord record(path);
    record.read();
    // Folded in file order, wrong, right, right would end in box 3. By time the wrong answer comes
    // last, which gives box 1 and makes its time the last one asked.
    const LeitnerState& state = record.find(u"apple", u"りんご")->direction[0];
    EXPECT_EQ(state.box, 1);
    EXPECT_EQ(state.lastAsked, *parseRecordTime("2026-05-03T10:00:00+09:00"));

    // An answer appended later still comes after them in time.
    record.append(answerOf(QStringLiteral("apple"), QStringLiteral("りんご"), true, 0));
    EXPECT_EQ(record.find(u"apple", u"りんご")->direction[0].box, 2);
}

namespace {
// A word book's pairs: word0_語0 ... (the texts live as long as the program).
PairAt numberedPairs()
{
    // RecordPair only views its texts, so they must outlive the returned function and whatever it
    // hands out. The list is filled once, before the first lookup; a second call finds 100 entries
    // and adds none.
    static std::vector<std::pair<QString, QString>> texts;
    for (int i = int(texts.size()); i < 100; ++i)
        texts.emplace_back(QStringLiteral("word%1").arg(i), QStringLiteral("語%1").arg(i));
    return [](int i) { return RecordPair{texts.at(std::size_t(i)).first, texts.at(std::size_t(i)).second}; };
}
}

TEST(RecordFigures, WeakestFirstAndTheCounts)
{
    QTemporaryDir dir;
    LearningRecord record(dir.filePath(QStringLiteral("mimi.record")));
    record.read();
    const PairAt pairAt = numberedPairs();
    // pair: answers in order (r/w), minutes after the start
    const std::map<int, QString> history = {
        {0, u"rrr"_qs}, {1, u"w"_qs}, {2, u"rw"_qs}, {3, u"r"_qs}, {4, u"rwr"_qs}, {5, u"wr"_qs}, {7, u"rrrrrr"_qs},
    };
    // The clock runs on across the pairs in the map's order, by index, so pair 3 was last asked
    // before pairs 4 and 5.
    qint64 t = 0;
    for (const auto& [pair, answers] : history) {
        for (const QChar a : answers) {
            const RecordPair p = pairAt(pair);
            record.append(answerOf(p.english.toString(), p.japanese.toString(), a == u'r', t += 60));
        }
    }
    const RecordFigures figures = recordFigures(record, 9, pairAt);
    std::vector<int> order;
    for (const PairFigures& pair : figures.pairs)
        order.push_back(pair.pairIndex);
    // box 1: 1 (0 %), 2 (50 %); box 2: 5 (50 %), 3 (100 %, earlier), 4 (66 %)... by rate: 5, 4, 3
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 4, 3, 0, 7, 6, 8}));
    EXPECT_EQ(figures.counts.pairsInBook, 9);
    EXPECT_EQ(figures.counts.pairsAsked, 7);
    // The sequences end in box 1 for pairs 1 and 2, box 2 for 3, 4 and 5, box 4 for 0 and box 5
    // for 7. Pairs 6 and 8 were never asked, so they are in no box and stand last in the order, by
    // index.
    EXPECT_EQ(figures.counts.inBox, (std::array<int, 5>{2, 3, 0, 1, 1}));
    EXPECT_EQ(figures.counts.answers, 18);
    EXPECT_EQ(figures.counts.rightAnswers, 14);
    // 14 of 18 is 77.8 percent, cut down to 77 and not rounded.
    EXPECT_EQ(figures.counts.rightPercent(), 77);

    // The list of weak pairs keeps the order of the figures and leaves out pair 0 in box 4, pair 7
    // in box 5 and the pairs never asked. The last argument limits its length.
    EXPECT_EQ(weakPairs(figures.pairs, pairAt), (std::vector<int>{1, 2, 5, 4, 3}));
    EXPECT_EQ(weakPairs(figures.pairs, pairAt, 2), (std::vector<int>{1, 2}));
}

TEST(RecordFigures, TestsAreRunsOfAnswers)
{
    using Answer = LearningRecord::Answer;
    // A new test begins for one of three reasons, each met once here: a pair comes up again, the
    // direction changes, or the pause is too long. The last answer keeps the direction and brings
    // a new pair, so only its gap of 31 minutes sets it apart.
    const auto ej = AnswerDirection::EnglishToJapanese;
    const auto je = AnswerDirection::JapaneseToEnglish;
    std::vector<Answer> answers;
    // A test of ten: pairs 0-9, seven right.
    for (int i = 0; i < 10; ++i)
        answers.push_back({1000 + i * 10, i, ej, i < 7});
    // Straight after, a practice of its three misses: a pair repeats, a new test.
    for (int i = 7; i < 10; ++i)
        answers.push_back({1200 + i, i, ej, true});
    // Another direction, then a long pause.
    answers.push_back({1300, 20, je, false});
    answers.push_back({1300 + 31 * 60, 21, je, true});
    const std::vector<TestScore> tests = testsOf(answers);
    ASSERT_EQ(tests.size(), 4u);
    EXPECT_EQ(tests[0].answers, 10);
    EXPECT_EQ(tests[0].score(), 70);
    EXPECT_EQ(tests[1].answers, 3);
    EXPECT_EQ(tests[1].score(), 100);
    EXPECT_EQ(tests[2].score(), 0);
    EXPECT_EQ(tests[3].score(), 100);

    // Each test counts by its score: 90 and 50 on day 1 give 70. The first test is at 82800
    // seconds, an hour before midnight UTC, so it falls on day 0.
    const std::vector<DailyMean> means = dailyMeans({{86400 - 3600, 10, 7}, {86400 + 10, 10, 9}, {86400 + 20, 10, 5}}, 0);
    ASSERT_EQ(means.size(), 2u);
    EXPECT_EQ(means[0].day, 0);
    EXPECT_DOUBLE_EQ(means[0].mean, 70);
    EXPECT_EQ(means[1].day, 1);
    EXPECT_DOUBLE_EQ(means[1].mean, 70);
    // The same times a day further east land on the next local day.
    EXPECT_EQ(dailyMeans({{86400 - 3600, 10, 7}}, 2 * 3600).front().day, 1);
}

TEST(WeightedDraw, FavoursNewWeakAndDuePairsAndReachesEveryPair)
{
    const qint64 now = 100 * 86400;
    // The values are the time last asked, asked, right and box. Box 5 waits 16 days and was asked
    // an hour ago, so it is not due; box 3 waits 4 days and was asked 5 days ago, so it is.
    LeitnerState box1{now - 3600, 1, 0, 1};
    LeitnerState box5NotDue{now - 3600, 5, 5, 5};
    LeitnerState box3Due{now - 5 * 86400, 3, 3, 3};
    EXPECT_GT(drawWeight(nullptr, now), drawWeight(&box5NotDue, now));
    EXPECT_GT(drawWeight(&box1, now), drawWeight(&box5NotDue, now));
    EXPECT_GT(drawWeight(&box3Due, now), drawWeight(&box5NotDue, now));
    EXPECT_GT(drawWeight(&box5NotDue, now), 0);

    // 40 pairs: 0-9 never asked, 10-19 in box 1, 20-29 due, 30-39 learnt.
    std::vector<double> weights;
    for (int i = 0; i < 40; ++i) {
        // A null state stands for a pair never asked, and drawWeight must accept it.
        const LeitnerState* state = i < 10 ? nullptr : i < 20 ? &box1 : i < 30 ? &box3Due : &box5NotDue;
        weights.push_back(drawWeight(state, now));
    }
    WeightedDraw draw(weights);
    std::array<int, 4> byGroup{};
    std::vector<int> byPair(40);
    // With these shares the learnt group is drawn about 40000 / 12 = 3333 times, where a uniform
    // draw would give 10000. The limit of 5000 and the factors of two lie far enough from both
    // that chance should not decide the result. Each learnt pair is still expected about 333
    // times.
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        const int index = draw(40);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 40);
        ++byGroup[std::size_t(index / 10)];
        ++byPair[std::size_t(index)];
    }
    // Expected shares 4:4:3:1 of 12; well clear of the uniform quarter.
    EXPECT_GT(byGroup[0], byGroup[3] * 2);
    EXPECT_GT(byGroup[1], byGroup[3] * 2);
    EXPECT_GT(byGroup[2], byGroup[3] * 2);
    EXPECT_LT(byGroup[3], draws / 8);
    for (int i = 0; i < 40; ++i)
        EXPECT_GT(byPair[std::size_t(i)], 0) << i;

    // Another count than the weights' is drawn uniformly, within range.
    for (int i = 0; i < 100; ++i) {
        const int index = draw(3);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
    }
}

TEST(RecordPath, BesideTheWordBookWithItsOwnName)
{
    // Only the last extension is replaced, so ".v2" stays. A name without one gets ".record"
    // added, and a leading dot starts the name and is not an extension: ".hidden" keeps its name
    // whole.
    EXPECT_EQ(recordPathFor(QStringLiteral("/home/a/mimi.ttk")), QStringLiteral("/home/a/mimi.record"));
    EXPECT_EQ(recordPathFor(QStringLiteral("/home/a/英単語.v2.ttk")), QStringLiteral("/home/a/英単語.v2.record"));
    EXPECT_EQ(recordPathFor(QStringLiteral("/home/a/words")), QStringLiteral("/home/a/words.record"));
    EXPECT_EQ(recordPathFor(QStringLiteral("/home/a/.hidden")), QStringLiteral("/home/a/.hidden.record"));
}

// The states of a word book's pairs, kept while the word book's texts are the same:
// answers appended since update them, a pair answered for the first time included,
// and other texts are looked up anew.
TEST(RecordStates, KeptForTheSameTextsAndUpdatedByAppendedAnswers)
{
    QTemporaryDir dir;
    LearningRecord record(dir.filePath(QStringLiteral("mimi.record")));
    record.read();
    record.append(answerOf(u"apple"_qs, u"りんご"_qs, false));
    const std::vector<QString> book = {u"apple_りんご\ncat_猫\napple_りんご\n"_qs};
    const std::vector<std::pair<QString, QString>> halves = {
        {u"apple"_qs, u"りんご"_qs}, {u"cat"_qs, u"猫"_qs}, {u"apple"_qs, u"りんご"_qs}};
    // The function refers to the halves and the pairs it returns view them, so both must stay
    // alive while it is used.
    const PairAt pairAt = [&](int i) { return RecordPair{halves.at(std::size_t(i)).first, halves.at(std::size_t(i)).second}; };

    std::vector<const LearningRecord::PairState*> states = record.statesOf(3, pairAt, book);
    ASSERT_NE(states[0], nullptr);
    EXPECT_EQ(states[0], states[2]);  // the same pair twice in the book: one state
    EXPECT_EQ(states[1], nullptr);
    EXPECT_EQ(record.find(u"cat", u"猫"), nullptr);  // known to the record now, but never asked

    record.append(answerOf(u"cat"_qs, u"猫"_qs, true, 60));
    record.append(answerOf(u"apple"_qs, u"りんご"_qs, true, 120));
    // The same texts: nothing is looked up again (a pair table that now says something
    // else would not be asked), and the new answers count.
    const PairAt nothingLookedUp = [](int) -> RecordPair {
        // ADD_FAILURE marks the test as failed but does not leave the function, so a pair must
        // still be returned.
        ADD_FAILURE() << "a pair was looked up again";
        return {};
    };
    // The copied vector shares its character data with the book, as copies of a QString do, so it
    // counts as the same texts although it is another vector.
    states = record.statesOf(3, nothingLookedUp, std::vector<QString>(book));
    ASSERT_NE(states[1], nullptr);
    EXPECT_EQ(states[1]->direction[0].box, 2);
    EXPECT_EQ(states[0]->direction[0].box, 2);
    EXPECT_EQ(states[0]->direction[0].asked, 2u);
    // find and statesOf lead to one and the same state, so an appended answer shows through
    // either.
    EXPECT_EQ(record.find(u"cat", u"猫"), states[1]);

    // Other texts, equal in characters but not the same: looked up anew.
    const std::vector<QString> copy = {QString(book[0].constData(), book[0].size())};
    // The pairs read the same from both ends, apple, cat, apple, so index 1 is still cat and index
    // 0 still apple.
    const PairAt reversed = [&](int i) { return pairAt(2 - i); };
    states = record.statesOf(3, reversed, copy);
    EXPECT_EQ(states[1]->direction[0].box, 2);
    EXPECT_EQ(states[0]->direction[0].asked, 2u);
    // Without texts, every pair is looked up.
    EXPECT_EQ(record.statesOf(3, pairAt)[1], record.find(u"cat", u"猫"));
}
