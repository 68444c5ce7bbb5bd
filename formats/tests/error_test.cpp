/*
 * Checks the Japanese wording of errors on three levels: the reason for a system error number or a
 * failed file device, the full text of an Error, and the message made from a caught exception. The
 * expected strings are written out here, so a change of wording has to be made here as well. For
 * an Error, one expected text per case is held against errorText, message() and what(), which
 * keeps the three in step.
 */
#include "formats/error.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

struct ReasonCase
{
    int errorNumber;
    const char* reason;
};

class SystemReason : public testing::TestWithParam<ReasonCase> {};

// The tests run under the C locale, where the system's own texts are English.
TEST_P(SystemReason, IsJapaneseWhateverTheLocale)
{
    // On failure the system's own text for the number is printed too, which tells which table row
    // failed.
    EXPECT_EQ(systemReason(GetParam().errorNumber), QString::fromUtf8(GetParam().reason))
        << qt_error_string(GetParam().errorNumber).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, SystemReason, testing::Values(
    ReasonCase{EACCES, "許可がありません"},
    ReasonCase{EPERM, "許可されていない操作です"},
    ReasonCase{ENOENT, "そのようなファイルやディレクトリはありません"},
    ReasonCase{EISDIR, "ディレクトリです"},
    ReasonCase{ENOTDIR, "ディレクトリではありません"},
    ReasonCase{EROFS, "読み込み専用ファイルシステムです"},
    ReasonCase{ENOSPC, "デバイスに空き領域がありません"},
    ReasonCase{EFBIG, "ファイルが大きすぎます"},
    ReasonCase{ENXIO, "そのようなデバイスやアドレスはありません"}));

TEST(SystemReason, OfAFileDeviceIsJapaneseToo)
{
    QTemporaryDir folder;
    QFile missing(folder.filePath(QStringLiteral("missing.ttk")));
    // The open has to fail first: the reason is then taken from the error the device is left with,
    // here the one worded like ENOENT in the table.
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemReason(missing), QStringLiteral("そのようなファイルやディレクトリはありません"));

    // A path through a file, as if the file were a folder.
    const QString file = folder.filePath(QStringLiteral("file"));
    writeBytes(file, "x");
    // "file" is a regular file, so using it as a folder gives the reason worded like ENOTDIR.
    // QSaveFile shows that the device overload is not bound to QFile.
    QSaveFile underFile(file + QStringLiteral("/mimi.ttk"));
    ASSERT_FALSE(underFile.open(QIODevice::WriteOnly));
    EXPECT_EQ(systemReason(underFile), QStringLiteral("ディレクトリではありません"));
}

TEST(SystemReason, AnotherReasonIsTheSystemsOwn)
{
    // EPIPE has no row in the table above; for such a number the system's text comes through
    // unchanged.
    EXPECT_EQ(systemReason(EPIPE), qt_error_string(EPIPE));
}

// Each kind of error is worded in one place; the path is shown absolute and the
// reason as the system gives it.
TEST(ErrorText, EachKindHasItsText)
{
    // The first case passes the bare name "mimi.ttk" and others this absolute path; both must give
    // the same text, which shows that errorText resolves relative paths.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("mimi.ttk"));
    struct Case
    {
        Error error;
        QString text;
    };
    // A reason is set after the path with ". " between them, and without a reason that part is
    // left out altogether. ReadFailed and WriteFailed show neither path nor reason, even when a
    // path is given. A reason with number 0 is shown by its own text.
    const Case cases[] = {
        {Error(Error::Kind::CannotOpen, QStringLiteral("mimi.ttk"), FileReason::of(EISDIR)),
         QStringLiteral("ファイル \"%1\". ディレクトリです は開けません").arg(path)},
        {Error(Error::Kind::CannotCreate, path, FileReason::notRegular()),
         QStringLiteral("ファイル \"%1\". 通常のファイルではありません を作成できません").arg(path)},
        {Error(Error::Kind::CannotCreate, path, FileReason{0, QStringLiteral("Unknown error"), false}),
         QStringLiteral("ファイル \"%1\". Unknown error を作成できません").arg(path)},
        {Error(Error::Kind::ReadFailed, path), QStringLiteral("ストリームからの読み込みに失敗しました")},
        {Error(Error::Kind::WriteFailed, path, {}, ENOSPC), QStringLiteral("ストリームへの書き込みに失敗しました")},
        {Error(Error::Kind::LineInsertFailed), QStringLiteral("RichEdit での行の挿入エラー")},
        {Error(Error::Kind::CannotWrite, QStringLiteral("mimi.ini")),
         QDir::current().absoluteFilePath(QStringLiteral("mimi.ini")) + QStringLiteral(" に書き込めません")},
        {Error(Error::Kind::CannotWrite, path, FileReason::of(EFBIG), EFBIG),
         path + QStringLiteral(". ファイルが大きすぎます に書き込めません")},
        {Error(Error::Kind::CannotWrite, path, FileReason::notRegular()),
         path + QStringLiteral(". 通常のファイルではありません に書き込めません")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorText(c.error), c.text);
        EXPECT_EQ(c.error.message(), c.text);
        // what() carries the same text as UTF-8 bytes, since it can only return a char string.
        EXPECT_STREQ(c.error.what(), c.text.toUtf8().constData());
    }
    // The number behind an error stays with it for the advice, whatever its text says.
    EXPECT_EQ(Error(Error::Kind::WriteFailed, path, {}, ENOSPC).errorNumber(), ENOSPC);
}

TEST(MessageOf, NeverTheLibrarysOwnText)
{
    EXPECT_EQ(messageOf(Error(Error::Kind::ReadFailed)),
              QStringLiteral("ストリームからの読み込みに失敗しました"));
    // Only an Error brings its own text to the user. bad_alloc has a fixed one, and other standard
    // exceptions share a general one, so their English what() is not shown.
    EXPECT_EQ(messageOf(std::bad_alloc()), QStringLiteral("メモリが不足しています"));
    EXPECT_EQ(messageOf(std::runtime_error("out of range!")), QStringLiteral("予期しないエラーが発生しました"));
    EXPECT_EQ(messageOf(std::length_error("vector::_M_default_append")),
              QStringLiteral("予期しないエラーが発生しました"));
}

} // namespace
