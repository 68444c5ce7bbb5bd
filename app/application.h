#pragma once

#include <QApplication>

// The program's application object: an exception that leaves an event handler is
// reported in the error box, and the program goes on with the next event.
// Makes every thread allocate from one memory pool. Called first in main(), before any
// thread starts: a large word book's lines are made on a reading thread and live on in
// the window's, and with pools of their own the memory one thread frees is never reused
// by the other (a million lines: about 60 MB more at the peak, and a slower close).
void useOneMemoryPool();

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Ends the program, as the session or the closed main window asks; only the
    // first request counts. The event loop is told to quit; a modal box that is open
    // is closed, so that a box shown before the loop runs (the error box at start-up),
    // which the loop's quit never reaches, does not keep the program. A later request
    // closes a box that is open then (one of the shut-down) as well.
    void requestEnd();
    // Whether the end was requested.
    bool isEnding() const { return m_ending; }

signals:
    // The end was requested (emitted once, before the loop is told to quit).
    void ending();

    // The application is told to quit (the session ending, or the program's own
    // quit): Qt is about to close every window.
    void quitting();

protected:
    bool event(QEvent* event) override;

private:
    bool m_ending = false;
};
