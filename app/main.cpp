#include "app/application.h"
#include "app/shell.h"
#include "platform/fonts.h"
#include "platform/sessionend.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // A session's request to end, noted from here on, runs the normal shut-down.
    SessionEndWatcher sessionEnd;
    installFontSubstitutions();
    app.setQuitOnLastWindowClosed(false);

    // A request that comes while a start-up message box is open ends that box's
    // loop only; the flag keeps it for the main loop.
    bool ending = false;
    auto end = [&ending] {
        ending = true;
        QCoreApplication::quit();
    };
    QObject::connect(&sessionEnd, &SessionEndWatcher::endRequested, &app, end);

    Shell shell(QCoreApplication::applicationFilePath());
    QObject::connect(&shell, &Shell::endRequested, &app, end);
    if (!ending) {
        shell.start();
        app.exec();
    }
    shell.shutDown();
    return 0;
}
