#include "app/application.h"

#include "app/errorbox.h"
#include "store/error.h"

#include <QWidget>

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name gives the data folder of recovery files. No display name is set:
    // Qt would append it to the caption of every window but the main one.
    setApplicationName(QStringLiteral("mimi"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& error) {
        showErrorBox(error.message());
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    }
    return false;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::Quit)
        emit quitting();
    return QApplication::event(event);
}

void Application::requestEnd()
{
    if (m_ending) {
        // A box of the shut-down (a save that failed) would keep the session's end
        // waiting for an answer; what it reports is already kept.
        if (QWidget* box = activeModalWidget())
            box->close();
        return;
    }
    m_ending = true;
    emit ending();
    if (QWidget* box = activeModalWidget())
        box->close();
    quit();
}
