// Fuzz target for the word book file readers: a libFuzzer program in a MIMI_FUZZ
// build (scripts/fuzz.sh), otherwise run over the corpus by the test command.
// Any input must read without a crash; the lines read must hold no line break,
// reading them in pieces must give the same lines, and writing them and reading them
// back must give the same lines.
#include "formats/plaintext.h"
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> lines = readRtf(bytes);
    const QStringList plain = readPlainText(bytes);
    if (readRtf(writeRtf(plain)) != plain)
        std::abort();
    if (!lines)
        return 0;
    for (const QString& line : *lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            std::abort();
    }
    QStringList inPieces;
    readRtfInPieces(bytes, 3, [&inPieces](QStringList&& piece) { inPieces += piece; });
    if (inPieces != *lines)
        std::abort();
    if (readRtf(writeRtf(*lines)) != lines)
        std::abort();
    return 0;
}
