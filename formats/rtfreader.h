#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

// Whether data is an RTF document: it begins with "{\rtf".
bool isRtf(QByteArrayView data);

// The lines of any RTF document, paragraph by paragraph; std::nullopt when data is
// not RTF. Never fails on damaged RTF: what could be read is returned.
// Every \par (and \line) ends a line; text after the last one is one more line.
// Safe on untrusted input: no recursion, memory in proportion to data.
std::optional<QStringList> readRtf(QByteArrayView data);
// The same lines handed to take as they are read, piece lines at a time (the last
// piece may hold fewer, or none), on the caller's thread; false (and nothing handed
// out) when data is not RTF.
bool readRtfInPieces(QByteArrayView data, qsizetype piece, const std::function<void(QStringList&&)>& take);
