// Merging another writer's version of the word book into the editor's: three ways by
// lines with what was last read or written as the base, and a union for a sync tool's
// conflict copy.
#include "wordbook/linemerge.h"

#include "formats/plaintext.h"

#include <gtest/gtest.h>

namespace {

QStringList split(const char* text)
{
    return text[0] == '\0' ? QStringList() : QString::fromUtf8(text).split(QLatin1Char('|'));
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

struct MergeCase
{
    const char* what;
    const char* base;
    const char* ours;
    const char* theirs;
    const char* merged;  // in the editor's order: ours less what goes, then what comes
};

TEST(MergeLines, AppliesEachSidesAdditionsAndRemovalsAsAMultiset)
{
    const MergeCase cases[] = {
        {"nothing changed", "a|b", "a|b", "a|b", "a|b"},
        {"only ours changed", "a|b", "a|b|c", "a|b", "a|b|c"},
        {"only theirs added", "a|b", "a|b", "a|b|c", "a|b|c"},
        {"theirs removed a line unchanged here", "a|b|c", "a|b|c", "a|c", "a|c"},
        {"both added different lines", "a", "a|o", "a|t", "a|o|t"},
        {"both added the same line: held once", "a", "a|n", "n|a", "a|n"},
        {"one side removed, the other added", "a|b", "a|b|o", "a", "a|o"},
        {"both removed the same line", "a|b", "a", "a", "a"},
        {"theirs removed a line ours removed and added again", "a|b", "a|b", "a", "a"},
        {"a line edited on both sides: both versions", "a|k_x", "a|k_y", "a|k_z", "a|k_y|k_z"},
        {"edited here, removed there: ours stays", "a|k_x", "a|k_y", "a", "a|k_y"},
        {"removed here, edited there: theirs comes", "a|k_x", "a", "a|k_z", "a|k_z"},
        {"a duplicate typed here survives theirs' removal", "d", "d|d", "", "d"},
        {"theirs made a duplicate", "d|e", "d|e", "d|d|e", "d|e|d"},
        {"theirs dropped one of two duplicates", "d|d|e", "e|d|d", "d|e", "e|d"},
        {"ours dropped one of two duplicates, theirs dropped the other", "d|d", "d", "d", "d"},
        {"empty lines count as lines", "a||", "a||", "a|", "a|"},
        {"an empty line added there", "a", "a", "a|", "a|"},
        {"an empty base: theirs all new", "", "o", "t|o", "o|t"},
        {"theirs emptied the file, ours unchanged", "a|b", "a|b", "", ""},
        {"theirs emptied the file, ours typed on", "a|b", "a|b|n", "", "n"},
        {"order does not count", "a|b|c", "c|b|a", "b|a|c", "c|b|a"},
    };
    for (const MergeCase& c : cases) {
        const QStringList base = split(c.base);
        const QStringList ours = split(c.ours);
        const QStringList theirs = split(c.theirs);
        const LineMerge merge = mergeLines(viewsOf(base), viewsOf(ours), viewsOf(theirs));
        EXPECT_EQ(mergedLines(viewsOf(ours), merge), split(c.merged)) << c.what;
        EXPECT_TRUE(std::is_sorted(merge.removedLines.begin(), merge.removedLines.end())) << c.what;
    }
}

TEST(MergeLines, DropsTheLastOfEqualLinesAndAddsInTheirsOrder)
{
    const QStringList base = split("x|a|x|x");
    const QStringList ours = split("x|b|x|x");
    const QStringList theirs = split("x|a|z|y|z");
    const LineMerge merge = mergeLines(viewsOf(base), viewsOf(ours), viewsOf(theirs));
    EXPECT_EQ(merge.removedLines, (std::vector<qsizetype>{2, 3}));
    EXPECT_EQ(merge.addedLines, split("z|y|z"));
}

TEST(MergeLines, MergingTheSameVersionAgainChangesNothing)
{
    const QStringList base = split("a|b|c");
    const QStringList ours = split("a|c|o");
    const QStringList theirs = split("a|b|t");
    const QStringList merged = mergedLines(viewsOf(ours), mergeLines(viewsOf(base), viewsOf(ours), viewsOf(theirs)));
    // Once merged, theirs is the new base: the same file a second time brings nothing.
    EXPECT_TRUE(mergeLines(viewsOf(theirs), viewsOf(merged), viewsOf(theirs)).isEmpty());
    EXPECT_EQ(sorted(merged), split("a|o|t"));
}

// The file's line ends are the reader's business: a file written with CR LF and the
// same lines with LF merge as equal lines.
TEST(MergeLines, LineEndsOfTheFileDoNotMakeLinesDiffer)
{
    const QStringList base = readPlainText("a_x\r\nb_y\r\n");
    const QStringList theirs = readPlainText("a_x\nb_y\nc_z\n");
    const QStringList ours = base;
    const LineMerge merge = mergeLines(viewsOf(base), viewsOf(ours), viewsOf(theirs));
    EXPECT_TRUE(merge.removedLines.empty());
    EXPECT_EQ(merge.addedLines, QStringList({u"c_z"_qs}));
    const QStringList crOnly = readPlainText("a_x\rb_y\r");
    EXPECT_TRUE(mergeLines(viewsOf(base), viewsOf(ours), viewsOf(crOnly)).isEmpty());
}

// A merge in the background that was cancelled ends by what the check throws; the
// check is looked at every few thousand lines of each pass, so that it ends soon.
TEST(MergeLines, TheCancelCheckIsCalledOftenAndEndsTheMerge)
{
    QStringList base;
    for (int i = 0; i < 200'000; ++i)
        base.append(QStringLiteral("word%1_語%1").arg(i));
    QStringList theirs = base.mid(10);
    theirs.append(QStringLiteral("new_よそ"));
    const auto baseViews = viewsOf(base);
    const auto theirViews = viewsOf(theirs);
    int checks = 0;
    const LineMerge merge = mergeLines(baseViews, baseViews, theirViews, [&checks] { ++checks; });
    EXPECT_EQ(merge.removedLines.size(), 10u);
    // base and theirs are counted, ours looked up and walked back: at least one check
    // every 16,384 lines of each.
    EXPECT_GE(checks, (4 * 200'000) / 16'384 - 4);
    struct Cancelled {};
    int checksBeforeTheEnd = 0;
    EXPECT_THROW(mergeLines(baseViews, baseViews, theirViews,
                            [&checksBeforeTheEnd] {
                                if (++checksBeforeTheEnd == 2)
                                    throw Cancelled{};
                            }),
                 Cancelled);
    EXPECT_EQ(checksBeforeTheEnd, 2);
}

TEST(LinesMissingFrom, IsAUnionThatRemovesNothing)
{
    struct Case
    {
        const char* ours;
        const char* theirs;
        const char* missing;
    };
    const Case cases[] = {
        {"a|b", "b|c", "c"},
        {"a|b", "", ""},
        {"", "a|a", "a|a"},
        {"a", "a|a|b", "a|b"},      // theirs holds a twice: one more
        {"a|a", "a", ""},
        {"a|", "|||", "||"},        // empty lines: four in theirs, one in ours
        {"k_x", "k_y", "k_y"},
    };
    for (const Case& c : cases) {
        const QStringList ours = split(c.ours);
        const QStringList theirs = split(c.theirs);
        EXPECT_EQ(linesMissingFrom(viewsOf(ours), viewsOf(theirs)), split(c.missing)) << c.ours << " / " << c.theirs;
    }
}

} // namespace
