/*
 * Turns an errno value into Japanese advice: a remedy for that cause, then the same request to
 * close again.
 */
#include "learnerfiles/savefailure.h"

#include <cerrno>

QString saveFailureAdvice(int errorNumber)
{
    const QString closeAgain = QStringLiteral("もう一度終了してください。入力した単語はそのまま残っています。");
    switch (errorNumber) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT; a used-up quota gets the full disk's advice.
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
        return QStringLiteral("原因を取り除いてから、") + closeAgain;
    }
}
