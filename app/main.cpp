#include "app/application.h"
#include "app/commandline.h"
#include "app/memorycommands.h"
#include "app/shell.h"
#include "learnerfiles/filelocations.h"
#include "learnerfiles/leftovers.h"
#include "platform/fonts.h"
#include "platform/sessionend.h"
#include "platform/singlerun.h"
#include "platform/translations.h"

#include <QPointer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // First of all: an end requested by the session (TERM, HUP, INT) while the program
    // starts is noted, and the start then ends cleanly instead of by the signal's
    // default action, which could cut a write short.
    installEndRequestHandler();
#ifdef SIGXFSZ
    // Past a file size limit a write then fails like one on a full disk, which the
    // save reports and survives, instead of the signal ending the program unsaved.
    ::signal(SIGXFSZ, SIG_IGN);
#endif
    useOneMemoryPool();
    // --help and --version answer, and what the program does not know is refused,
    // before any window system is started (so also where there is no display).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments, QStringLiteral(MIMI_VERSION));
    if (command.action == CommandLine::Action::ShowMemory || command.action == CommandLine::Action::FitMemory) {
        // For scripts: the learner's files found as for a start, no window system.
        QCoreApplication app(argc, argv);
        const FileLocations files = fileLocations(QCoreApplication::applicationFilePath(),
                                                  QProcessEnvironment::systemEnvironment(), command.wordBook);
        return command.action == CommandLine::Action::ShowMemory ? printMemory(files, stdout, stderr)
                                                                 : fitMemory(files, stdout, stderr);
    }
    if (command.action != CommandLine::Action::Run) {
        std::fputs(command.text.toLocal8Bit().constData(),
                   command.action == CommandLine::Action::Refuse ? stderr : stdout);
        return command.exitCode();
    }

    Application app(argc, argv);
    app.setApplicationVersion(QStringLiteral(MIMI_VERSION));
    app.setQuitOnLastWindowClosed(false);
    // A session's request to end (noted since the start) is reported from the loop and
    // runs the normal shut-down.
    SessionEndWatcher sessionEnd;
    installFontSubstitutions();
    installJapaneseQtTexts();

    // Ending stops the event loop once; the shut-down then runs as the loop is left.
    // A request that comes while the start-up error box is open closes the box, and
    // the program then ends without showing its main window.
    QObject::connect(&sessionEnd, &SessionEndWatcher::endRequested, &app, &Application::requestEnd);

    // Where the word book and the settings lie is decided here, once.
    const FileLocations files = fileLocations(QCoreApplication::applicationFilePath(),
                                              QProcessEnvironment::systemEnvironment(), command.wordBook);
    makeUserFolders(files);

    // One run per word book: a start on a word book that a running program holds
    // brings that program to the front instead of opening a second editor.
    SingleRun singleRun(files.wordBook);
    if (const std::optional<int> exitCode = singleRun.claimOrGiveWay())
        return *exitCode;

    // What a run ended in the middle of a write left beside the files goes: beside the
    // word book all of it, when no other run works on it; beside the settings, which
    // every run writes, what no live run can be writing any more.
    removeLeftoverTemporaryFiles(files.wordBook, singleRun.holdsClaim() ? std::chrono::seconds(0) : liveWriteAge);
    removeLeftoverTemporaryFiles(files.settings, liveWriteAge);
    // A portable copy whose folder cannot be written: its word book comes along into
    // the user's folders.
    const QString adoptedFrom = adoptWordBookBeside(QCoreApplication::applicationFilePath(), files, command.wordBook);
    QObject::connect(&app, &Application::ending, &singleRun, &SingleRun::stopAnswering);
    QObject::connect(&app, &Application::quitting, &singleRun, &SingleRun::stopAnswering);

    Shell windows(files.wordBook, files.settings);
    if (!adoptedFrom.isEmpty())
        windows.tellWordBookMoved(adoptedFrom);
    MainWindow* mainWindow = windows.windows().mainWindow.get();
    mainWindow->setWindowTitle(mainWindowCaption(command, files.wordBook));
    // Runs on other word books tell where their main windows stand, and this one
    // tells them where its own does.
    windows.openClearOf(singleRun.otherWindowPlaces());
    singleRun.setWindowPlace([window = QPointer<MainWindow>(mainWindow)]() -> std::optional<QPoint> {
        if (!window)
            return std::nullopt;
        return window->pos();
    });
    QObject::connect(&singleRun, &SingleRun::activationRequested, &windows, &Shell::bringToFront);
    QObject::connect(&app, &Application::ending, &windows, &Shell::beginEnding);
    QObject::connect(&windows, &Shell::endRequested, &app, &Application::requestEnd);
    // An end requested during the start (the session's loop has not run yet to report
    // it): no window is shown, and the shut-down saves the word book as it was read.
    if (endRequestedBySignal())
        app.requestEnd();
    if (!app.isEnding())
        windows.start();
    // The start may ask the learner to read a message; an end requested meanwhile
    // closed it, and no loop runs yet that it could have stopped.
    if (!app.isEnding())
        app.exec();
    windows.shutDown();
    return 0;
}
