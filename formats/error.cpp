#include "formats/error.h"

#include <QFileDevice>
#include <cerrno>
#include <iterator>
#include <new>

namespace {

struct Reason
{
    int errorNumber;
    const char* text;
};

// The C library's Japanese texts for the errors that opening, writing, renaming and
// making folders can meet.
const Reason reasons[] = {
    {EACCES, "許可がありません"},
    {EPERM, "許可されていない操作です"},
    {ENOENT, "そのようなファイルやディレクトリはありません"},
    {EISDIR, "ディレクトリです"},
    {ENOTDIR, "ディレクトリではありません"},
    {EROFS, "読み込み専用ファイルシステムです"},
    {ENOSPC, "デバイスに空き領域がありません"},
#ifdef EDQUOT
    {EDQUOT, "ディスク使用量制限を超過しました"},
#endif
    {EFBIG, "ファイルが大きすぎます"},
    {EEXIST, "ファイルが存在します"},
    {ENAMETOOLONG, "ファイル名が長すぎます"},
#ifdef ELOOP
    {ELOOP, "シンボリックリンクの階層が多すぎます"},
#endif
    {ENXIO, "そのようなデバイスやアドレスはありません"},
    {EIO, "入力/出力エラーです"},
    {EBUSY, "デバイスもしくはリソースがビジー状態です"},
    {EMFILE, "ファイルを開きすぎです"},
    {ENOMEM, "メモリを確保できません"},
};

} // namespace

QString systemReason(int errorNumber)
{
    for (const Reason& reason : reasons) {
        if (reason.errorNumber == errorNumber)
            return QString::fromUtf8(reason.text);
    }
    return qt_error_string(errorNumber);
}

QString systemReason(const QFileDevice& file)
{
    // Qt keeps no error number, only the system's text for it (qt_error_string of
    // the failing call's errno), in whatever language the locale gives: the number
    // is found again by that text.
    const QString text = file.errorString();
    for (const Reason& reason : reasons) {
        if (text == qt_error_string(reason.errorNumber))
            return QString::fromUtf8(reason.text);
    }
    if (file.error() == QFileDevice::PermissionsError)
        return systemReason(EACCES);
    return text;
}

QString notRegularFileReason()
{
    return QStringLiteral("通常のファイルではありません");
}

QString messageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("メモリが不足しています");
    return QStringLiteral("予期しないエラーが発生しました");
}
