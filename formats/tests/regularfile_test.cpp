// Opening the learner's files: only a regular file is opened, and nothing else that
// may stand in its place ever blocks the open.
#include "formats/errortext.h"
#include "formats/regularfile.h"
#include "testsupport/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#ifdef Q_OS_UNIX
#include "testsupport/nonregularfile.h"
#include "testsupport/returnswithin.h"

namespace {

// Puts each kind of thing at the path, opens it for reading and for appending, and checks the
// outcome and the reason given for a refusal.
TEST(RegularFile, OnlyARegularFileIsOpenedAndNothingBlocks)
{
    struct Case
    {
        const char* what;
        // Sets up what stands at path and returns false if that could not be done, which ends the
        // test before the open.
        std::function<bool(const QString& path, QTemporaryDir& folder)> make;
        // What is expected when reading; for appending, the missing file is the one exception and
        // is worked out in the loop.
        bool opened;
        FileReason reason;
    };
    const Case cases[] = {
        {"a file", [](const QString& path, QTemporaryDir&) { writeBytes(path, "text\n"); return true; }, true, {}},
        {"a link to a file",
         [](const QString& path, QTemporaryDir& folder) {
             writeBytes(folder.filePath(QStringLiteral("target")), "text\n");
             return QFile::link(folder.filePath(QStringLiteral("target")), path);
         },
         true, {}},
        {"nothing", [](const QString&, QTemporaryDir&) { return true; }, false, FileReason::of(ENOENT)},
        {"a folder", [](const QString& path, QTemporaryDir&) { return QDir().mkdir(path); }, false, FileReason::of(EISDIR)},
        {"a pipe", [](const QString& path, QTemporaryDir&) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; },
         false, FileReason::notRegular()},
        {"a link to a pipe",
         [](const QString& path, QTemporaryDir& folder) {
             const QString pipe = folder.filePath(QStringLiteral("pipe"));
             return ::mkfifo(QFile::encodeName(pipe).constData(), 0666) == 0 && QFile::link(pipe, path);
         },
         false, FileReason::notRegular()},
    };
    // Both directions are needed, because a pipe can hold up an open for reading as well as one
    // for writing while its other end is closed.
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly),
                                           QIODevice::OpenMode(QIODevice::Append | QIODevice::Unbuffered)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode & QIODevice::Append ? ", appending" : ", reading"));
            // A new folder for each case, since every make starts from an unused path and would
            // otherwise meet what the case before left there.
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("mimi.record"));
            ASSERT_TRUE(c.make(path, folder));
            QFile file(path);
            FileReason why;
            bool opened = false;
            // A plain open of a pipe without a partner waits indefinitely, so the call runs under
            // a limit of five seconds and a blocking open shows as a failure.
            EXPECT_TRUE(returnsWithin(std::chrono::seconds(5), path, [&] { opened = openRegularFile(file, mode, &why); }));
            // Appending makes a missing file.
            const bool expectOpened = c.opened || (mode & QIODevice::Append && c.reason.errorNumber == ENOENT);
            EXPECT_EQ(opened, expectOpened);
            if (!expectOpened) {
                // Reasons are compared by their text, which is the part the user sees.
                EXPECT_EQ(reasonText(why), reasonText(c.reason));
            }
            if (opened && mode & QIODevice::Append) {
                // The file is closed before it is read back. Only the end is compared, because the
                // file may already hold "text\n" or may have just been created.
                EXPECT_EQ(file.write("more\n"), 5);
                file.close();
                EXPECT_TRUE(readBytes(path).endsWith("more\n"));
            }
        }
    }
}

TEST(RegularFile, SocketsAndDevicesAreNoFiles)
{
    for (const nonregular::Kind kind : nonregular::kindsToTest()) {
        SCOPED_TRACE(nonregular::nameOf(kind));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimi.ini"));
        // Declared after folder and so destroyed before it, while the folder still exists.
        const nonregular::NonRegularFile node(kind, path);
        ASSERT_TRUE(node.made());
        for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::OpenMode(QIODevice::Append)}) {
            QFile file(path);
            FileReason why;
            EXPECT_FALSE(openRegularFile(file, mode, &why));
            EXPECT_TRUE(why.notRegularFile);
        }
        // Neither refused open may have replaced or changed what stands at the path, so this is
        // checked after both modes.
        EXPECT_TRUE(node.isIntact());
        EXPECT_TRUE(isSpecialFile(path));
    }
}

} // namespace
#endif
