#include "app/application.h"
#include "app/shell.h"
#include "platform/fonts.h"
#include "platform/sessionend.h"
#include "platform/translations.h"

#include <csignal>

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Past a file size limit a write then fails like one on a full disk, which the
    // save reports and survives, instead of the signal ending the program unsaved.
    ::signal(SIGXFSZ, SIG_IGN);
#endif
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // A session's request to end is noted from here on and runs the normal shut-down.
    SessionEndWatcher sessionEnd;
    installFontSubstitutions();
    installJapaneseQtTexts();

    // Ending stops the event loop once; the shut-down then runs as the loop is left.
    // A request that comes while the start-up error box is open closes the box, and
    // the program then ends without showing its main window.
    QObject::connect(&sessionEnd, &SessionEndWatcher::endRequested, &app, &Application::requestEnd);

    Shell windows(QCoreApplication::applicationFilePath());
    QObject::connect(&app, &Application::ending, &windows, &Shell::beginEnding);
    QObject::connect(&windows, &Shell::endRequested, &app, &Application::requestEnd);
    if (!app.isEnding())
        windows.start();
    // The start may ask the learner to read a message; an end requested meanwhile
    // closed it, and no loop runs yet that it could have stopped.
    if (!app.isEnding())
        app.exec();
    windows.shutDown();
    return 0;
}
