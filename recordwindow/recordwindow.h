#pragma once

#include "record/recordfigures.h"
#include "learnerfiles/settings.h"
#include "wordtest/leniency.h"
#include "wordtest/wordtest.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class RecordListModel;

class QChart;
class QChartView;

// The window 学習の記録: the learner's tests as a chart over time, the counts, the
// word list of the word book with what the record says of each pair, a test of the
// weak pairs, the export of pairs and the choice of the ordinary test's draw. It shows
// the figures the record computes; it keeps no record of its own.
class RecordWindow : public QWidget
{
    Q_OBJECT
public:
    // Asks where to export, suggesting a file name without its extension; an empty
    // path exports nothing.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& suggestedName)>;

    explicit RecordWindow(QWidget* parent = nullptr);
    ~RecordWindow() override;

    // Shows the figures of the word book's pairs (pairs is its table), read at now
    // (seconds since the epoch), local time localOffset seconds ahead of UTC.
    void setFigures(PairTable pairs, RecordFigures figures, qint64 now, int localOffset);
    void setDraw(QuestionDraw draw);
    // Ticks the boxes of the group 判定 as the rules are.
    void setJudgingRules(const JudgingRules& rules);
    JudgingRules judgingRules() const;
    void setSavePathChooser(SavePathChooser chooser) { m_choosePath = std::move(chooser); }
    // The word book's name without its extension, for the export's suggested name.
    void setWordBookName(const QString& name) { m_wordBookName = name; }

    // The pairs a weak-word test asks: the ten weakest asked pairs in box 1 or 2.
    std::vector<WordPair> weakPairs() const;

signals:
    // 苦手な単語でテスト: a test of these pairs.
    void weakTestRequested(const std::vector<WordPair>& pairs);
    // 聞き取りテスト: a test of ten words heard and typed in English.
    void listeningTestRequested();
    // 出題のしかた changed.
    void drawChosen(QuestionDraw draw);
    // A box of the group 判定 was ticked or cleared: the rules the boxes now show.
    void judgingRulesChosen(const JudgingRules& rules);
    // The learner closed the window: the window under it takes the focus back.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void requestWeakTest();
    void exportPairs();
    void chooseDraw(int item);
    void showChart();
    std::vector<WordPair> chosenOrWeakPairs() const;

    RecordListModel* m_model;
    RecordFigures m_figures;
    std::vector<WordPair> m_weakPairs;
    qint64 m_now = 0;
    int m_localOffset = 0;
    SavePathChooser m_choosePath;
    QString m_wordBookName = QStringLiteral("mimi");

    QChartView* m_chartView;
    QChart* m_chart;
    QCheckBox* m_wholeSpanBox;
    QLabel* m_chartSummary;
    QLabel* m_countsLabel;
    std::vector<QProgressBar*> m_boxBars;
    QTableView* m_listView;
    QPushButton* m_weakTestButton;
    QComboBox* m_drawBox;
    // The boxes of the group 判定, in the order of JudgingRules' fields.
    std::vector<QCheckBox*> m_judgingBoxes;
};
