/*
 * Checks which files a drop yields, each table row filling a QMimeData from its URLs and text.
 * Local file URLs come back as decoded paths in their given order. Text that looks like a path
 * counts for nothing, and a single web link among the URLs empties the whole result.
 */
#include "bookwindow/filedrop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct DropCase
{
    const char* name;
    QList<QUrl> urls;
    // Null where the drop has no text.
    const char* text;
    QStringList files;
};

class DroppedFiles : public testing::TestWithParam<DropCase> {};

TEST_P(DroppedFiles, AreTheLocalFilesOfTheUrls)
{
    QMimeData data;
    // An empty list is left unset, so that the data has no URL format at all.
    if (!GetParam().urls.isEmpty())
        data.setUrls(GetParam().urls);
    if (GetParam().text)
        data.setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(droppedFiles(&data), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedFiles, testing::Values(
    DropCase{"OneFile", {QUrl(u"file:///home/a/list.csv"_qs)}, nullptr, {u"/home/a/list.csv"_qs}},
    DropCase{"FilesInTheirOrder", {QUrl(u"file:///b.tsv"_qs), QUrl(u"file:///a%20b/%E5%8D%98%E8%AA%9E.csv"_qs)}, "/b.tsv",
             {u"/b.tsv"_qs, u"/a b/単語.csv"_qs}},
    DropCase{"TextOnly", {}, "/home/a/list.csv", {}},
    DropCase{"Link", {QUrl(u"https://example.org/list.csv"_qs)}, "https://example.org/list.csv", {}},
    DropCase{"FileAndLink", {QUrl(u"file:///a.csv"_qs), QUrl(u"https://example.org/b.csv"_qs)}, nullptr, {}}),
    [](const testing::TestParamInfo<DropCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(DroppedFiles, NoDataIsNoFiles)
{
    EXPECT_TRUE(droppedFiles(nullptr).isEmpty());
}

} // namespace
