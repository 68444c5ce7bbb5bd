// libFuzzer target for the EDICT reader (dictionary/edictdictionary): any input must
// be read without a crash or hang, and every match of a look-up have its headword.
// scripts/fuzz.sh SECONDS edict runs it on fuzz/edict-corpus.
#include "dictionary/edictdictionary.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EdictDictionary dictionary;
    dictionary.loadBytes(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const char16_t* word : {u"apple", u"run", u"to run", u"", u"(P)", u"a"}) {
        for (const EdictDictionary::Match& match : dictionary.lookUp(word)) {
            if (match.headword.isEmpty())
                std::abort();
        }
    }
    return 0;
}
