/*
 * Packs lists of lines into newline-terminated strings and unpacks them again, as copies or as
 * views. The line count kept beside each text limits how far it is read back and lets the result
 * be reserved in advance.
 */
#include "formats/linepiece.h"

LinePiece pieceOf(const QStringList& lines)
{
    // One extra unit a line for its "\n": "ab" and "c" need 3 + 2 = 5.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    LinePiece piece;
    piece.text.reserve(size);
    for (const QString& line : lines) {
        piece.text += line;
        piece.text += QLatin1Char('\n');
    }
    piece.lineCount = lines.size();
    return piece;
}

LinePieces piecesOf(const QStringList& lines, qsizetype perPiece)
{
    LinePieces pieces;
    // perPiece must be above 0, or first would never advance. Five lines with perPiece 2 give
    // pieces of 2, 2 and 1.
    for (qsizetype first = 0; first < lines.size(); first += perPiece)
        pieces.push_back(pieceOf(lines.mid(first, perPiece)));
    return pieces;
}

qsizetype lineCountOf(const LinePieces& pieces)
{
    qsizetype count = 0;
    for (const LinePiece& piece : pieces)
        count += piece.lineCount;
    return count;
}

qsizetype appendLinesOfText(QStringList& lines, QStringView text, qsizetype count)
{
    return forEachLineIn(text, count, [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
}

std::vector<QStringView> lineViewsOf(const std::vector<QString>& texts, qsizetype lineCount)
{
    std::vector<QStringView> lines;
    lines.reserve(size_t(lineCount));
    for (const QString& text : texts) {
        // The limit covers all texts together, so each one gets only what is left of it; at 0 the
        // remaining texts add nothing.
        forEachLineIn(text, lineCount - qsizetype(lines.size()), [&lines](QStringView line) {
            lines.push_back(line);
            return true;
        });
    }
    return lines;
}

QStringList linesOf(const LinePieces& pieces)
{
    QStringList lines;
    lines.reserve(lineCountOf(pieces));
    for (const LinePiece& piece : pieces)
        appendLinesOfText(lines, piece.text, piece.lineCount);
    return lines;
}
