// The time from F5 to the speech service receiving the word, against a real
// speech-dispatcher started here on a private socket (its dummy output plays nothing;
// its log gives the time each text arrived): in the main window on the line under the
// cursor and in the test window on the question, median and worst of 20 each, and the
// first F5 of a run, which reaches the service first.
#include "app/shell.h"
#include "testsupport/speechservice.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
struct Timing
{
    qint64 milliseconds = -1;  // -1: the word never arrived
};

// Presses F5 in widget and waits (up to 30 s) for the service to receive one text
// more than it had; gives the time from the key to its arrival by the service's log.
qint64 timeF5(const PrivateSpeechService& service, QWidget* widget)
{
    const std::size_t before = service.received().size();
    const QDateTime pressed = QDateTime::currentDateTime();
    QTest::keyClick(widget, Qt::Key_F5);
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        const auto received = service.received();
        if (received.size() > before && received.back().time.isValid())
            return pressed.msecsTo(received.back().time);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(2);
    }
    return -1;
}

void printFigures(const char* what, std::vector<qint64> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty() || times.front() < 0) {
        std::printf("%-44s the service received nothing\n", what);
        return;
    }
    std::printf("%-44s median %4lld ms, worst %4lld ms (%zu presses)\n", what,
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()), times.size());
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!PrivateSpeechService::isInstalled()) {
        std::printf("speech-dispatcher is not installed (scripts/install-deps.sh installs it)\n");
        return 1;
    }
    PrivateSpeechService service;
    if (!service.isRunning()) {
        std::printf("speech-dispatcher did not start:\n%s\n", service.logText().right(2000).constData());
        return 1;
    }
    pointSpeechClientsAt(service.address());

    QTemporaryDir folder;
    QFile book(folder.filePath(QStringLiteral("mimi.ttk")));
    if (!book.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 40; ++i)
        book.write(QStringLiteral("word%1_語%1\r\n").arg(i).toUtf8());
    book.close();
    Shell shell(folder.filePath(QStringLiteral("mimi.ttk")), folder.filePath(QStringLiteral("mimi.ini")));
    shell.start();
    Windows& w = shell.windows();
    if (!QTest::qWaitForWindowActive(w.mainWindow.get()))
        return 1;
    auto* editor = w.mainWindow->findChild<QPlainTextEdit*>(QStringLiteral("editor"));
    editor->setFocus();

    auto putCursorOnLine = [editor](int line) {
        editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(line)));
    };
    putCursorOnLine(0);
    printFigures("first F5 of a run (the service reached first)", {timeF5(service, editor)});

    std::vector<qint64> mainWindow;
    for (int i = 1; i <= 20; ++i) {
        putCursorOnLine(i);
        mainWindow.push_back(timeF5(service, editor));
    }
    printFigures("F5 in the main window", mainWindow);

    w.mainWindow->findChild<QPushButton*>(QStringLiteral("testButton"))->click();
    w.directionDialog->setItemIndex(0);  // English to Japanese: F5 speaks the question
    w.directionDialog->findChild<QPushButton*>(QStringLiteral("startButton"))->click();
    if (!QTest::qWaitForWindowActive(w.testWindow.get()))
        return 1;
    QWidget* answerBox = w.testWindow->findChild<QWidget*>(QStringLiteral("answerBox"));
    std::vector<qint64> testWindow;
    for (int i = 0; i < 20; ++i)
        testWindow.push_back(timeF5(service, answerBox));
    printFigures("F5 in the test window", testWindow);
    std::printf("goal: at most 150 ms from F5 to the service\n");
    w.testWindow->close();
    shell.shutDown();
    return 0;
}
