// A large word book from start to close, as the program lives it, with every figure
// in one run. Usage: large_bench [lines] (default 1,000,000).
//
// The word book is made as store_bench makes it (entries of random letters and
// Japanese, in random order), with every (lines / 10,000)-th line beginning with
// "colour" and one line "zzfindme_目印" a few lines before the end. Three phases run in
// child processes of their own, each with the program's shell and a fresh data folder:
// - life: start to a window that takes keys, the whole load (every line in the editor,
//   the count line right), then a close request at once (sort and save); its CPU time
//   and peak memory; `LC_ALL=C sort` of the same lines follows in the same run;
// - quick: start, and a close request as soon as the window takes keys; CPU and peak;
// - work: keystroke in the editor, Find next across the whole book, test start,
//   autosave (the window thread's part), Replace all of 10,000 and of every line (a
//   replacement that holds its find text, then one that shares nothing with it).
#include "app/application.h"
#include "app/shell.h"
#include "bench/benchsupport.h"
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "formats/cp932.h"
#include "learnerfiles/wordbookfile.h"
#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"
#include "wordtest/directiondialog.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/testwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString findMark = QStringLiteral("zzfindme");

// The benchmarks' word book, every (count / 10,000)-th line beginning with "colour"
// (Replace all of 10,000) and one line a few before the end holding findMark.
QStringList makeWordBook(int count)
{
    QStringList lines = bench::makeWordBook(count);
    const int colourStep = std::max(1, count / 10000);
    for (int i = 0; i < count; i += colourStep)
        lines[i].prepend(QStringLiteral("colour"));
    if (count > 10)
        lines[count - 5] = findMark + QStringLiteral("_目印");
    return lines;
}

using bench::figuresOf;
using bench::Figures;
using bench::peakMemoryKiB;
using bench::pressKey;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until done() holds (or 120 s pass).
void processUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

QString countText(int count)
{
    return QStringLiteral("登録数　%1 語").arg(count);
}

// Answers every message box at once; remembers the first one's text and when it came.
class BoxAnswerer
{
public:
    BoxAnswerer()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (m_arrivedMs < 0) {
                    m_arrivedMs = msSince(m_clock);
                    m_text = box->text();
                }
                box->accept();
            }
        });
        m_timer.start();
    }
    void restart()
    {
        m_arrivedMs = -1;
        m_text.clear();
        m_clock.start();
    }
    double arrivedMs() const { return m_arrivedMs; }
    QString text() const { return m_text; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_arrivedMs = -1;
    QString m_text;
};

struct Started
{
    double keysMs = 0;
    double loadedMs = 0;
};

// Starts the program's shell on the word book at folder, as main() does, and waits
// for the window to take keys, then for the whole load.
Started startShell(Shell& shell, int count, const QElapsedTimer& sinceStart)
{
    shell.start();
    MainWindow* window = shell.windows().mainWindow.get();
    const EntryBox* englishBox = widget<EntryBox>(*window, u"englishBox");
    const QLabel* countLabel = widget<QLabel>(*window, u"countLabel");
    Started started;
    processUntil([window, englishBox] { return window->isActiveWindow() && englishBox->hasFocus(); });
    QCoreApplication::processEvents();  // the first paint
    started.keysMs = msSince(sinceStart);
    processUntil([window, countLabel, count] {
        return window->wordBook().count() == count && countLabel->text() == countText(count);
    });
    started.loadedMs = msSince(sinceStart);
    return started;
}

int runLife(const QString& folder, int count, const QElapsedTimer& sinceStart)
{
    const QString bookPath = QDir(folder).filePath(QStringLiteral("mimi.ttk"));
    Shell shell(bookPath, QDir(folder).filePath(QStringLiteral("mimi.ini")));
    const Started started = startShell(shell, count, sinceStart);
    const double startCpu = cpuSeconds();
    const qint64 startPeak = peakMemoryKiB();

    QElapsedTimer timer;
    timer.start();
    shell.windows().mainWindow->close();
    const double closeMs = msSince(timer);
    const bool saved = shell.session()->wordBookSafe();
    const double totalCpu = cpuSeconds();
    std::printf("life  start to a window that takes keys  %8.0f ms\n", started.keysMs);
    std::printf("life  whole load (lines and count line)  %8.0f ms\n", started.loadedMs);
    std::printf("life  close (sort and save)              %8.0f ms%s\n", closeMs, saved ? "" : "  NOT SAVED");
    std::printf("life  CPU to window %.2f s, start to saved %.2f s; peak %.0f MB at start, %.0f MB in all\n",
                startCpu, totalCpu, double(startPeak) / 1024.0, double(peakMemoryKiB()) / 1024.0);
    std::fflush(stdout);
    return saved ? 0 : 1;
}

// The start, then a close request as soon as the window takes keys: the word book is
// saved without waiting for the editor to hold every line.
int runQuick(const QString& folder, int count, const QElapsedTimer& sinceStart)
{
    const QString bookPath = QDir(folder).filePath(QStringLiteral("mimi.ttk"));
    Shell shell(bookPath, QDir(folder).filePath(QStringLiteral("mimi.ini")));
    shell.start();
    MainWindow* window = shell.windows().mainWindow.get();
    const EntryBox* englishBox = widget<EntryBox>(*window, u"englishBox");
    processUntil([window, englishBox] { return window->isActiveWindow() && englishBox->hasFocus(); });
    const double keysMs = msSince(sinceStart);
    const int linesInEditor = widget<QPlainTextEdit>(*window, u"editor")->document()->blockCount();
    window->close();
    const double savedMs = msSince(sinceStart);
    const double cpu = cpuSeconds();
    const qint64 peak = peakMemoryKiB();
    // Checked after the figures are taken: every line in the file.
    const bool saved = shell.session()->wordBookSafe() && loadWordBookFile(bookPath).size() == count;
    std::printf("quick start, close as the window takes keys  %6.0f ms to keys (%d lines in the editor), saved at %.0f ms%s\n",
                keysMs, linesInEditor, savedMs, saved ? "" : "  NOT SAVED WHOLE");
    std::printf("quick CPU start to saved %.2f s; peak %.0f MB\n", cpu, double(peak) / 1024.0);
    std::fflush(stdout);
    return saved ? 0 : 1;
}

int runWork(const QString& folder, int count, const QElapsedTimer& sinceStart)
{
    const QString bookPath = QDir(folder).filePath(QStringLiteral("mimi.ttk"));
    Shell shell(bookPath, QDir(folder).filePath(QStringLiteral("mimi.ini")));
    startShell(shell, count, sinceStart);
    Windows& windows = shell.windows();
    MainWindow* window = windows.mainWindow.get();
    QPlainTextEdit* editor = widget<QPlainTextEdit>(*window, u"editor");
    QPushButton* findReplaceButton = widget<QPushButton>(*window, u"findReplaceButton");
    QPushButton* testButton = widget<QPushButton>(*window, u"testButton");
    const QLabel* countLabel = widget<QLabel>(*window, u"countLabel");
    auto* findReplaceDialog = widget<FindReplaceDialog>(*window, u"findReplaceDialog");
    QPushButton* findNextButton = widget<QPushButton>(*findReplaceDialog, u"findNextButton");
    QPushButton* replaceAllButton = widget<QPushButton>(*findReplaceDialog, u"replaceAllButton");
    QPushButton* startButton = widget<QPushButton>(*windows.directionDialog, u"startButton");
    WordBookSession* session = shell.session();
    BoxAnswerer boxes;
    int failures = 0;

    // A keystroke in the middle of the word book, the count line updated.
    std::vector<double> keys;
    std::vector<double> keysPainted;
    for (int i = 0; i < 200; ++i) {
        editor->setFocus();
        editor->setTextCursor(QTextCursor(editor->document()->findBlockByNumber(count / 2)));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        pressKey(editor, Qt::Key_A, QStringLiteral("a"));
        keys.push_back(msSince(timer));
        QCoreApplication::processEvents();
        keysPainted.push_back(msSince(timer));
    }
    const Figures key = figuresOf(keys);
    const Figures keyPainted = figuresOf(keysPainted);
    std::printf("work  keystroke + count line               median %7.3f ms  worst %7.3f ms\n", key.median, key.worst);
    std::printf("work  keystroke + count line + repaint     median %7.3f ms  worst %7.3f ms\n", keyPainted.median,
                keyPainted.worst);

    // The autosave copy: what it keeps the window thread busy with.
    std::vector<double> autosaveBusy;
    std::vector<double> autosaveWritten;
    for (int i = 0; i < 10; ++i) {
        pressKey(editor, Qt::Key_A, QStringLiteral("a"));
        QElapsedTimer timer;
        timer.start();
        session->autosave().writeCopy();
        autosaveBusy.push_back(msSince(timer));
        session->autosave().waitForCopy();
        autosaveWritten.push_back(msSince(timer));
    }
    const Figures busy = figuresOf(autosaveBusy);
    std::printf("work  autosave: window thread busy         median %7.1f ms  worst %7.1f ms (written in %.0f ms)\n",
                busy.median, busy.worst, figuresOf(autosaveWritten).median);

    // Find next from the top, the match a few lines before the end.
    findReplaceButton->click();
    findReplaceDialog->setFindText(findMark);
    std::vector<double> finds;
    for (int i = 0; i < 5; ++i) {
        editor->setTextCursor(QTextCursor(editor->document()));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        findNextButton->click();
        finds.push_back(msSince(timer));
        if (editor->textCursor().selectedText() != findMark)
            ++failures;
    }
    const Figures find = figuresOf(finds);
    std::printf("work  Find next across the book            median %7.1f ms  worst %7.1f ms\n", find.median, find.worst);

    // Test start: the pair table and the first question, by the engine and by Start.
    std::vector<double> engine;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        makePairTable(windows.test, windows.mainWindow->wordBook());
        windows.test.start();
        nextQuestion(windows.test, Direction::EnglishToJapanese);
        engine.push_back(msSince(timer));
    }
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        testButton->click();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        startButton->click();
        starts.push_back(msSince(timer));
        QCoreApplication::processEvents();
        windows.testWindow->close();
        QCoreApplication::processEvents();
    }
    std::printf("work  test start: engine (table + q. 1)    median %7.1f ms; Start in the dialog median %7.1f ms (%d pairs)\n",
                figuresOf(engine).median, figuresOf(starts).median, windows.test.pairs().size());
    processUntil([window] { return window->isVisible() && window->isActiveWindow(); });

    // Replace all: 10,000 replacements, then one in every line.
    const auto replaceAll = [&](const QString& findText, const QString& replaceText, int expected,
                                const char* what) {
        findReplaceButton->click();
        findReplaceDialog->setFindText(findText);
        findReplaceDialog->setReplaceText(replaceText);
        QCoreApplication::processEvents();
        boxes.restart();
        QElapsedTimer timer;
        timer.start();
        replaceAllButton->click();
        const double handler = msSince(timer);
        QCoreApplication::processEvents();
        const double withLayout = msSince(timer);
        const bool right = boxes.text().startsWith(QString::number(expected) + QStringLiteral("  箇所"));
        if (!right)
            ++failures;
        std::printf("work  Replace all, %-21s until the report %7.0f ms, handler %7.0f ms, with layout %7.0f ms%s\n",
                    what, boxes.arrivedMs(), handler, withLayout, right ? "" : "  WRONG REPORT");
    };
    replaceAll(QStringLiteral("colour"), QStringLiteral("color"), std::min(count, 10000), "10,000 replacements");
    replaceAll(QStringLiteral("_"), QStringLiteral("__"), count, "every line");
    std::printf("work  peak %.0f MB; count line: %s\n", double(peakMemoryKiB()) / 1024.0, qPrintable(countLabel->text()));
    // Beyond the figures above: a replacement that shares no letter with its find text,
    // so that each edit both removes and inserts (its undo record adds to the peak).
    replaceAll(QStringLiteral("__"), QStringLiteral("="), count, "every line, unlike");
    std::printf("work  peak %.0f MB after it\n", double(peakMemoryKiB()) / 1024.0);
    std::fflush(stdout);
    window->close();
    return failures == 0 ? 0 : 1;
}

// Runs this program again for a phase, in a data folder of its own under folder.
bool runPhase(const QString& program, const QString& phase, const QString& folder, int count)
{
    const QString home = QDir(folder).filePath(phase);
    QDir().mkpath(home);
    QFile::copy(QDir(folder).filePath(QStringLiteral("mimi.ttk")), QDir(home).filePath(QStringLiteral("mimi.ttk")));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = QDir(home).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QString::fromLatin1(name), path);
    }
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, {QStringLiteral("--phase"), phase, home, QString::number(count)});
    child.waitForFinished(-1);
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

} // namespace

// The offscreen platform's notes on what it cannot do (raise a window) are no figures.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv)
{
    // As the program itself.
    useOneMemoryPool();
    QElapsedTimer sinceStart;
    qInstallMessageHandler(quietPlatformNotes);
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    const QStringList arguments = app.arguments().mid(1);

    if (arguments.size() == 4 && arguments[0] == QLatin1String("--phase")) {
        const int count = arguments[3].toInt();
        if (arguments[1] == QLatin1String("life"))
            return runLife(arguments[2], count, sinceStart);
        if (arguments[1] == QLatin1String("quick"))
            return runQuick(arguments[2], count, sinceStart);
        return runWork(arguments[2], count, sinceStart);
    }

    // For a profiler: only the word book file, in a folder, for a phase run by hand
    // (large_bench --phase life|work FOLDER LINES).
    if (arguments.size() == 3 && arguments[0] == QLatin1String("--make")) {
        saveWordBookFile(QDir(arguments[1]).filePath(QStringLiteral("mimi.ttk")), makeWordBook(arguments[2].toInt()));
        return 0;
    }

    const int count = arguments.isEmpty() ? 1000000 : arguments[0].toInt();
    QTemporaryDir folder;
    const QStringList lines = makeWordBook(count);
    saveWordBookFile(folder.filePath(QStringLiteral("mimi.ttk")), lines);
    const QString plainPath = folder.filePath(QStringLiteral("lines.txt"));
    if (!bench::writeCp932Lines(plainPath, lines))
        return 1;
    std::printf("large_bench: %d lines, %.1f MB RTF, %.1f MB CP932 text\n", count,
                double(QFileInfo(folder.filePath(QStringLiteral("mimi.ttk"))).size()) / 1048576.0,
                double(QFileInfo(plainPath).size()) / 1048576.0);
    std::fflush(stdout);

    bool ok = runPhase(app.applicationFilePath(), QStringLiteral("life"), folder.path(), count);

    const qint64 sortMs = bench::byteOrderSortMs(plainPath, folder.filePath(QStringLiteral("sorted.txt")));
    std::printf("ref   LC_ALL=C sort of the same lines     %8lld ms\n", static_cast<long long>(sortMs));
    std::fflush(stdout);

    ok = runPhase(app.applicationFilePath(), QStringLiteral("quick"), folder.path(), count) && ok;
    ok = runPhase(app.applicationFilePath(), QStringLiteral("work"), folder.path(), count) && ok;
    return ok ? 0 : 1;
}
