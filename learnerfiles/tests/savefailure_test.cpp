// The right reason for a save that fails, and the advice that follows it: a read-only
// file system is no missing permission, a file size limit no full disk.
#include "formats/error.h"
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

#ifdef Q_OS_LINUX
#include "testsupport/childprocess.h"
#endif

namespace {

TEST(SaveFailureAdvice, RoomOnTheDiskOnlyWhenTheDiskIsFull)
{
    const QString closeAgain = QStringLiteral("もう一度終了してください。入力した単語はそのまま残っています。");
    struct Case
    {
        int errorNumber;
        QString advice;
    };
    const Case cases[] = {
        {ENOSPC, QStringLiteral("ディスクに空きを作ってから、") + closeAgain},
        {EDQUOT, QStringLiteral("ディスクに空きを作ってから、") + closeAgain},
        {EFBIG, QStringLiteral("ファイルが大きすぎます。ファイルの大きさの制限を確かめてから、") + closeAgain},
        {EROFS, QStringLiteral("単語帳のある場所は読み込み専用です。書き込めるようにしてから、") + closeAgain},
        {EACCES, QStringLiteral("単語帳ファイルとそのフォルダーに書き込めるようにしてから、") + closeAgain},
        {EPERM, QStringLiteral("単語帳ファイルとそのフォルダーに書き込めるようにしてから、") + closeAgain},
        {EIO, QStringLiteral("原因を取り除いてから、") + closeAgain},
        {0, QStringLiteral("原因を取り除いてから、") + closeAgain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveFailureAdvice(c.errorNumber), c.advice) << c.errorNumber;
}

#ifdef Q_OS_LINUX
// The save's Error carries the system's reason, also where its message names none.
TEST(SaveFailureReason, EachFailureTellsItsSystemReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ttk"));
    enum : int { right = 0, noError = 10, wrongMessage = 11, wrongNumber = 12 };
    const auto check = [](const QString& target, const QString& message, int errorNumber) {
        try {
            saveWordBookFile(target, {QStringLiteral("a_x"), QString(40'000, QChar(u'長'))});
        } catch (const Error& error) {
            if (error.message() != message)
                return int(wrongMessage);
            return error.errorNumber() == errorNumber ? int(right) : int(wrongNumber);
        }
        return int(noError);
    };
    const QString writeFailed = QStringLiteral("ストリームへの書き込みに失敗しました");
    const auto cannotCreate = [](const QString& target, const char* reason) {
        return QStringLiteral("ファイル \"%1\". %2 を作成できません").arg(target, QString::fromUtf8(reason));
    };

    // A file size limit.
    EXPECT_EQ(childprocess::exitCodeWithFileSizeLimit(16, [&] { return check(path, writeFailed, EFBIG); }), right)
        << childprocess::outcomeLegend;
    // A full disk.
    int outcome = childprocess::exitCodeWithFileSystemOn(folder.path(), 64 * 1024, [&] {
        return check(path, writeFailed, ENOSPC);
    });
    if (outcome == childprocess::noMountNamespace)
        GTEST_SKIP() << "no mount namespace to be had";
    EXPECT_EQ(outcome, right) << childprocess::outcomeLegend;
    // A read-only file system: the file there, and a new file.
    outcome = childprocess::exitCodeWithFileSystemOn(folder.path(), 1024 * 1024, [&] {
        saveWordBookFile(path, {QStringLiteral("a_x")});
        if (!childprocess::makeReadOnly(QFileInfo(path).absolutePath()))
            return int(childprocess::noMountNamespace);
        const int existing = check(path, cannotCreate(path, "読み込み専用ファイルシステムです"), EROFS);
        if (existing != right)
            return existing;
        const QString other = QFileInfo(path).absoluteDir().filePath(QStringLiteral("new.ttk"));
        return check(other, cannotCreate(other, "読み込み専用ファイルシステムです"), EROFS);
    });
    EXPECT_EQ(outcome, right) << childprocess::outcomeLegend;
    // The folder the test left is as it was: the file systems were the children's.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
#endif

} // namespace
