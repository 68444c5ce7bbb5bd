#include "formats/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// Another reader of the word book file: where the office suite is installed, it
// must read what the writer writes as the same lines. (It shows runs of two or
// more spaces in documents of other writers as U+2006 + space, so none are here.)
namespace {

TEST(RtfLibreOffice, ReadsTheWrittenLinesAsTheSameParagraphs)
{
    const QString office = QStandardPaths::findExecutable(u"soffice"_qs);
    if (office.isEmpty())
        GTEST_SKIP() << "soffice is not installed";

    const QStringList lines = {
        u"apple_りんご"_qs, u""_qs, u"ソ_表"_qs, u"ボマ_ダ雲"_qs, u"能力_ソフト"_qs, u"アイウエオ_ABC"_qs,
        u"ｱｯﾌﾟﾙ_ﾘﾝｺﾞ"_qs, u"①②_㈱≒纊"_qs, u" lead"_qs, u"trail "_qs, u"a\tb\t\tc"_qs,
        u"😀_smile"_qs, u"𠮷野家"_qs, u"ŝ é ¥ 〜 € ©"_qs, u"\\par {\\b x} }{"_qs, u"?😀?é?"_qs,
        u""_qs, u"last"_qs,
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile rtf(dir.filePath(u"words.rtf"_qs));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(writeRtf(lines));
    rtf.close();

    QProcess process;
    process.start(office, {u"-env:UserInstallation="_qs + QUrl::fromLocalFile(dir.filePath(u"profile"_qs)).toString(),
                           u"--headless"_qs, u"--convert-to"_qs, u"txt:Text (encoded):UTF8,LF,,,"_qs,
                           u"--outdir"_qs, dir.path(), rtf.fileName()});
    ASSERT_TRUE(process.waitForFinished(180'000)) << "the office suite did not finish";

    QFile text(dir.filePath(u"words.txt"_qs));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << process.readAllStandardError().constData();
    QString converted = QString::fromUtf8(text.readAll());
    if (converted.startsWith(QChar(0xFEFF)))
        converted.remove(0, 1);
    ASSERT_TRUE(converted.endsWith(u'\n'));
    converted.chop(1);
    EXPECT_EQ(converted.split(u'\n'), lines);
}

} // namespace
