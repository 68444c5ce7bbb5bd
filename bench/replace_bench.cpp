// Replace all over a large word book: 100,000 lines, 10,000 of them holding the
// find text once. Prints the time of the replacements and of the whole handler.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "platform/windowframe.h"
#include "testsupport/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, which picks the platform; a value already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainWindow window;
    showWindow(&window);

    const int lineCount = 100000;
    const int replacements = 10000;
    QStringList lines;
    lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        lines << (i % (lineCount / replacements) == 0 ? QStringLiteral("colour%1_色").arg(i)
                                                      : QStringLiteral("word%1_単語%1").arg(i));
    }
    auto* findReplaceDialog = widget<FindReplaceDialog>(window, u"findReplaceDialog");
    QPushButton* replaceAllButton = widget<QPushButton>(*findReplaceDialog, u"replaceAllButton");
    widget<QPlainTextEdit>(window, u"editor")->setPlainText(lines.join(u'\n'));
    widget<QPushButton>(window, u"findReplaceButton")->click();
    findReplaceDialog->setFindText(QStringLiteral("colour"));
    findReplaceDialog->setReplaceText(QStringLiteral("color"));

    // The report box appears once the replacements are done: its arrival ends the
    // first measurement.
    QElapsedTimer clock;
    // -1 stands for no box seen yet, since 0 ms is a possible reading.
    qint64 untilMessage = -1;
    QString message;
    QTimer answer;
    answer.setInterval(1);
    // click() below does not return while the modal box is open, so this timer, firing in the
    // box's own event loop, has to close it. Later boxes are closed too, but only the first gives
    // the time and the text.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (untilMessage < 0) {
                untilMessage = clock.elapsed();
                message = box->text();
            }
            box->accept();
        }
    });
    // Started before the click, because nothing after the click runs until the box is closed.
    answer.start();
    clock.start();
    replaceAllButton->click();
    // Includes the closing of the box, so it is not less than the time until the box.
    const qint64 total = clock.elapsed();
    QCoreApplication::processEvents();  // the editor lays out the changed lines
    const qint64 withLayout = clock.elapsed();

    std::printf("Replace all: %d lines, %d replacements\n", lineCount, replacements);
    std::printf("  until the report box:   %lld ms\n", static_cast<long long>(untilMessage));
    std::printf("  whole handler:          %lld ms\n", static_cast<long long>(total));
    std::printf("  with pending layout:    %lld ms\n", static_cast<long long>(withLayout));
    std::printf("  report: %s\n", qPrintable(message.section(u'\n', 0, 0)));
    std::printf("  count line: %s\n", qPrintable(widget<QLabel>(window, u"countLabel")->text()));
    // The exit code checks the result: 0 only if the report opens with the expected count. With no
    // box the message stays empty and the code is 1.
    return message.startsWith(QString::number(replacements) + QStringLiteral("  箇所")) ? 0 : 1;
}
