#include "platform/windowframe.h"
#include "recordwindow/bookrecord.h"
#include "recordwindow/recordexport.h"
#include "recordwindow/recordlistmodel.h"
#include "recordwindow/recordwindow.h"
#include "wordbook/listimport.h"
#include "wordtest/pairtable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QChartView>
#include <QComboBox>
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
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::OffsetFromUTC, 9 * 3600);

QStringList bookLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("word%1_語%1").arg(i);
    return lines;
}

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
    qint64 minute = 0;
    for (const auto& [pair, answers] : history) {
        for (const QChar a : answers) {
            const QString english = QStringLiteral("word%1").arg(pair);
            const QString japanese = QStringLiteral("語%1").arg(pair);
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
        record.read();
    }

    void show(const QStringList& lines)
    {
        const PairTable pairs = tableOf(lines);
        window.setFigures(pairs, bookFigures(record, pairs), now.toSecsSinceEpoch(), now.offsetFromUtc());
        window.show();
        list = window.findChild<QTableView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            texts << list->model()->index(row, column).data().toString();
        return texts;
    }

    QTemporaryDir folder;
    LearningRecord record{folder.filePath(QStringLiteral("mimi.record"))};
    RecordWindow window;
    QTableView* list = nullptr;
};
}

TEST_F(WindowFixture, TheListIsWeakestFirstAndSortsByEachColumn)
{
    answer(record, {{0, u"rrr"_qs}, {1, u"w"_qs}, {2, u"rw"_qs}, {3, u"r"_qs}, {4, u"rwr"_qs}, {5, u"wr"_qs}, {7, u"rrrrrr"_qs}});
    show(bookLines(9));
    EXPECT_EQ(column(RecordListModel::English),
              QStringList({u"word1"_qs, u"word2"_qs, u"word5"_qs, u"word4"_qs, u"word3"_qs, u"word0"_qs, u"word7"_qs, u"word6"_qs, u"word8"_qs}));
    EXPECT_EQ(column(RecordListModel::Box), QStringList({u"1"_qs, u"1"_qs, u"2"_qs, u"2"_qs, u"2"_qs, u"4"_qs, u"5"_qs, u"―"_qs, u"―"_qs}));
    EXPECT_EQ(column(RecordListModel::Right).at(3), QStringLiteral("2（66%）"));
    EXPECT_EQ(column(RecordListModel::Due).at(7), QStringLiteral("―"));

    // By the number of answers, most first; pairs never asked at the end.
    list->horizontalHeader()->setSortIndicator(RecordListModel::Asked, Qt::DescendingOrder);
    EXPECT_EQ(column(RecordListModel::English).first(), QStringLiteral("word7"));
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
    const PairTable pairs = tableOf(bookLines(40));
    window.setFigures(pairs, bookFigures(record, pairs), now.toSecsSinceEpoch(), now.offsetFromUtc());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(area.width(), 1024);
    QWidget owner;
    owner.setGeometry(QRect(area.bottomRight() - QPoint(200, 150), QSize(180, 120)));
    owner.show();

    showWindowOver(&window, &owner);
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
        if (child->isVisible() && !child->isWindow()) {
            EXPECT_TRUE(window.rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    }
}

TEST_F(WindowFixture, TheCountsAndTheChartsTextTwin)
{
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
    EXPECT_EQ(summary->text(), QStringLiteral("過去30日：テスト 1 回、平均 75 点、最高 75 点、最低 75 点"));
    EXPECT_EQ(chart->accessibleDescription(), summary->text());
    window.findChild<QCheckBox*>(QStringLiteral("wholeSpanBox"))->setChecked(true);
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
    for (int i = 0; i < 12; ++i)
        history[i] = i < 5 ? QStringLiteral("w") : QStringLiteral("r");
    history[12] = QStringLiteral("rrr");
    history[13] = QStringLiteral("rrrr");
    answer(record, history);
    QStringList lines = bookLines(14);
    lines << QStringLiteral("word0_語0");
    show(lines);
    ASSERT_TRUE(weakTest->isEnabled());
    QSignalSpy requests(&window, &RecordWindow::weakTestRequested);
    QTest::mouseClick(weakTest, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1);
    const auto pairs = requests.front().front().value<std::vector<WordPair>>();
    std::vector<WordPair> expected;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
        expected.push_back({QStringLiteral("word%1").arg(i), QStringLiteral("語%1").arg(i)});
    EXPECT_EQ(pairs, expected);

    // They make a test of exactly those pairs, scored on their number.
    WordTest test;
    ASSERT_TRUE(test.startWithPairs({expected.begin(), expected.begin() + 4}));
    std::set<QString> asked;
    while (!test.isLastQuestion()) {
        test.drawQuestion(Direction::JapaneseToEnglish);
        asked.insert(test.expectedAnswer());
        test.judgeAnswer(test.expectedAnswer());
    }
    EXPECT_EQ(asked, (std::set<QString>{u"word0"_qs, u"word1"_qs, u"word2"_qs, u"word3"_qs}));
    EXPECT_EQ(test.finish(), QStringLiteral("4 問正解  100 点です。"));
}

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
        test.setRandomSource(weightedDrawOf(record, test.pairs(), Direction::EnglishToJapanese, now.toSecsSinceEpoch()));
        test.start();
        std::set<int> asked;
        while (!test.isLastQuestion()) {
            const int index = test.drawQuestion();
            asked.insert(index);
            ++drawn[std::size_t(index)];
            test.judgeAnswer(QStringLiteral("x"));
        }
        ASSERT_EQ(asked.size(), 10u);
    }
    int weak = 0, learnt = 0, fresh = 0;
    for (int i = 0; i < 100; ++i)
        (i < 10 ? weak : i < 90 ? learnt : fresh) += drawn[std::size_t(i)];
    // Per pair, box-1 and new pairs come up about four times as often as learnt ones.
    EXPECT_GT(weak / 10.0, 2.5 * learnt / 80.0);
    EXPECT_GT(fresh / 10.0, 2.5 * learnt / 80.0);
    EXPECT_GT(learnt, 0);
}

TEST(Export, EveryFormatImportsBackAsTheSamePairs)
{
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
    for (const char* name : {"pairs.ttk", "pairs.tsv", "pairs.csv", "PAIRS.CSV"}) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        exportPairs(path, pairs);
        QStringList expected;
        for (const WordPair& pair : pairs)
            expected << pair.english + QLatin1Char('_') + pair.japanese;
        EXPECT_EQ(readListFile(path), expected) << name;
    }
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.tsv")), ExportFormat::Tsv);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.Csv")), ExportFormat::Csv);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x.ttk")), ExportFormat::WordBook);
    EXPECT_EQ(exportFormatOf(QStringLiteral("x")), ExportFormat::WordBook);
    EXPECT_EQ(pairTable({{u"a"_qs, u"b"_qs}, {u"c,d"_qs, u"e\"f"_qs}}, QLatin1Char(',')), "a,b\r\n\"c,d\",\"e\"\"f\"\r\n");
}

TEST_F(WindowFixture, ExportWritesTheChosenRowsOrElseTheWeakPairs)
{
    answer(record, {{0, u"w"_qs}, {1, u"w"_qs}, {2, u"rrrr"_qs}});
    show(bookLines(5));
    QString asked;
    window.setSavePathChooser([&](QWidget*) { return asked; });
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
    EXPECT_EQ(QDir(folder.path()).entryList({u"*.ttk"_qs, u"*.tsv"_qs, u"*.csv"_qs}, QDir::Files).size(), 2);
}

TEST_F(WindowFixture, TheDrawIsChosenAndEveryControlSpeaks)
{
    show(bookLines(3));
    auto* draw = window.findChild<QComboBox*>(QStringLiteral("drawBox"));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->itemText(0), QStringLiteral("ランダム"));
    EXPECT_EQ(draw->itemText(1), QStringLiteral("苦手な単語と復習時期の単語を優先"));
    window.setDraw(QuestionDraw::Weighted);
    EXPECT_EQ(draw->currentIndex(), 1);
    QSignalSpy chosen(&window, &RecordWindow::drawChosen);
    draw->setFocus();
    QTest::keyClick(draw, Qt::Key_Up);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().value<QuestionDraw>(), QuestionDraw::Random);

    EXPECT_EQ(window.windowTitle(), QStringLiteral("学習の記録"));
    EXPECT_FALSE(draw->accessibleName().isEmpty());
    EXPECT_FALSE(window.findChild<QChartView*>(QStringLiteral("chartView"))->accessibleName().isEmpty());
    EXPECT_FALSE(list->accessibleName().isEmpty());
    for (int box = 1; box <= 5; ++box)
        EXPECT_FALSE(window.findChild<QProgressBar*>(QStringLiteral("boxBar%1").arg(box))->accessibleName().isEmpty());
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().isEmpty());
    EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("wholeSpanBox"))->text().isEmpty());
}
