#include "app/application.h"
#include "app/shell.h"
#include "platform/fonts.h"
#include "platform/sessionend.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // A session's request to end is noted from here on and runs the normal shut-down.
    SessionEndWatcher sessionEnd;
    installFontSubstitutions();

    // Ending stops the event loop once; the shut-down then runs after it. A request
    // that comes while a start-up message box is open ends that box's loop only, so
    // the flag keeps it for the main loop.
    Shell* shell = nullptr;
    bool ending = false;
    auto end = [&] {
        if (ending)
            return;
        ending = true;
        if (shell)
            shell->beginEnding();
        QCoreApplication::quit();
    };
    QObject::connect(&sessionEnd, &SessionEndWatcher::endRequested, &app, end);

    Shell windows(QCoreApplication::applicationFilePath());
    shell = &windows;
    QObject::connect(&windows, &Shell::endRequested, &app, end);
    if (!ending) {
        windows.start();
        app.exec();
    }
    windows.shutDown();
    return 0;
}
