#pragma once

#include "formats/linetexts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

// An RTF document in code page 932 whose paragraphs are the lines. Characters CP932
// cannot hold are written as \uN with a '?' fallback. readRtf gives back exactly
// the lines (lines hold no CR or LF).
QByteArray writeRtf(LineRange lines);
// The same document handed to put in pieces of about a megabyte, in order, so that
// no buffer of the whole is made; writing stops when put gives false.
void writeRtf(LineRange lines, const std::function<bool(QByteArrayView piece)>& put);
// Whether writeRtf(lines) is exactly data; stops at the first difference.
bool isWrittenAs(LineRange lines, QByteArrayView data);
