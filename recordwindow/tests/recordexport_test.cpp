#include "formats/listentries.h"
#include "recordwindow/recordexport.h"

#include <gtest/gtest.h>

namespace {

// A pair as the table writes it, and the entry the list import reads back. The
// English half never holds a "_" (a word book line's first "_" separates the
// halves); a word book line holds no line break, so one in a field comes back as a
// space, as the import reads every line break in a field.
struct RoundTripCase
{
    const char* name;
    QString english;
    QString japanese;
    QString entry;
};

QString entryOf(const RoundTripCase& pair)
{
    return pair.entry.isNull() ? pair.english + u'_' + pair.japanese : pair.entry;
}

const RoundTripCase roundTripCases[] = {
    {"Plain", u"apple"_qs, u"りんご"_qs, {}},
    {"TabInEnglish", u"tab\there"_qs, u"タブ"_qs, {}},
    {"TabInJapanese", u"x"_qs, u"タブ\tあり"_qs, {}},
    {"TabsOnBothSidesAndAtTheEnds", u"\ta\t"_qs, u"\tb\t"_qs, {}},
    {"Comma", u"a, b"_qs, u"c,d"_qs, {}},
    {"Quotes", u"say \"hi\""_qs, u"\"引用\"です"_qs, {}},
    {"OnlyAQuote", u"\""_qs, u"\"\""_qs, {}},
    {"UnderscoreInJapanese", u"under"_qs, u"下線_のある_日本語"_qs, {}},
    {"UnderscoreCommaTabAndQuote", u"mix"_qs, u"a_b,\tc\"d"_qs, {}},
    {"LineBreaksBecomeSpaces", u"line\r\nbreak"_qs, u"a\nb\rc"_qs, u"line break_a b c"_qs},
    {"RtfAtTheStart", u"{\\rtf1 x}"_qs, u"y"_qs, {}},
    {"Backslash", u"a\\b"_qs, u"c\\"_qs, {}},
    {"SpacesAtTheEnds", u" spaced "_qs, u" 前後 "_qs, {}},
    {"EmptyJapanese", u"empty"_qs, QString(u""_qs), {}},
    {"EmptyEnglish", QString(u""_qs), u"x_y"_qs, {}},
    {"OutsideCodePage932", u"naïve 😀"_qs, u"𠮷"_qs, {}},
};

class TableRoundTrip : public testing::TestWithParam<QChar> {};

// Each pair alone in its file: the import decides the file's kind from it alone.
TEST_P(TableRoundTrip, EachPairAloneImportsBackEqual)
{
    for (const RoundTripCase& pair : roundTripCases) {
        const QByteArray table = pairTable({{pair.english, pair.japanese}}, GetParam());
        EXPECT_EQ(listEntries(table), QStringList{entryOf(pair)}) << pair.name << ": " << table.toStdString();
    }
}

TEST_P(TableRoundTrip, AllPairsInOneFileImportBackEqual)
{
    std::vector<WordPair> pairs;
    QStringList entries;
    for (const RoundTripCase& pair : roundTripCases) {
        pairs.push_back({pair.english, pair.japanese});
        entries << entryOf(pair);
    }
    EXPECT_EQ(listEntries(pairTable(pairs, GetParam())), entries);
}

// Files where every pair holds a "_" in its Japanese half, or a TAB: the kinds of
// file the import once took for a word book or a TAB-separated table.
TEST_P(TableRoundTrip, PairsThatEachHoldAnUnderscoreOrATabImportBackEqual)
{
    const std::vector<WordPair> pairs = {{u"a"_qs, u"b_c"_qs}, {u"d"_qs, u"e\tf_g"_qs}, {u"h"_qs, u"_"_qs}};
    EXPECT_EQ(listEntries(pairTable(pairs, GetParam())), QStringList({u"a_b_c"_qs, u"d_e\tf_g"_qs, u"h__"_qs}));
}

INSTANTIATE_TEST_SUITE_P(Separators, TableRoundTrip, testing::Values(QChar(u','), QChar(u'\t')),
                         [](const testing::TestParamInfo<QChar>& param) {
                             return param.param == u',' ? "Csv" : "Tsv";
                         });

} // namespace
