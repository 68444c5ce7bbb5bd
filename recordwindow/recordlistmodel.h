#pragma once

#include "record/recordfigures.h"
#include "wordtest/wordtest.h"

#include <QAbstractTableModel>

// The word list of the record's window: every pair of the word book with what the
// record says of it, weakest first until a column is sorted. Texts are made only for
// the rows shown; the sort is the model's own (one key a row, made once a sort).
class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { English, Japanese, Asked, Right, LastAsked, Box, Due, ColumnCount };

    explicit RecordListModel(QObject* parent = nullptr);

    // pairs is the word book's table; figures its pairs, weakest first; now is when
    // the due column is read.
    void setFigures(PairTable pairs, std::vector<PairFigures> figures, qint64 now);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // By a column; a column below 0 is the weakest-first order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const PairFigures& figuresAt(int row) const { return m_rows.at(std::size_t(row)); }
    WordPair pairAt(int row) const { return m_pairs.pair(figuresAt(row).pairIndex); }

private:
    PairTable m_pairs;
    std::vector<PairFigures> m_rows;
    qint64 m_now = 0;
};
