/*
 * Serves a table of word pairs and their answer figures to a Qt view, and reorders it in place.
 * The pair texts stay in the pair table; each row carries figures and a pairIndex into that table,
 * so sorting moves rows and leaves the table as it is. Figures are loaded first, in a model reset,
 * and cells are then made into text on request. The time given with the figures decides which
 * pairs read as due until the next load.
 */
#include "recordwindow/recordlistmodel.h"

#include <QDateTime>

#include <algorithm>

namespace {
const QString never = QStringLiteral("―");

QString dateText(qint64 seconds, const QString& format)
{
    // Without a time zone argument, Qt gives the date in the system's local time.
    return QDateTime::fromSecsSinceEpoch(seconds).toString(format);
}

// A number key of a row for the sort; pairs never asked sort after the others.
qint64 numberKey(const PairFigures& row, int column)
{
    // Stands in for a figure an unasked pair doesn't have, so that ascending order puts it after
    // every real box or time.
    constexpr qint64 last = std::numeric_limits<qint64>::max();
    switch (column) {
    case RecordListModel::Asked: return row.asked;
    case RecordListModel::Right: return row.right;
    case RecordListModel::LastAsked: return row.wasAsked() ? row.lastAsked : last;
    case RecordListModel::Box: return row.wasAsked() ? row.box : last;
    case RecordListModel::Due: return row.wasAsked() ? row.due : last;
    default: return 0;
    }
}
}

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordListModel::setFigures(PairTable pairs, std::vector<PairFigures> figures, qint64 now)
{
    // The reset makes attached views drop their selection and read everything anew. Rows keep the
    // order given; nothing is sorted here.
    beginResetModel();
    m_pairs = std::move(pairs);
    m_rows = std::move(figures);
    m_now = now;
    endResetModel();
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::TextAlignmentRole))
        return {};
    const PairFigures& row = m_rows[std::size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return index.column() == Asked || index.column() == Right || index.column() == Box
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    switch (index.column()) {
    case English: return m_pairs.pair(row.pairIndex).english;
    case Japanese: return m_pairs.pair(row.pairIndex).japanese;
    case Asked: return QString::number(row.asked);
    case Right:
        // The division drops the fraction: 2 right of 3 asked gives 200 / 3, shown as 66%. Unasked
        // pairs take the other branch, away from a division by zero.
        return row.wasAsked() ? QStringLiteral("%1（%2%）").arg(row.right).arg(row.right * 100 / row.asked)
                              : QStringLiteral("0");
    case LastAsked: return row.wasAsked() ? dateText(row.lastAsked, QStringLiteral("yyyy/MM/dd HH:mm")) : never;
    case Box: return row.wasAsked() ? QString::number(row.box) : never;
    case Due:
        if (!row.wasAsked())
            return never;
        return row.due <= m_now ? QStringLiteral("今すぐ") : dateText(row.due, QStringLiteral("yyyy/MM/dd"));
    default: return {};
    }
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles must stand in the order of the Column enum, which indexes them.
    static const QString titles[ColumnCount] = {
        QStringLiteral("英語"),     QStringLiteral("日本語"), QStringLiteral("出題"),     QStringLiteral("正解"),
        QStringLiteral("最後の出題"), QStringLiteral("箱"),     QStringLiteral("復習時期"),
    };
    return section >= 0 && section < ColumnCount ? titles[section] : QVariant();
}

void RecordListModel::sort(int column, Qt::SortOrder order)
{
    // Must come before the persistent indexes are read, as listeners may create theirs on this
    // signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> pairsBefore;
    for (const QModelIndex& index : before)
        pairsBefore.push_back(m_rows[std::size_t(index.row())].pairIndex);

    // Every sort starts from weakest first. The stable sorts below keep that order among equal
    // keys, in both directions; a column below 0 stops here.
    std::sort(m_rows.begin(), m_rows.end(), isWeaker);
    if (column == English || column == Japanese) {
        std::vector<std::pair<QString, PairFigures>> keyed;
        keyed.reserve(m_rows.size());
        for (const PairFigures& row : m_rows) {
            WordPair pair = m_pairs.pair(row.pairIndex);
            keyed.emplace_back(column == English ? std::move(pair.english) : std::move(pair.japanese), row);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
            // "Apple" and "apple" compare equal, so the weaker comes first.
            const int compared = QString::compare(a.first, b.first, Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            m_rows[i] = keyed[i].second;
    } else if (column >= Asked && column < ColumnCount) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [column, order](const PairFigures& a, const PairFigures& b) {
            const qint64 left = numberKey(a, column);
            const qint64 right = numberKey(b, column);
            return order == Qt::AscendingOrder ? left < right : left > right;
        });
    }

    // Rows chosen before the sort stay chosen.
    std::vector<int> rowOfPair(m_rows.size());
    // Inverts the rows: pair to new row. This needs each pairIndex to be unique and below the row
    // count.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        rowOfPair[std::size_t(m_rows[i].pairIndex)] = int(i);
    QModelIndexList after;
    // If pair 7 moved from row 2 to row 0, its index becomes row 0 in the same column.
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(rowOfPair[std::size_t(pairsBefore[std::size_t(i)])], before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
