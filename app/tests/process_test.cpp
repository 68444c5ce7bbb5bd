// The program itself, started from a copy beside its own files and ended by the
// session's SIGTERM.
#include "store/cp932.h"
#include "store/settings.h"
#include "store/wordbookfile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the process's signal mask of the given kind ("SigCgt:" caught, "SigIgn:"
// ignored) holds the signal (Linux: /proc).
bool signalMaskHolds(qint64 pid, const QByteArray& kind, int signalNumber)
{
    const QByteArray status = readBytes(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(kind))
            return (line.mid(kind.size()).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

bool catchesSigterm(qint64 pid)
{
    return signalMaskHolds(pid, "SigCgt:", SIGTERM);
}

TEST(Program, SigtermRunsTheNormalShutDown)
{
    struct Case { const char* name; QString wordBook; QStringList saved; };
    const Case cases[] = {
        {"first run", {}, {}},
        {"plain text word book", "b_x\nGo_行く\na_y\n", {"Go_行く", "a_y", "b_x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("mimi"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIMI_EXECUTABLE), program));
        const QString wordBookPath = folder.filePath(QStringLiteral("mimi.ttk"));
        if (!c.wordBook.isNull()) {
            QFile file(wordBookPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(Cp932::encode(c.wordBook));
        }

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted());
        QDeadlineTimer deadline(20000);
        while (!catchesSigterm(process.processId()) && !deadline.hasExpired())
            QTest::qWait(10);
        ASSERT_TRUE(catchesSigterm(process.processId()));
        // A file size limit fails the save's write instead of killing the program.
        EXPECT_TRUE(signalMaskHolds(process.processId(), "SigIgn:", SIGXFSZ));
        ::kill(pid_t(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);

        EXPECT_TRUE(readBytes(wordBookPath).startsWith("{\\rtf"));
        EXPECT_EQ(loadWordBookFile(wordBookPath), c.saved);
        // The main window's frame centred: the same platform draws the same frame here.
        QWidget probe;
        probe.winId();
        const QPoint centred = centredPosition(QGuiApplication::primaryScreen()->geometry().size(),
                                               QSize(528, 382).grownBy(probe.windowHandle()->frameMargins()));
        EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("mimi.ini"))),
                  QStringLiteral("[Form]\r\nTop=%1\r\nLeft=%2\r\n[M1]\r\nMR=255\r\nMG=255\r\nMB=255\r\n")
                      .arg(centred.y()).arg(centred.x()).toUtf8());
    }
}
}
