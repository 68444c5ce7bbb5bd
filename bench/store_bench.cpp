// Prints how long the word book takes to load into the editor's document and to be
// sorted and saved, beside plain baselines measured on the same lines in the same run
// (LC_ALL=C sort on the CP932 text, QTextDocument::setPlainText of the same text), and
// the peak memory (resident) of the load, sort and save. Each size runs in a child
// process of its own. Usage: store_bench [lines...]
#include "bench/benchsupport.h"
#include "formats/cp932.h"
#include "formats/linesort.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/wordbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

namespace {

using bench::makeWordBook;
using bench::peakMemoryKiB;

QTextDocument* makeEditorDocument(QObject* parent)
{
    // The editor is a QPlainTextEdit, whose document has this layout.
    auto* document = new QTextDocument(parent);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    return document;
}

// Forgets the peak so far (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

int runSize(int count)
{
    QTemporaryDir folder;
    const QString bookPath = folder.filePath(QStringLiteral("mimi.ttk"));
    saveWordBookFile(bookPath, makeWordBook(count));
    const qint64 fileSize = QFileInfo(bookPath).size();

    QElapsedTimer timer;
    QObject owner;
    // The first document of a process pays for setting up text layout; neither
    // measurement below should.
    makeEditorDocument(&owner)->setPlainText(QStringLiteral("warm_up"));

    // What the program does with the word book, measured alone for memory: load at
    // start (file -> lines -> the editor's document), sort and save at close.
    resetPeakMemory();
    timer.start();
    QTextDocument* document = makeEditorDocument(&owner);
    WordBook book(document);
    book.replaceLines(loadWordBookFile(bookPath));
    const qint64 loadMs = timer.elapsed();
    const qint64 loadPeakKiB = peakMemoryKiB();
    if (book.count() != count) {
        std::fprintf(stderr, "loaded %d lines instead of %d\n", book.count(), count);
        return 1;
    }

    const QString sortedPath = folder.filePath(QStringLiteral("sorted.ttk"));
    timer.start();
    // As at close: the editor's lines, sorted in place of the list they came in.
    QStringList editorLines = book.lines();
    const qint64 linesMs = timer.elapsed();
    const QStringList sorted = sortedLines(std::move(editorLines));
    const qint64 sortedMs = timer.elapsed();
    saveWordBookFile(sortedPath, sorted);
    const qint64 sortSaveMs = timer.elapsed();
    const qint64 peakKiB = peakMemoryKiB();

    // Baseline: setPlainText of the same text into a fresh document of the same kind.
    const QStringList generated = makeWordBook(count);
    QString text = generated.join(QLatin1Char('\n'));
    text += QLatin1Char('\n');
    timer.start();
    QTextDocument* plain = makeEditorDocument(&owner);
    plain->setPlainText(text);
    const qint64 setPlainTextMs = timer.elapsed();
    delete plain;
    text.clear();
    text.squeeze();

    // Baseline: sort(1) in byte order on the same lines as a CP932 text file.
    const QString plainPath = folder.filePath(QStringLiteral("lines.txt"));
    if (!bench::writeCp932Lines(plainPath, generated))
        return 1;
    const qint64 sortMs = bench::byteOrderSortMs(plainPath, folder.filePath(QStringLiteral("sorted.txt")));

    std::printf("%9d lines  %5.1f MB RTF | load %5lld ms, setPlainText %5lld ms (x%.2f) | "
                "sort+save %5lld ms (lines %lld, sort %lld, save %lld), LC_ALL=C sort %5lld ms (x%.2f) | "
                "peak %5.1f MB (load %5.1f MB)\n",
                count, fileSize / 1048576.0, loadMs, setPlainTextMs,
                double(loadMs) / std::max<qint64>(setPlainTextMs, 1), sortSaveMs, linesMs,
                sortedMs - linesMs, sortSaveMs - sortedMs, sortMs,
                double(sortSaveMs) / std::max<qint64>(sortMs, 1), peakKiB / 1024.0,
                loadPeakKiB / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);

    if (arguments.size() == 2 && arguments[0] == QLatin1String("--size"))
        return runSize(arguments[1].toInt());

    QStringList sizes = arguments;
    if (sizes.isEmpty())
        sizes = {QStringLiteral("10000"), QStringLiteral("100000"), QStringLiteral("1000000")};
    int result = 0;
    for (const QString& size : sizes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {QStringLiteral("--size"), size});
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            result = 1;
    }
    return result;
}
