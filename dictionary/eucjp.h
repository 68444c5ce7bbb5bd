#pragma once

#include <QByteArrayView>
#include <QString>

// Text from EUC-JP bytes as glibc iconv ("EUC-JP") reads them: JIS X 0208 and the
// half-width katakana after 0x8E from tables built from iconv once, JIS X 0212 after
// 0x8F through iconv itself. A byte sequence that is no EUC-JP character becomes
// U+FFFD, one for each byte skipped, so that a damaged line never swallows the line
// end after it.
QString decodeEucJp(QByteArrayView bytes);
