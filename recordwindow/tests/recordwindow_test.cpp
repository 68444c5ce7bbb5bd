/*
 * Drives the record window through its widgets and checks the figures, chart, weak-word test and
 * exports that come from a learning record. A fixture test usually writes answers with answer() or
 * testAt(), then calls show(), which computes the figures and hands them to the window; answers
 * appended later need another show(). Child widgets are found by object name, so renaming one
 * breaks its tests. The weighted draw and the file formats are tested without a window. Answer
 * times hang on one fixed moment, now, while the dates in suggested file names come from the real
 * clock.
 */
#include "platform/windowframe.h"
#include "recordwindow/bookrecord.h"
#include "recordwindow/recordexport.h"
#include "recordwindow/recordlistmodel.h"
#include "recordwindow/recordwindow.h"
#include "testsupport/keys.h"
#include "testsupport/modalanswerer.h"
#include "wordbook/listimport.h"
#include "wordtest/pairtable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {
// 05:26:40 on a clock nine hours ahead of UTC. The fixed offset keeps day borders the same on each
// machine, and the hour leaves room for two tests earlier the same day, at 00:05 and 01:05.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

QStringList bookLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("word%1_語%1").arg(i);
    return lines;
}

// Runs the lines through WordTest's own table building instead of splitting them here, so the
// figures get pairs split by the same rules as a test's.
PairTable tableOf(const QStringList& lines)
{
    WordTest test;
    makePairTable(test, lines);
    return test.pairs();
}

// A record in which pair k of bookLines was answered by history[k] (r right, w
// wrong), one answer a minute, days days before now.
void answer(LearningRecord& record, const std::map<int, QString>& history, int days = 0)
{
    // Runs on across the pairs, which the map yields by ascending number: {{0, "rw"}, {1, "w"}}
    // puts pair 0 at minutes 0 and 1 and pair 1 at minute 2. One call thus counts as one test.
    qint64 minute = 0;
    for (const auto& [pair, answers] : history) {
        for (const QChar a : answers) {
            const QString english = QStringLiteral("word%1").arg(pair);
            const QString japanese = QStringLiteral("語%1").arg(pair);
            // The verdict is a field of its own; a wrong answer also stores "x" as the text given,
            // so that the two agree.
            record.append({now.addDays(-days).addSecs(60 * minute++), AnswerDirection::EnglishToJapanese, english,
                           japanese, a == u'r' ? japanese : QStringLiteral("x"), a == u'r'});
        }
    }
}

struct WindowFixture : testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The folder is new, so there is no file yet and the record starts empty.
        record.read();
    }

    // Takes the record as it stands, so call it after the answers are appended. A second call in
    // one test replaces the figures. list is null until the first call.
    void show(const QStringList& lines)
    {
        const PairTable pairs = tableOf(lines);
        // The offset goes along so that days can be counted on the clock of now instead of the
        // machine's.
        window.setFigures(pairs, bookFigures(record, pairs), now.toSecsSinceEpoch(), now.offsetFromUtc());
        window.show();
        list = window.findChild<QTableView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
    }

    // Reads the display text through the view's own model, so the rows come in the order sorted at
    // that moment, from the top down. Needs show() first.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    }

    // The order of these members matters: the record needs the folder's path when it is built, and
    // the folder, which deletes its files, must be destroyed after the record and the window.
    QTemporaryDir folder;
    LearningRecord record{folder.filePath(QStringLiteral("mimi.record"))};
    RecordWindow window;
    QTableView* list = nullptr;
};
}

// A first right answer puts a pair in box 2, each further one a box higher up to 5, and "rw" ends
// in box 1. So word4, "rwr", goes 2, 1, 2. The pairs of box 2 stand by their share right: word5
// with 1 of 2, word4 with 2 of 3, word3 with 1 of 1. word6 and word8, never asked, close the list.
TEST_F(WindowFixture, TheListIsWeakestFirstAndSortsByEachColumn)
{
    answer(record, {{0, u"rrr"_qs}, {1, u"w"_qs}, {2, u"rw"_qs}, {3, u"r"_qs}, {4, u"rwr"_qs}, {5, u"wr"_qs}, {7, u"rrrrrr"_qs}});
    show(bookLines(9));
    EXPECT_EQ(column(RecordListModel::English),
              QStringList({u"word1"_qs, u"word2"_qs, u"word5"_qs, u"word4"_qs, u"word3"_qs, u"word0"_qs, u"word7"_qs, u"word6"_qs, u"word8"_qs}));
    EXPECT_EQ(column(RecordListModel::Box), QStringList({u"1"_qs, u"1"_qs, u"2"_qs, u"2"_qs, u"2"_qs, u"4"_qs, u"5"_qs, u"―"_qs, u"―"_qs}));
    // Row 3 is word4, right in 2 of 3 answers: 66.67 is cut to 66, not rounded to 67.
    EXPECT_EQ(column(RecordListModel::Right).at(3), QStringLiteral("2（66%）"));
    EXPECT_EQ(column(RecordListModel::Due).at(7), QStringLiteral("―"));

    // By the number of answers, most first; pairs never asked at the end.
    list->horizontalHeader()->setSortIndicator(RecordListModel::Asked, Qt::DescendingOrder);
    EXPECT_EQ(column(RecordListModel::English).first(), QStringLiteral("word7"));
    // word0 and word4 tie with three answers each. Only the counts are compared, so the order
    // within the tie stays open.
    EXPECT_EQ(column(RecordListModel::Asked).first(3), QStringList({u"6"_qs, u"3"_qs, u"3"_qs}));
    // By English, and back.
    list->horizontalHeader()->setSortIndicator(RecordListModel::English, Qt::AscendingOrder);
    EXPECT_EQ(column(RecordListModel::English).first(3), QStringList({u"word0"_qs, u"word1"_qs, u"word2"_qs}));
    list->horizontalHeader()->setSortIndicator(RecordListModel::English, Qt::DescendingOrder);
    EXPECT_EQ(column(RecordListModel::English).first(), QStringLiteral("word8"));
    // By box: never asked last in both orders.
    list->horizontalHeader()->setSortIndicator(RecordListModel::Box, Qt::AscendingOrder);
    EXPECT_EQ(column(RecordListModel::Box).last(), QStringLiteral("―"));
    // A new showing starts weakest first again.
    show(bookLines(9));
    EXPECT_EQ(column(RecordListModel::English).first(), QStringLiteral("word1"));
}

// The window shown over an owner near the screen's corner fits the screen's available
// area, its frame whole on it, and the list and the chart keep room to show. The
// offscreen platform's own screen is 800 pixels wide; CTest runs this test once more
// on a screen of 1024 x 768 (tests/screen1024x768.json).
TEST_F(WindowFixture, FitsTheAvailableAreaOfASmallScreen)
{
    answer(record, {{0, u"w"_qs}, {1, u"rw"_qs}});
    // show() would show the window by itself. Here showWindowOver() must be the one to place it,
    // so the figures are set by hand and the fixture's list stays null.
    const PairTable pairs = tableOf(bookLines(40));
    window.setFigures(pairs, bookFigures(record, pairs), now.toSecsSinceEpoch(), now.offsetFromUtc());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a larger screen the window would fit without effort and the test would prove nothing.
    ASSERT_LE(area.width(), 1024);
    QWidget owner;
    // The owner ends about 20 pixels from the right edge and 30 from the bottom, so a window
    // centred on it would hang off the screen.
    owner.setGeometry(QRect(area.bottomRight() - QPoint(200, 150), QSize(180, 120)));
    owner.show();

    showWindowOver(&window, &owner);
    // The frame's size is known only once the platform has put the window up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    auto* chart = window.findChild<QChartView*>(QStringLiteral("chartView"));
    auto* listView = window.findChild<QTableView*>(QStringLiteral("listView"));
    EXPECT_GE(chart->height(), 150);
    EXPECT_GE(listView->height(), 150);
    EXPECT_GE(listView->width(), 360);
    // Every control lies inside the window, none cut off.
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden children take no part in the layout, and the geometry of a separate window is in
        // screen coordinates, so both are left out.
        if (child->isVisible() && !child->isWindow()) {
            EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    }
}

TEST_F(WindowFixture, TheCountsAndTheChartsTextTwin)
{
    // The newer test is appended first. Taken in that order, word1 would be w, then r, and end in
    // box 2, so the figures must go by time. Five of the six answers are right: 83.3, cut to 83.
    answer(record, {{0, u"r"_qs}, {1, u"w"_qs}, {2, u"r"_qs}, {3, u"r"_qs}}, 3);
    answer(record, {{0, u"r"_qs}, {1, u"r"_qs}}, 40);  // out of the last 30 days
    show(bookLines(12));
    const QString counts = window.findChild<QLabel*>(QStringLiteral("countsLabel"))->text();
    EXPECT_TRUE(counts.contains(QStringLiteral("単語帳の単語：12"))) << counts.toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("出題した単語：4"))) << counts.toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("テスト：2 回"))) << counts.toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("解答：6"))) << counts.toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("正解率：83%"))) << counts.toStdString();
    // In time order: word0 r, r -> box 3; word1 r, then w -> box 1; word2, word3 box 2.
    const int inBox[] = {1, 2, 1, 0, 0};
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("boxBar%1").arg(box))->value(), inBox[box - 1]) << box;

    auto* summary = window.findChild<QLabel*>(QStringLiteral("chartSummary"));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("chartView"));
    // Only the test of three days ago lies in the span: 3 right of 4 makes 75 points.
    EXPECT_EQ(summary->text(), QStringLiteral("過去30日：テスト 1 回、平均 75 点、最高 75 点、最低 75 点"));
    // A drawing tells a screen reader nothing, so the chart carries the same summary as its
    // description.
    EXPECT_EQ(chart->accessibleDescription(), summary->text());
    window.findChild<QCheckBox*>(QStringLiteral("wholeSpanBox"))->setChecked(true);
    // Now both tests count: 75 and 100 average 87.5, shown as 87.
    EXPECT_EQ(summary->text(), QStringLiteral("全期間：テスト 2 回、平均 87 点、最高 100 点、最低 75 点"));
}

TEST_F(WindowFixture, TheWeakTestAsksExactlyTheWeakPairsAndNeedsOne)
{
    show(bookLines(12));
    auto* weakTest = window.findChild<QPushButton*>(QStringLiteral("weakTestButton"));
    EXPECT_FALSE(weakTest->isEnabled());  // nothing asked yet

    // Twelve pairs in box 1 or 2 (the ten weakest are asked), two learnt ones, and a
    // duplicate line of a weak pair.
    std::map<int, QString> history;
    // word0 to word4 end in box 1 and word5 to word11 in box 2, while 12 and 13 reach boxes 4 and
    // 5.
    for (int i = 0; i < 12; ++i)
        history[i] = i < 5 ? QStringLiteral("w") : QStringLiteral("r");
    history[12] = QStringLiteral("rrr");
    history[13] = QStringLiteral("rrrr");
    answer(record, history);
    QStringList lines = bookLines(14);
    // The second word0 must not take another of the ten places.
    lines << QStringLiteral("word0_語0");
    show(lines);
    ASSERT_TRUE(weakTest->isEnabled());
    QSignalSpy requests(&window, &RecordWindow::weakTestRequested);
    QTest::mouseClick(weakTest, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1);
    // The first front() is the argument list of the one signal caught, the second its first
    // argument, held in a QVariant.
    const auto pairs = requests.front().front().value<std::vector<WordPair>>();
    std::vector<WordPair> expected;
    // The five pairs of box 1 come first. The seven of box 2 tie with one right answer each; the
    // first five of them fill the ten places, and word10 and word11 drop out.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        expected.push_back({QStringLiteral("word%1").arg(i), QStringLiteral("語%1").arg(i)});
    EXPECT_EQ(pairs, expected);

    // They make a test of exactly those pairs, scored on their number.
    WordTest test;
    // Four pairs show that the score counts against the number given: 4 of 4 makes 100, where 4 of
    // 10 would make 40.
    ASSERT_TRUE(test.startWithPairs({expected.begin(), expected.begin() + 4}));
    std::set<QString> asked;
    while (!test.isLastQuestion()) {
        test.drawQuestion(Direction::JapaneseToEnglish);
        // Asked from the Japanese, the expected answer is the English half, which names the pair.
        // Draw first, since the expected answer belongs to the question drawn.
        asked.insert(test.expectedAnswer());
        test.judgeAnswer(test.expectedAnswer());
    }
    EXPECT_EQ(asked, (std::set<QString>{u"word0"_qs, u"word1"_qs, u"word2"_qs, u"word3"_qs}));
    EXPECT_EQ(test.finish(), QStringLiteral("4 問正解  100 点です。"));
}

// The draw is random, so the test counts over 300 runs of ten questions instead of judging a
// single one.
TEST(WeightedTest, TenDistinctPairsFavouringWeakOnes)
{
    QTemporaryDir folder;
    LearningRecord record(folder.filePath(QStringLiteral("mimi.record")));
    record.read();
    // 100 pairs: 0-9 in box 1, 10-89 learnt (box 5, answered today), 90-99 never asked.
    std::map<int, QString> history;
    for (int i = 0; i < 90; ++i)
        history[i] = i < 10 ? QStringLiteral("w") : QStringLiteral("rrrr");
    answer(record, history);
    WordTest test;
    makePairTable(test, bookLines(100));
    std::vector<int> drawn(100);
    for (int run = 0; run < 300; ++run) {
        // The weights come from the record, and the wrong "x" given below is not appended to it,
        // so each run starts from the same weights.
        test.setRandomSource(weightedDrawOf(record, test.pairs(), Direction::EnglishToJapanese, now.toSecsSinceEpoch()));
        test.start();
        std::set<int> asked;
        while (!test.isLastQuestion()) {
            const int index = test.drawQuestion();
            asked.insert(index);
            ++drawn[std::size_t(index)];
            test.judgeAnswer(QStringLiteral("x"));
        }
        // The set drops repeats, so ten entries mean ten different pairs.
        ASSERT_EQ(asked.size(), 10u);
    }
    // Sums by group: ten pairs in box 1, eighty learnt, ten new. Dividing by the group's size
    // below compares the draws per pair.
    int weak = 0, learnt = 0, fresh = 0;
    for (int i = 0; i < 100; ++i)
        (i < 10 ? weak : i < 90 ? learnt : fresh) += drawn[std::size_t(i)];
    // Per pair, box-1 and new pairs come up about four times as often as learnt ones.
    EXPECT_GT(weak / 10.0, 2.5 * learnt / 80.0);
    // The bound is 2.5 and not 4, because drawing without repeats levels the groups a little and
    // chance needs room.
    EXPECT_GT(fresh / 10.0, 2.5 * learnt / 80.0);
    // Learnt pairs come up less often but must not drop out.
    EXPECT_GT(learnt, 0);
}

TEST(Export, EveryFormatImportsBackAsTheSamePairs)
{
    // The pairs strain different rules: separators and quotes inside a field, outer spaces, a "_"
    // in the Japanese half, characters beyond 16 bits, and an empty half.
    const std::vector<WordPair> pairs = {
        {u"apple"_qs, QStringLiteral("りんご")},
        {u"a, b"_qs, QStringLiteral("カンマ, と \"引用符\"")},
        {u"tab\there"_qs, QStringLiteral("タブ\tあり")},
        {u" spaced "_qs, QStringLiteral(" 前後に空白 ")},
        {u"under"_qs, QStringLiteral("下線_のある_日本語")},
        {QStringLiteral("naïve \U0001F600"), QStringLiteral("絵文字 𠮷")},
        {u"empty japanese"_qs, QString()},
    };
    QTemporaryDir folder;
    // The name in capitals checks that the case of the extension does not matter. Each file is
    // read back before the next is written, so it makes no difference if the file system treats
    // the last two names as one.
    for (const char* name : {"pairs.ttk", "pairs.tsv", "pairs.csv", "PAIRS.CSV"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        exportPairs(path, pairs);
        // The import gives one string per pair. The null Japanese half adds nothing but keeps its
        // separator: "empty japanese_".
        QStringList expected;
        for (const WordPair& pair : pairs)
            expected << pair.english + QLatin1Char('_') + pair.japanese;
        EXPECT_EQ(readListFile(path), expected) << name;
    }
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.tsv")), ExportFormat::Tsv);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.Csv")), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.ttk")), ExportFormat::WordBook);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x")), ExportFormat::WordBook);
    // A field holding the comma or a quote is wrapped in quotes, with inner quotes doubled; plain
    // fields stay bare. The last line ends in CR LF too.
    EXPECT_EQ(pairTable({{u"a"_qs, u"b"_qs}, {u"c,d"_qs, u"e\"f"_qs}}, QLatin1Char(',')), "a,b\r\n\"c,d\",\"e\"\"f\"\r\n");
}

TEST_F(WindowFixture, ExportWritesTheChosenRowsOrElseTheWeakPairs)
{
    // word0 and word1 are weak, word2 is learnt, and word3 and word4 were never asked. The list
    // stands in that order, so row and word numbers agree below.
    answer(record, {{0, u"w"_qs}, {1, u"w"_qs}, {2, u"rrrr"_qs}});
    show(bookLines(5));
    QString asked;
    QStringList suggested;
    // asked is captured by reference: what it holds at each click is the path the chooser returns,
    // and no dialog opens.
    window.setSavePathChooser([&](QWidget*, const QString& name) {
        suggested << name;
        return asked;
    });
    auto* exportButton = window.findChild<QPushButton*>(QStringLiteral("exportButton"));

    asked = folder.filePath(QStringLiteral("weak.tsv"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(readListFile(asked), QStringList({u"word0_語0"_qs, u"word1_語1"_qs}));

    // Rows 2 and 4 of the list (word2 and word4), chosen with Ctrl.
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->select(list->model()->index(4, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    asked = folder.filePath(QStringLiteral("chosen.ttk"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(readListFile(asked), QStringList({list->model()->index(2, 0).data().toString() + u"_"_qs
                                                    + list->model()->index(2, 1).data().toString(),
                                                list->model()->index(4, 0).data().toString() + u"_"_qs
                                                    + list->model()->index(4, 1).data().toString()}));

    // A cancelled dialog writes nothing.
    asked.clear();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // The two are weak.tsv and chosen.ttk; the record's own file matches none of the patterns.
    EXPECT_EQ(QDir(folder.path()).entryList({u"*.ttk"_qs, u"*.tsv"_qs, u"*.csv"_qs}, QDir::Files).size(), 2);
    // Each time the dialog suggested the word book's name and the day's date.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Three clicks so far, the cancelled one included.
    EXPECT_EQ(suggested, QStringList(3, QStringLiteral("mimi ") + today));
    window.setWordBookName(QStringLiteral("英検２級"));
    // asked is still empty, so this click only gathers the suggested name.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(suggested.back(), QStringLiteral("英検２級 ") + today);
}

// With no row chosen and no weak word there is nothing to write: a message says so,
// no dialog asks for a file and no file is written.
TEST_F(WindowFixture, ExportWithNothingToWriteSaysSoAndWritesNothing)
{
    answer(record, {{0, u"rrr"_qs}});  // learnt, not weak
    show(bookLines(3));
    int asked = 0;
    window.setSavePathChooser([&](QWidget*, const QString&) {
        ++asked;
        // A usable path, so that a chooser called by mistake would leave a file for the last check
        // to find.
        return folder.filePath(QStringLiteral("nothing.ttk"));
    });
    // Has to stand before the click, as the message box comes up while the click is still being
    // handled.
    MessageBoxAnswerer answerer;
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("exportButton")), Qt::LeftButton);
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("書き出す単語がありません。一覧で書き出す単語を選んでください。"));
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("nothing.ttk"))));
}

// The real save dialog: it suggests the name as a word book, changes its extension
// with the chosen type, and the file is written in that type.
TEST_F(WindowFixture, TheSaveDialogSuggestsANameWhoseExtensionFollowsTheType)
{
    answer(record, {{0, u"w"_qs}, {1, u"w"_qs}});
    show(bookLines(3));
    const QString name = QStringLiteral("mimi ") + QDate::currentDate().toString(Qt::ISODate);
    QStringList shownNames;
    // No chooser is set here, so the window opens its own dialog. The steps are handed over before
    // the click, because they run while the dialog is open.
    ModalAnswerer answerer([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // Some other modal window is closed, so that the click can return and the checks below
        // fail instead of the test hanging.
        if (!dialog) {
            modal->close();
            return;
        }
        // This is the line edit's name in Qt's own file dialog; a native dialog has no such child.
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox) {
            dialog->reject();
            return;
        }
        shownNames << nameBox->text();
        dialog->selectNameFilter(QStringLiteral("タブ区切り (*.tsv)"));
        shownNames << nameBox->text();
        // Moves to the temporary folder and sets the name again, so the file is not written where
        // the dialog happened to open.
        dialog->setDirectory(folder.path());
        dialog->selectFile(nameBox->text());
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("exportButton")), Qt::LeftButton);
    // Two entries also show that the dialog came up and its name box was found.
    EXPECT_EQ(shownNames, QStringList({name + u".ttk"_qs, name + u".tsv"_qs}));
    EXPECT_EQ(readListFile(folder.filePath(name + u".tsv"_qs)), QStringList({u"word0_語0"_qs, u"word1_語1"_qs}));
}

// Tab goes through every control, down the left column and then the right one; in
// the word list the arrows move and Tab or Ctrl+Tab leave it, forward or back.
TEST_F(WindowFixture, TabReachesEveryControlAndLeavesTheList)
{
    answer(record, {{0, u"w"_qs}});
    show(bookLines(20));
    window.activateWindow();
    // Key focus needs an active window; without one the waits for focus below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* chart = window.findChild<QChartView*>(QStringLiteral("chartView"));
    chart->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitForFocus(chart));
    // Begins and ends at the chart, so the round of thirteen controls is checked to close. A new
    // control has to be entered at its place here.
    const QStringList order = {u"chartView"_qs,      u"wholeSpanBox"_qs,   u"listView"_qs,    u"ignoreCaseBox"_qs,
                               u"ignoreWidthBox"_qs, u"kanaAsOneBox"_qs,   u"alternativesBox"_qs,
                               u"optionalPartsBox"_qs, u"drawBox"_qs,      u"weakTestButton"_qs,
                               u"exportButton"_qs,   u"listeningTestButton"_qs, u"closeButton"_qs,
                               u"chartView"_qs};
    QStringList reached = {focused()->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        pressKey(Qt::Key_Tab);
        reached << focused()->objectName();
    }
    EXPECT_EQ(reached, order);

    // A failed ASSERT in here leaves only the lambda, not the test.
    const auto inList = [&] {
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitForFocus(list));
    };
    inList();
    const QModelIndex before = list->currentIndex();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(focused(), list);
    EXPECT_NE(list->currentIndex(), before);
    const std::pair<Qt::KeyboardModifiers, const char*> forward[] = {{Qt::NoModifier, "ignoreCaseBox"},
                                                                      {Qt::ControlModifier, "ignoreCaseBox"}};
    for (const auto& [modifiers, next] : forward) {
        inList();
        pressKey(Qt::Key_Tab, modifiers);
        EXPECT_EQ(focused()->objectName(), QLatin1String(next)) << int(modifiers);
    }
    // Qt reports Shift+Tab as Key_Backtab. With Ctrl held the key may arrive in either form, so
    // both are tried.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> back[] = {{Qt::Key_Backtab, Qt::ShiftModifier},
                                                             {Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier},
                                                             {Qt::Key_Tab, Qt::ShiftModifier | Qt::ControlModifier}};
    for (const auto& [key, modifiers] : back) {
        inList();
        pressKey(key, modifiers);
        EXPECT_EQ(focused()->objectName(), QStringLiteral("wholeSpanBox")) << int(key) << " " << int(modifiers);
    }
}

namespace {
// The chart as the window draws it.
struct DrawnChart
{
    // Null until found; the chart owns what these point to. Fetch them again after each show(), as
    // new figures may bring new series.
    QDateTimeAxis* time = nullptr;
    QValueAxis* score = nullptr;
    QScatterSeries* scores = nullptr;
    std::vector<QLineSeries*> means;
};

DrawnChart drawnChart(RecordWindow& window)
{
    // The legend lays its markers out when the chart is drawn next.
    QTest::qWait(20);
    DrawnChart drawn;
    QChart* chart = window.findChild<QChartView*>(QStringLiteral("chartView"))->chart();
    for (QAbstractAxis* axis : chart->axes()) {
        if (auto* time = qobject_cast<QDateTimeAxis*>(axis))
            drawn.time = time;
        if (auto* score = qobject_cast<QValueAxis*>(axis))
            drawn.score = score;
    }
    // Scatter and line series are siblings under QXYSeries, so neither cast catches the other
    // kind. The means keep the chart's order, on which means[0] and means[1] in the test below
    // rely.
    for (QAbstractSeries* series : chart->series()) {
        if (auto* scores = qobject_cast<QScatterSeries*>(series))
            drawn.scores = scores;
        else if (auto* line = qobject_cast<QLineSeries*>(series))
            drawn.means.push_back(line);
    }
    return drawn;
}

// Every point inside the axes with room to spare, axes with titles, and the means
// as runs of marked points of which the legend names one.
void expectWhole(const DrawnChart& drawn, std::size_t points, std::size_t runs)
{
    ASSERT_TRUE(drawn.time && drawn.score && drawn.scores);
    EXPECT_FALSE(drawn.time->titleText().isEmpty());
    EXPECT_FALSE(drawn.score->titleText().isEmpty());
    // The axis runs past 0 and 100, so that points with those scores are not cut in half at its
    // ends.
    EXPECT_LT(drawn.score->min(), 0);
    EXPECT_GT(drawn.score->max(), 100);
    const double from = double(drawn.time->min().toMSecsSinceEpoch());
    const double to = double(drawn.time->max().toMSecsSinceEpoch());
    // At least one day wide, since a single test has no span of its own.
    EXPECT_GE(to - from, 86400.0 * 1000);
    // A hundredth of the width stays free on each side: about 14 minutes on an axis of one day.
    auto inside = [&](const QPointF& point) {
        EXPECT_GT(point.x(), from + (to - from) / 100);
        EXPECT_LT(point.x(), to - (to - from) / 100);
    };
    EXPECT_EQ(std::size_t(drawn.scores->count()), points);
    for (const QPointF& point : drawn.scores->points())
        inside(point);
    ASSERT_EQ(drawn.means.size(), runs);
    // The runs are parts of one mean to the reader, so exactly one keeps a visible legend entry.
    int named = 0;
    for (QLineSeries* run : drawn.means) {
        EXPECT_TRUE(run->pointsVisible());
        EXPECT_GE(run->count(), 1);
        for (const QPointF& point : run->points())
            inside(point);
        for (QLegendMarker* marker : run->chart()->legend()->markers(run))
            named += marker->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
}

// A test of ten answers, one a minute from at on.
void testAt(LearningRecord& record, const QDateTime& at, int right)
{
    // The first answers are the right ones, so the score is ten times right: 7 gives 70 points.
    for (int k = 0; k < 10; ++k) {
        const QString english = QStringLiteral("word%1").arg(k);
        const QString japanese = QStringLiteral("語%1").arg(k);
        record.append({at.addSecs(60 * k), AnswerDirection::EnglishToJapanese, english, japanese,
                       k < right ? japanese : QStringLiteral("x"), k < right});
    }
}
}

TEST_F(WindowFixture, TheChartShowsOneTestOneDayAndAGapOfWeeksWhole)
{
    // Five minutes after midnight: on an axis of exactly that day the point would stand inside the
    // hundredth that must stay free.
    const QDateTime morning(now.date(), QTime(0, 5), Qt::OffsetFromUTC, 9 * 3600);
    // One test, all right, just after midnight.
    testAt(record, morning, 10);
    show(bookLines(10));
    expectWhole(drawnChart(window), 1, 1);
    // A second test that day: two points apart, one mean.
    testAt(record, morning.addSecs(3600), 0);
    show(bookLines(10));
    DrawnChart drawn = drawnChart(window);
    expectWhole(drawn, 2, 1);
    // Scores of 100 and 0, an hour apart, count as two tests and average 50.
    EXPECT_DOUBLE_EQ(drawn.means[0]->at(0).y(), 50);
    EXPECT_LT(drawn.time->max().toMSecsSinceEpoch() - drawn.time->min().toMSecsSinceEpoch(), 2 * 86400 * 1000LL);
    // Two days three weeks before: the mean line does not bridge the weeks between.
    testAt(record, morning.addDays(-21), 5);
    // Both days lie within the last 30, so they show without the whole-span box.
    testAt(record, morning.addDays(-20), 7);
    show(bookLines(10));
    drawn = drawnChart(window);
    expectWhole(drawn, 4, 2);
    // The runs come in time order: first the two neighbouring days joined by a line, then today
    // alone, which only its marked point makes visible.
    EXPECT_EQ(drawn.means[0]->count(), 2);
    EXPECT_EQ(drawn.means[1]->count(), 1);
}

// Widening the window widens the Japanese column, which holds the longest texts.
TEST_F(WindowFixture, ExtraWidthGoesToTheJapaneseColumn)
{
    show(bookLines(3));
    window.resize(900, 700);
    // Lets the layout settle before the widths are read.
    QTest::qWait(10);
    QHeaderView* header = list->horizontalHeader();
    const int japanese = header->sectionSize(RecordListModel::Japanese);
    const int due = header->sectionSize(RecordListModel::Due);
    const int english = header->sectionSize(RecordListModel::English);
    window.resize(1100, 700);
    QTest::qWait(10);
    // Of the 200 pixels added, more than 150 must reach this column, while the two checked next
    // get none.
    EXPECT_GT(header->sectionSize(RecordListModel::Japanese), japanese + 150);
    EXPECT_EQ(header->sectionSize(RecordListModel::Due), due);
    EXPECT_EQ(header->sectionSize(RecordListModel::English), english);
}

TEST_F(WindowFixture, TheDrawIsChosenAndEveryControlSpeaks)
{
    show(bookLines(3));
    auto* draw = window.findChild<QComboBox*>(QStringLiteral("drawBox"));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->itemText(0), QStringLiteral("ランダム"));
    EXPECT_EQ(draw->itemText(1), QStringLiteral("苦手な単語と復習時期の単語を優先"));
    // Set before the spy exists, so the spy counts only the change made by the key, from row 1 up
    // to row 0.
    window.setDraw(QuestionDraw::Weighted);
    EXPECT_EQ(draw->currentIndex(), 1);
    QSignalSpy chosen(&window, &RecordWindow::drawChosen);
    draw->setFocus();
    QTest::keyClick(draw, Qt::Key_Up);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().value<QuestionDraw>(), QuestionDraw::Random);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("学習の記録"));
    // A screen reader needs a name for controls that have no label text of their own.
    EXPECT_FALSE(draw->accessibleName().isEmpty());
    EXPECT_FALSE(window.findChild<QChartView*>(QStringLiteral("chartView"))->accessibleName().isEmpty());
    EXPECT_FALSE(list->accessibleName().isEmpty());
    for (int box = 1; box <= 5; ++box)
        EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("boxBar%1").arg(box))->accessibleName().isEmpty());
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().isEmpty());
    EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("wholeSpanBox"))->text().isEmpty());
}
