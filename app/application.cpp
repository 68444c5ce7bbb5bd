#include "app/application.h"

#include "app/errorbox.h"
#include "platform/programidentity.h"

#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void useOneMemoryPool()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The name gives the data folder of recovery files. No display name is set:
    // Qt would append it to the caption of every window but the main one.
    setApplicationName(QStringLiteral("mimi"));
    setDesktopFileName(applicationId);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runReportingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::Quit)
        emit quitting();
    return QApplication::event(event);
}

void Application::requestEnd()
{
    const bool first = !m_ending;
    if (first) {
        m_ending = true;
        emit ending();
    }
    // An open box would keep the end waiting for an answer: the start-up's error box,
    // which the loop's quit never reaches, or one of the shut-down (a save that
    // failed), whose words are already kept.
    if (QWidget* box = activeModalWidget())
        box->close();
    if (first)
        quit();
}
