// Start of a test on a large word book: the pair table build and the first
// question, by the engine alone and through the direction dialog's Start.
#include "platform/fonts.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"
#include "wordtest/directiondialog.h"
#include "wordtest/pairtable.h"
#include "wordtest/question.h"
#include "wordtest/testwindow.h"
#include "wordtest/wordtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int entryCount = 100000;
// An odd number, so that times[runs / 2] is the true middle: index 3 of 0 to 6.
constexpr int runs = 7;

QString wordBookText()
{
    QString text;
    for (int i = 0; i < entryCount; ++i) {
        // arg() fills both places with the same number: entry 7 becomes "word7 phrase_ことば7 の意味".
        text += QStringLiteral("word%1 phrase_ことば%1 の意味\n").arg(i);
        // Entries 0, 100, 200 and so on are followed by a line that is no pair: 1,000 such lines
        // among 100,000 entries.
        if (i % 100 == 0)
            text += QStringLiteral("a note without separator\n");
    }
    return text;
}

// Calls run seven times and sorts both lists on their own, so the two medians may come from
// different runs.
void report(const char* what, const std::function<void()>& run)
{
    // Wall time, and the processor time of this program, which other programs
    // on a busy machine disturb less.
    std::vector<double> times;
    std::vector<double> cpuTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const std::clock_t cpuStart = std::clock();
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpuTimes.push_back(double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("%-50s wall median %7.2f ms (min %7.2f)   cpu median %7.2f ms (min %7.2f)\n", what,
                times[runs / 2], times.front(), cpuTimes[runs / 2], cpuTimes.front());
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();

    const auto book = std::make_shared<WordBookDocument>();
    QTextDocument& document = *book->document();
    document.setPlainText(wordBookText());
    // The text ends in a newline, which leaves an empty last block; without it the count is
    // 101,000.
    std::printf("word book: %d lines, %d entries, %d runs each\n", document.blockCount() - 1, entryCount, runs);

    // Shared by both measurements: the dialog and the window below work on this same object, which
    // must outlive them.
    WordTest test;
    report("engine: makePairTable + first nextQuestion", [&] {
        // Each run builds the table anew, then starts the test, then asks, so no run gains from
        // the one before.
        makePairTable(test, *book);
        test.start();
        nextQuestion(test, Direction::EnglishToJapanese);
    });

    DirectionDialog dialog(test, book);
    TestWindow window(test);
    // Sender and receiver live in one thread, so beginTest runs inside the emitting call and its
    // time counts in the click.
    QObject::connect(&dialog, &DirectionDialog::testRequested, &window, &TestWindow::beginTest);
    QPushButton* startButton = widget<QPushButton>(dialog, u"startButton");
    report("Start in the dialog (table, window, question 1)", [&] {
        dialog.show();
        startButton->click();
        // Puts the test window away for the next run; the hiding is part of the measured time.
        window.hide();
    });
    std::printf("pairs: %d, question 1 of pair %d\n", test.pairs().size(), test.askedIndex(0));
    return 0;
}
