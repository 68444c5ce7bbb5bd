// libFuzzer target for reading a file as a list of entries (formats/listentries).
// Any input must read without a crash or hang, give the read error or entries;
// no entry holds a line break, none is blank, and a word book written from the
// entries gives them back. scripts/fuzz.sh SECONDS list runs it on fuzz/list-corpus.
#include "formats/error.h"
#include "formats/listentries.h"
#include "formats/rtfreader.h"
#include "formats/rtfwriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList entries;
    try {
        entries = listEntries(bytes);
    } catch (const Error&) {
        return 0;
    }
    for (const QString& entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n') || entry.trimmed().isEmpty())
            std::abort();
    }
    if (readRtf(writeRtf(entries)) != entries)
        std::abort();
    return 0;
}
