/*
 * Turns the core's errors, other exceptions and failed file operations into Japanese text for the
 * user. Reasons pass through reasonText and systemReason, which look an error number up in one
 * table and fall back on Qt's string for it. The same table is searched backwards by
 * systemErrorNumber, from a device's error string to the number, which is what saveFailureAdvice
 * chooses by.
 */
#include "formats/errortext.h"

#include "formats/error.h"

#include <QFileDevice>

#include <cerrno>
#include <new>

namespace {

// The text is decoded with fromUtf8, so these narrow literals must be compiled as UTF-8.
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

QString errorText(const Error& error)
{
    // There is no default label, so a compiler that checks enum switches can point out a new kind;
    // without a case it gets the general text at the end.
    switch (error.kind()) {
    case Error::Kind::CannotOpen:
        // The two-argument arg fills both places in one pass, so a path that itself contains "%2"
        // stays intact; chained calls would put the reason inside it.
        return QStringLiteral("ファイル \"%1\". %2 は開けません").arg(error.path(), reasonText(error.reason()));
    case Error::Kind::CannotCreate:
        return QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(error.path(), reasonText(error.reason()));
    case Error::Kind::ReadFailed:
        return QStringLiteral("ストリームからの読み込みに失敗しました");
    case Error::Kind::WriteFailed:
        return QStringLiteral("ストリームへの書き込みに失敗しました");
    case Error::Kind::LineInsertFailed:
        return QStringLiteral("RichEdit での行の挿入エラー");
    case Error::Kind::CannotWrite: {
        // The system's reason, when known, stands where the file messages put it.
        const QString reason = reasonText(error.reason());
        // With neither flag, number nor text in the reason, the longer form would show a stray ".
        // " after the path.
        if (reason.isEmpty())
            return QStringLiteral("%1 に書き込めません").arg(error.path());
        return QStringLiteral("%1. %2 に書き込めません").arg(error.path(), reason);
    }
    }
    return QStringLiteral("予期しないエラーが発生しました");
}

QString messageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    // The cast also matches types derived from bad_alloc, such as std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("メモリが不足しています");
    return QStringLiteral("予期しないエラーが発生しました");
}

QString reasonText(const FileReason& reason)
{
    // The order sets the precedence: this flag wins over an error number, and a number over the
    // stored text.
    if (reason.notRegularFile)
        return QStringLiteral("通常のファイルではありません");
    if (reason.errorNumber != 0)
        return systemReason(reason.errorNumber);
    return reason.systemText;
}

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
    return reasonText(FileReason::of(file));
}

int systemErrorNumber(const QFileDevice& file)
{
    // Qt keeps no error number, only the system's text for it (qt_error_string of
    // the failing call's errno), in whatever language the locale gives: the number
    // is found again by that text.
    const QString text = file.errorString();
    for (const Reason& reason : reasons) {
        // Both strings must come from the same locale to match. On a full disk the text equals
        // that of ENOSPC, so ENOSPC is returned and the advice is to make room.
        if (text == qt_error_string(reason.errorNumber))
            return reason.errorNumber;
    }
    return file.error() == QFileDevice::PermissionsError ? EACCES : 0;
}

QString saveFailureAdvice(int errorNumber)
{
    const QString closeAgain = QStringLiteral("もう一度終了してください。入力した単語はそのまま残っています。");
    switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("ディスクに空きを作ってから、") + closeAgain;
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます。ファイルの大きさの制限を確かめてから、") + closeAgain;
    case EROFS:
        return QStringLiteral("単語帳のある場所は読み込み専用です。書き込めるようにしてから、") + closeAgain;
    case EACCES:
    case EPERM:
        return QStringLiteral("単語帳ファイルとそのフォルダーに書き込めるようにしてから、") + closeAgain;
    default:
        // Takes 0, the unknown reason, along with each number that has no case above.
        return QStringLiteral("原因を取り除いてから、") + closeAgain;
    }
}
