// Start of a test on a large word book: the pair table build and the first
// question, by the engine alone and through the direction dialog's Start.
#include "platform/fonts.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/tdform1.h"
#include "wordtest/tdform3.h"
#include "wordtest/wordtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int entryCount = 100000;
constexpr int runs = 7;

QString wordBookText()
{
    QString text;
    for (int i = 0; i < entryCount; ++i) {
        text += QStringLiteral("word%1 phrase_ことば%1 の意味\n").arg(i);
        if (i % 100 == 0)
            text += QStringLiteral("a note without separator\n");
    }
    return text;
}

void report(const char* what, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-52s median %8.2f ms   min %8.2f ms   max %8.2f ms\n", what, times[runs / 2], times.front(),
                times.back());
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();

    QTextDocument document;
    document.setPlainText(wordBookText());
    std::printf("word book: %d lines, %d entries, %d runs each\n", document.blockCount() - 1, entryCount, runs);

    WordTest test;
    report("engine: MakeWordTable + first NextQuestion", [&] {
        MakeWordTable(test, &document);
        startTest(test);
        NextQuestion(test, Direction::EnglishToJapanese);
    });

    TDForm1 dialog(test, &document);
    TDForm3 window(test, &dialog);
    dialog.setTestWindow(&window);
    report("Start in the dialog (table, window, question 1)", [&] {
        dialog.show();
        dialog.StartButtonClick();
        window.hide();
    });
    std::printf("pairs: %d, question 1 of pair %d\n", test.WordCount, test.AskedIndex[0]);
    return 0;
}
