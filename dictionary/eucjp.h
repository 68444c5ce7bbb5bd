#pragma once

#include <QByteArrayView>
#include <QString>

// Text from EUC-JP bytes through glibc iconv ("EUC-JP": JIS X 0208, half-width
// katakana after 0x8E, JIS X 0212 after 0x8F). A byte sequence that is no EUC-JP
// character becomes U+FFFD, one for each byte skipped, so that a damaged line never
// swallows the line end after it.
QString decodeEucJp(QByteArrayView bytes);
