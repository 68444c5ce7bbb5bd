#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

// An RTF document in code page 932 whose paragraphs are the lines. Characters CP932
// cannot hold are written as \uN with a '?' fallback. readRtf gives back exactly
// the lines (lines hold no CR or LF).
QByteArray writeRtf(const QStringList& lines);
// The same document handed to put in pieces of about a megabyte, in order, so that
// no buffer of the whole is made; writing stops when put gives false.
void writeRtf(const QStringList& lines, const std::function<bool(QByteArrayView piece)>& put);
// The same document for lines that lie elsewhere (views into a few large texts).
void writeRtfFromViews(const std::vector<QStringView>& lines, const std::function<bool(QByteArrayView piece)>& put);
// The same document for the first lineCount lines of text held in chunks, each line
// followed by "\n" (a line mirror's copy), without a copy of each line.
void writeRtf(const std::vector<QString>& chunks, qsizetype lineCount,
              const std::function<bool(QByteArrayView piece)>& put);
// Whether writeRtf(lines) is exactly data; stops at the first difference.
bool isWrittenAs(const QStringList& lines, QByteArrayView data);
// The same for the first lineCount lines of text held in chunks, each line followed by "\n".
bool isWrittenAs(const std::vector<QString>& chunks, qsizetype lineCount, QByteArrayView data);
