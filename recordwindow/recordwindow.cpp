#include "recordwindow/recordwindow.h"

#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/programicon.h"
#include "record/scorechart.h"
#include "recordwindow/bookrecord.h"
#include "recordwindow/recordexport.h"
#include "recordwindow/recordlistmodel.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QShortcut>
#include <QStandardPaths>
#include <QSignalBlocker>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
constexpr qint64 day = 86400;
constexpr int recentDays = 30;
// The chart draws one point a test up to this many; of more tests it draws this many
// spread evenly over them. Each point is an item of its own for the chart to make and
// draw (thousands take the window's opening past a third of a second), and more than
// this many stand on top of each other anyway; the daily means take every test.
constexpr int maxScorePoints = 500;

const QString randomItem = QStringLiteral("ランダム");
const QString weightedItem = QStringLiteral("苦手な単語と復習時期の単語を優先");

QString exportFilters()
{
    return QStringLiteral("単語帳 (*.ttk);;タブ区切り (*.tsv);;CSV (*.csv)");
}

// The path with the extension of the chosen filter when it has none of the three.
QString withExtension(QString path, const QString& filter)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ttk") || suffix == QLatin1String("tsv") || suffix == QLatin1String("csv"))
        return path;
    if (filter.contains(QLatin1String("*.tsv")))
        return path + QStringLiteral(".tsv");
    if (filter.contains(QLatin1String("*.csv")))
        return path + QStringLiteral(".csv");
    return path + QStringLiteral(".ttk");
}

// The learner's documents folder, or else the home folder.
QString exportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// The save dialog, with the suggested name as a word book; choosing another type
// changes the name's extension with it (the dialog's own rule in a save dialog).
QString chooseExportPath(QWidget* window, const QString& suggestedName)
{
    QFileDialog dialog(window, QStringLiteral("書き出す"), exportFolder(), exportFilters());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggestedName + QStringLiteral(".ttk"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withExtension(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
}

QString summaryText(const ScoreSummary& summary, bool wholeSpan)
{
    const QString span = wholeSpan ? QStringLiteral("全期間") : QStringLiteral("過去%1日").arg(recentDays);
    if (summary.tests == 0)
        return span + QStringLiteral("のテストはありません。");
    return QStringLiteral("%1：テスト %2 回、平均 %3 点、最高 %4 点、最低 %5 点")
        .arg(span)
        .arg(summary.tests)
        .arg(summary.mean)
        .arg(summary.best)
        .arg(summary.worst);
}
}

RecordWindow::RecordWindow(QWidget* parent) : QWidget(parent), m_model(new RecordListModel(this))
{
    setWindowTitle(QStringLiteral("学習の記録"));
    setWindowIcon(programIcon());
    setFont(windowFont(pGothic, 12));
    m_choosePath = chooseExportPath;

    // The chart, with its text twin under it.
    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("chartView"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(360, 180);
    m_chartView->setAccessibleName(QStringLiteral("テストの点数のグラフ"));
    m_wholeSpanBox = new QCheckBox(QStringLiteral("全期間を表示"), this);
    m_wholeSpanBox->setObjectName(QStringLiteral("wholeSpanBox"));
    m_chartSummary = new QLabel(this);
    m_chartSummary->setObjectName(QStringLiteral("chartSummary"));
    auto* chartGroup = new QGroupBox(QStringLiteral("テストの点数"), this);
    auto* chartLayout = new QVBoxLayout(chartGroup);
    chartLayout->addWidget(m_chartView, 1);
    auto* chartLine = new QHBoxLayout;
    chartLine->addWidget(m_chartSummary, 1);
    chartLine->addWidget(m_wholeSpanBox);
    chartLayout->addLayout(chartLine);

    // The counts, and the pairs in each box as small bars.
    m_countsLabel = new QLabel(this);
    m_countsLabel->setObjectName(QStringLiteral("countsLabel"));
    m_countsLabel->setWordWrap(true);
    auto* countsGroup = new QGroupBox(QStringLiteral("数"), this);
    auto* countsLayout = new QVBoxLayout(countsGroup);
    countsLayout->addWidget(m_countsLabel);
    auto* bars = new QGridLayout;
    for (int box = 1; box <= leitnerBoxes; ++box) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("boxBar%1").arg(box));
        bar->setTextVisible(true);
        bar->setFormat(QStringLiteral("%v"));
        bar->setRange(0, 1);
        bar->setValue(0);
        auto* label = new QLabel(QStringLiteral("箱%1").arg(box), this);
        label->setBuddy(bar);
        bars->addWidget(label, box - 1, 0);
        bars->addWidget(bar, box - 1, 1);
        m_boxBars.push_back(bar);
    }
    countsLayout->addLayout(bars);

    // The word list.
    m_listView = new QTableView(this);
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setAccessibleName(QStringLiteral("単語の一覧"));
    m_listView->setModel(m_model);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setWordWrap(false);
    m_listView->verticalHeader()->hide();
    m_listView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_listView->verticalHeader()->setDefaultSectionSize(m_listView->fontMetrics().height() + 6);
    // The room the columns leave goes to the Japanese column, the one most often cut.
    m_listView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_listView->horizontalHeader()->setSectionResizeMode(RecordListModel::Japanese, QHeaderView::Stretch);
    m_listView->horizontalHeader()->setStretchLastSection(false);
    // Arrows move inside the list; Tab leaves it (and Ctrl+Tab, see eventFilter).
    m_listView->setTabKeyNavigation(false);
    m_listView->installEventFilter(this);
    m_listView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_listView->setSortingEnabled(true);
    m_listView->setMinimumHeight(160);
    // Narrow enough that every column, the due date last, shows in the list's room
    // on a 1024 x 768 screen.
    const int widths[] = {100, 100, 44, 78, 128, 36, 84};
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_listView->setColumnWidth(column, widths[column]);

    // The buttons and the draw.
    m_weakTestButton = new QPushButton(QStringLiteral("苦手な単語でテスト"), this);
    m_weakTestButton->setObjectName(QStringLiteral("weakTestButton"));
    auto* exportButton = new QPushButton(QStringLiteral("書き出す…"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    auto* drawLabel = new QLabel(QStringLiteral("出題のしかた"), this);
    m_drawBox = new QComboBox(this);
    m_drawBox->setObjectName(QStringLiteral("drawBox"));
    m_drawBox->addItems({randomItem, weightedItem});
    m_drawBox->setAccessibleName(QStringLiteral("出題のしかた"));
    drawLabel->setBuddy(m_drawBox);
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // How typed answers are judged: each lenient rule a box, all off at first.
    auto* judgingGroup = new QGroupBox(QStringLiteral("判定"), this);
    judgingGroup->setObjectName(QStringLiteral("judgingGroup"));
    auto* judgingLayout = new QVBoxLayout(judgingGroup);
    const std::pair<const char*, QString> judgingBoxes[] = {
        {"ignoreCaseBox", QStringLiteral("大文字と小文字を区別しない")},
        {"ignoreWidthBox", QStringLiteral("全角と半角を区別しない")},
        {"kanaAsOneBox", QStringLiteral("ひらがなとカタカナを区別しない")},
        {"alternativesBox", QStringLiteral("区切られた答えはどれか一つで正解")},
        {"optionalPartsBox", QStringLiteral("括弧の中は省いてもよい")},
    };
    for (const auto& [name, text] : judgingBoxes) {
        auto* box = new QCheckBox(text, judgingGroup);
        box->setObjectName(QLatin1String(name));
        judgingLayout->addWidget(box);
        m_judgingBoxes.push_back(box);
        connect(box, &QCheckBox::clicked, this, [this] { emit judgingRulesChosen(judgingRules()); });
    }

    // Two columns, so that the window fits a small screen: on the left the chart and
    // the word list, which take the room the window has; on the right, as narrow as
    // their texts, the counts, the settings and the buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_weakTestButton);
    buttons->addWidget(exportButton);
    auto* drawLine = new QHBoxLayout;
    drawLine->addWidget(drawLabel);
    drawLine->addWidget(m_drawBox, 1);
    auto* closeLine = new QHBoxLayout;
    closeLine->addStretch(1);
    closeLine->addWidget(closeButton);

    auto* left = new QVBoxLayout;
    left->addWidget(chartGroup, 3);
    left->addWidget(m_listView, 4);
    auto* right = new QVBoxLayout;
    right->addWidget(countsGroup);
    right->addWidget(judgingGroup);
    right->addLayout(drawLine);
    right->addLayout(buttons);
    auto* listeningButton = new QPushButton(QStringLiteral("聞き取りテスト"), this);
    listeningButton->setObjectName(QStringLiteral("listeningTestButton"));
    right->addWidget(listeningButton);
    connect(listeningButton, &QPushButton::clicked, this, &RecordWindow::listeningTestRequested);
    right->addStretch(1);
    right->addLayout(closeLine);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    resize(960, 700);

    // Tab goes down the left column, then down the right one.
    QWidget* const tabOrder[] = {m_chartView, m_wholeSpanBox, m_listView, m_judgingBoxes[0], m_judgingBoxes[1],
                                 m_judgingBoxes[2], m_judgingBoxes[3], m_judgingBoxes[4], m_drawBox,
                                 m_weakTestButton, exportButton, listeningButton, closeButton};
    m_chartView->setFocusPolicy(Qt::StrongFocus);
    for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(m_weakTestButton, &QPushButton::clicked, this, &RecordWindow::requestWeakTest);
    connect(exportButton, &QPushButton::clicked, this, &RecordWindow::exportPairs);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(m_drawBox, &QComboBox::activated, this, &RecordWindow::chooseDraw);
    connect(m_wholeSpanBox, &QCheckBox::toggled, this, &RecordWindow::showChart);
}

RecordWindow::~RecordWindow() = default;

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab leave the list as Tab and Shift+Tab do, as they
    // leave every control that takes Tab itself.
    if (watched == m_listView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    if (isVisible())
        emit closed();
    event->accept();
}

void RecordWindow::setFigures(PairTable pairs, RecordFigures figures, qint64 now, int localOffset)
{
    m_now = now;
    m_localOffset = localOffset;
    m_figures = std::move(figures);
    m_weakPairs.clear();
    for (const int index : ::weakPairs(m_figures.pairs, recordPairsOf(pairs)))
        m_weakPairs.push_back(pairs.pair(index));
    // The figures come weakest first: the indicator goes without a sort.
    {
        const QSignalBlocker quiet(m_listView->horizontalHeader());
        m_listView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    m_model->setFigures(std::move(pairs), std::move(m_figures.pairs), now);
    m_figures.pairs.clear();  // the model holds them now

    const RecordCounts& counts = m_figures.counts;
    // Without answers there is no rate to tell.
    const QString rightRate =
        counts.answers > 0 ? QStringLiteral("%1%").arg(counts.rightPercent()) : QStringLiteral("―");
    m_countsLabel->setText(QStringLiteral("単語帳の単語：%1\n出題した単語：%2\nテスト：%3 回\n解答：%4\n正解率：%5")
                               .arg(counts.pairsInBook)
                               .arg(counts.pairsAsked)
                               .arg(counts.testsFinished)
                               .arg(counts.answers)
                               .arg(rightRate));
    for (int box = 0; box < leitnerBoxes; ++box) {
        QProgressBar* bar = m_boxBars[std::size_t(box)];
        bar->setRange(0, std::max(counts.pairsAsked, 1));
        bar->setValue(counts.inBox[std::size_t(box)]);
        bar->setAccessibleName(QStringLiteral("箱%1の単語 %2").arg(box + 1).arg(counts.inBox[std::size_t(box)]));
    }
    m_weakTestButton->setEnabled(!m_weakPairs.empty());
    showChart();
}

void RecordWindow::setDraw(QuestionDraw draw)
{
    m_drawBox->setCurrentIndex(draw == QuestionDraw::Weighted ? 1 : 0);
}

void RecordWindow::setJudgingRules(const JudgingRules& rules)
{
    const bool ticked[] = {rules.ignoreCase, rules.ignoreWidth, rules.kanaAsOne, rules.alternatives,
                           rules.optionalParts};
    for (std::size_t i = 0; i < m_judgingBoxes.size(); ++i)
        m_judgingBoxes[i]->setChecked(ticked[i]);
}

JudgingRules RecordWindow::judgingRules() const
{
    return {m_judgingBoxes[0]->isChecked(), m_judgingBoxes[1]->isChecked(), m_judgingBoxes[2]->isChecked(),
            m_judgingBoxes[3]->isChecked(), m_judgingBoxes[4]->isChecked()};
}

std::vector<WordPair> RecordWindow::weakPairs() const
{
    return m_weakPairs;
}

void RecordWindow::requestWeakTest()
{
    const std::vector<WordPair> pairs = weakPairs();
    if (!pairs.empty())
        emit weakTestRequested(pairs);
}

std::vector<WordPair> RecordWindow::chosenOrWeakPairs() const
{
    QModelIndexList rows = m_listView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return weakPairs();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<WordPair> pairs;
    for (const QModelIndex& index : rows)
        pairs.push_back(m_model->pairAt(index.row()));
    return pairs;
}

void RecordWindow::exportPairs()
{
    const std::vector<WordPair> pairs = chosenOrWeakPairs();
    if (pairs.empty()) {
        showMessageBox(this, programTitle,
                       QStringLiteral("書き出す単語がありません。一覧で書き出す単語を選んでください。"),
                       QMessageBox::Information);
        return;
    }
    const QString path = m_choosePath(this, suggestedExportName(m_wordBookName, QDate::currentDate()));
    if (!path.isEmpty())
        ::exportPairs(path, pairs);
}

void RecordWindow::chooseDraw(int item)
{
    emit drawChosen(item == 1 ? QuestionDraw::Weighted : QuestionDraw::Random);
}

void RecordWindow::showChart()
{
    const bool wholeSpan = m_wholeSpanBox->isChecked();
    const qint64 from = wholeSpan ? 0 : m_now - recentDays * day;
    const ScoreSummary summary = summarizeScores(m_figures.tests, from);
    m_chartSummary->setText(summaryText(summary, wholeSpan));
    m_chartView->setAccessibleDescription(m_chartSummary->text());
    const ScoreChart chart = scoreChart(m_figures.tests, from, m_now, m_localOffset);

    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto* scores = new QScatterSeries;
    scores->setName(QStringLiteral("テストの点数"));
    scores->setMarkerSize(7);
    QList<QPointF> points;
    points.reserve(qsizetype(chart.scores.size()));
    for (const ChartPoint& point : chart.scores)
        points.append(QPointF(double(point.time) * 1000, point.score));
    if (points.size() > maxScorePoints) {
        QList<QPointF> spread;
        spread.reserve(maxScorePoints);
        for (qsizetype i = 0; i < maxScorePoints; ++i)
            spread.append(points[(i * points.size() + points.size() / 2) / maxScorePoints]);
        points = std::move(spread);
    }
    scores->replace(points);
    m_chart->addSeries(scores);
    // Each run of days with tests is a line of its own, with a mark on each day, so
    // that a day alone shows its mean too; the legend names the first one.
    std::vector<QLineSeries*> means;
    for (std::size_t run = 0; run < std::max<std::size_t>(chart.meanRuns.size(), 1); ++run) {
        auto* series = new QLineSeries;
        series->setName(QStringLiteral("１日の平均"));
        series->setPointsVisible(true);
        QList<QPointF> runPoints;
        if (run < chart.meanRuns.size()) {
            for (const ChartPoint& point : chart.meanRuns[run])
                runPoints.append(QPointF(double(point.time) * 1000, point.score));
        }
        series->replace(runPoints);
        m_chart->addSeries(series);
        if (!means.empty()) {
            series->setPen(means.front()->pen());
            for (QLegendMarker* marker : m_chart->legend()->markers(series))
                marker->setVisible(false);
        }
        means.push_back(series);
    }

    auto* timeAxis = new QDateTimeAxis;
    // One day: its hours, every four (the range is the day and two hours either side),
    // the date in the title. Within two days the hours tell the tests apart; beyond,
    // the dates.
    const bool hours = chart.timeTo - chart.timeFrom <= 2 * day + day / 5;
    timeAxis->setFormat(chart.oneDay ? QStringLiteral("H:mm") : hours ? QStringLiteral("M/d H:mm") : QStringLiteral("M/d"));
    timeAxis->setRange(QDateTime::fromSecsSinceEpoch(chart.timeFrom), QDateTime::fromSecsSinceEpoch(chart.timeTo));
    timeAxis->setTickCount(chart.oneDay ? 8 : hours ? 5 : 7);
    const QDateTime middle = QDateTime::fromSecsSinceEpoch((chart.timeFrom + chart.timeTo) / 2, Qt::OffsetFromUTC, m_localOffset);
    timeAxis->setTitleText(chart.oneDay ? QStringLiteral("時刻（%1）").arg(middle.toString(QStringLiteral("M/d")))
                                        : QStringLiteral("日付"));
    auto* scoreAxis = new QValueAxis;
    scoreAxis->setRange(chart.scoreFrom, chart.scoreTo);
    // Ticks on 0, 20, ... 100, the range's margins without a label.
    scoreAxis->setTickType(QValueAxis::TicksDynamic);
    scoreAxis->setTickAnchor(0);
    scoreAxis->setTickInterval(20);
    scoreAxis->setLabelFormat(QStringLiteral("%d"));
    scoreAxis->setTitleText(QStringLiteral("点数"));
    m_chart->addAxis(timeAxis, Qt::AlignBottom);
    m_chart->addAxis(scoreAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : m_chart->series()) {
        series->attachAxis(timeAxis);
        series->attachAxis(scoreAxis);
    }
}
