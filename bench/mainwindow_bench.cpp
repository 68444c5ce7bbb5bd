// The main window with a word book of 100,000 lines: the time of one keystroke in
// the editor and of one guided append, each with the count update it sets off, and
// the same again with the repaint that follows.
#include "bench/benchsupport.h"
#include "bookwindow/mainwindow.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/wordbookfile.h"
#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/windowframe.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTextBlock>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
const int lineCount = 100000;
const int repetitions = 200;

using bench::Figures;
using bench::pressKey;

// Runs prepare (untimed) and then step (timed) repetitions times; milliseconds.
Figures measure(const std::function<void()>& prepare, const std::function<void()>& step, bool repaint)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        step();
        if (repaint)
            QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return bench::figuresOf(std::move(times));
}

void print(const char* what, const Figures& figures)
{
    std::printf("%-44s median %7.3f ms   worst %7.3f ms\n", what, figures.median, figures.worst);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();

    QTemporaryDir folder;
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i)
        lines.append(QStringLiteral("word%1_単語%1").arg(i));
    saveWordBookFile(folder.filePath(QStringLiteral("mimi.ttk")), lines);

    MainWindow window;
    WordBookSession session(std::make_shared<WordBookDocument>(), folder.filePath(QStringLiteral("mimi.ttk")),
                            folder.filePath(QStringLiteral("mimi.ini")));
    window.setSession(&session);
    QElapsedTimer loadTimer;
    loadTimer.start();
    window.loadWordBook();
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    showWindow(&window);
    QElapsedTimer activation;
    activation.start();
    while (!window.isActiveWindow() && activation.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QPlainTextEdit* editor = widget<QPlainTextEdit>(window, u"editor");
    QLineEdit* englishBox = widget<QLineEdit>(window, u"englishBox");
    QLineEdit* japaneseBox = widget<QLineEdit>(window, u"japaneseBox");
    const QLabel* countLabel = widget<QLabel>(window, u"countLabel");

    std::printf("main window, word book of %d lines (%s), %d repetitions each\n", lineCount,
                qPrintable(countLabel->text()), repetitions);
    std::printf("%-44s %7.1f ms\n", "loadWordBook with the load", loadMs);

    // A keystroke in the middle of the word book.
    auto putCaretInTheMiddle = [editor] {
        editor->setFocus();
        QTextCursor cursor(editor->document()->findBlockByNumber(lineCount / 2));
        editor->setTextCursor(cursor);
    };
    auto typeOneCharacter = [editor] { pressKey(editor, Qt::Key_A, QStringLiteral("a")); };
    print("keystroke in editor + wordBookChanged", measure(putCaretInTheMiddle, typeOneCharacter, false));
    print("keystroke in editor + wordBookChanged + repaint", measure(putCaretInTheMiddle, typeOneCharacter, true));

    // Enter in japaneseBox with both halves typed: the append, wordBookChanged, scrolling, emptying.
    auto fillTheBoxes = [englishBox, japaneseBox] {
        englishBox->setText(QStringLiteral("apple"));
        japaneseBox->setText(QStringLiteral("りんご"));
        japaneseBox->setFocus();
    };
    auto pressEnter = [japaneseBox] { pressKey(japaneseBox, Qt::Key_Return, QStringLiteral("\r")); };
    print("guided append (appendEntry) + wordBookChanged", measure(fillTheBoxes, pressEnter, false));
    print("guided append + wordBookChanged + repaint", measure(fillTheBoxes, pressEnter, true));

    // The autosave copy: the lines are taken in the window's thread (the snapshot,
    // which keeps the window busy), the file is written in the background.
    std::vector<double> snapshots;
    std::vector<double> writes;
    for (int i = 0; i < 20; ++i) {
        pressKey(editor, Qt::Key_A, QStringLiteral("a"));  // a change for the copy
        QElapsedTimer autosave;
        autosave.start();
        session.autosave().writeCopy();
        snapshots.push_back(double(autosave.nsecsElapsed()) / 1e6);
        session.autosave().waitForCopy();
        writes.push_back(double(autosave.nsecsElapsed()) / 1e6);
    }
    std::sort(snapshots.begin(), snapshots.end());
    std::sort(writes.begin(), writes.end());
    // The clean end removes the copy and its lock; the data folder goes with them.
    window.saveWordBook();
    QDir().rmdir(QFileInfo(autosavePath(session.wordBookPath())).absolutePath());
    print("autosave copy: snapshot in the window thread", {snapshots[snapshots.size() / 2], snapshots.back()});
    std::printf("%-44s median %7.1f ms (in the background)\n", "autosave copy: written", writes[writes.size() / 2]);

    std::printf("word book afterwards: %s\n", qPrintable(countLabel->text()));
    return 0;
}
