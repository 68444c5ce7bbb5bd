#include "bookwindow/filedrop.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct DropCase
{
    const char* name;
    QList<QUrl> urls;
    const char* text;
    QStringList files;
};

class DroppedFiles : public testing::TestWithParam<DropCase> {};

TEST_P(DroppedFiles, AreTheLocalFilesOfTheUrls)
{
    QMimeData data;
    if (!GetParam().urls.isEmpty())
        data.setUrls(GetParam().urls);
    if (GetParam().text)
        data.setText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(droppedFiles(&data), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedFiles, testing::Values(
    DropCase{"OneFile", {QUrl("file:///home/a/list.csv")}, nullptr, {"/home/a/list.csv"}},
    DropCase{"FilesInTheirOrder", {QUrl("file:///b.tsv"), QUrl("file:///a%20b/%E5%8D%98%E8%AA%9E.csv")}, "/b.tsv",
             {"/b.tsv", "/a b/単語.csv"}},
    DropCase{"TextOnly", {}, "/home/a/list.csv", {}},
    DropCase{"Link", {QUrl("https://example.org/list.csv")}, "https://example.org/list.csv", {}},
    DropCase{"FileAndLink", {QUrl("file:///a.csv"), QUrl("https://example.org/b.csv")}, nullptr, {}}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(DroppedFiles, NoDataIsNoFiles)
{
    EXPECT_TRUE(droppedFiles(nullptr).isEmpty());
}

} // namespace
