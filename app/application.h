#pragma once

#include <QApplication>

// The program's application object: an exception that leaves an event handler is
// reported in the error box, and the program goes on with the next event.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // The application is told to quit (the session ending, or the program's own
    // quit): Qt is about to close every window.
    void quitting();

protected:
    bool event(QEvent* event) override;
};
