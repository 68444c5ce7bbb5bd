#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Lines held as one text, each line followed by "\n": a large word book on its way into
// the editor is a few large strings instead of a string a line.
struct LinePiece
{
    QString text;
    qsizetype lineCount = 0;
};
using LinePieces = std::vector<LinePiece>;

// The lines in one piece.
LinePiece pieceOf(const QStringList& lines);
// The lines in pieces of perPiece lines (the last may hold fewer; none for no lines).
LinePieces piecesOf(const QStringList& lines, qsizetype perPiece);
qsizetype lineCountOf(const LinePieces& pieces);
// The lines of pieces, in order.
QStringList linesOf(const LinePieces& pieces);
// The first (at most) lineCount lines of texts, each line followed by "\n" in them, as
// views into them.
std::vector<QStringView> lineViewsOf(const std::vector<QString>& texts, qsizetype lineCount);
// Appends to lines the first (at most) count lines of text, each followed by "\n" in it;
// gives how many it appended.
qsizetype appendLinesOfText(QStringList& lines, QStringView text, qsizetype count);

// Hands take each of the first (at most) count lines of text, each followed by "\n" in
// it, as a view, until take gives false; gives how many it handed.
template<typename Take>
qsizetype forEachLineIn(QStringView text, qsizetype count, Take take)
{
    qsizetype handed = 0;
    qsizetype start = 0;
    while (handed < count) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            break;
        ++handed;
        if (!take(text.sliced(start, end - start)))
            break;
        start = end + 1;
    }
    return handed;
}
