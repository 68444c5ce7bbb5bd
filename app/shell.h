#pragma once

#include "app/windows.h"

#include <QObject>
#include <QString>

#include <memory>

class WordBookSession;

// Start-up, the moves between the windows, and shut-down.
class Shell : public QObject
{
    Q_OBJECT
public:
    // Makes the four windows, hidden, in the order mainWindow (with the word book's
    // session, then its loadWordBook, whose error goes to the error box without stopping
    // the start), directionDialog, testWindow, AboutBox, and wires the moves between
    // them. executablePath decides where the word book and the settings lie.
    explicit Shell(const QString& executablePath, QObject* parent = nullptr);
    ~Shell() override;

    Windows& windows() { return m_windows; }
    // The word book's session; null once shut down.
    WordBookSession* session() const { return m_session.get(); }

    // Shows the main window; then says where the word book file was kept, when the
    // session kept it at the start.
    void start();
    // From now on the program is ending: a window closing on its way out (Qt closes
    // every window when the loop is told to quit) brings no other window back.
    void beginEnding() { m_ending = true; }
    // Hides and destroys the windows in reverse order; mainWindow's saveWordBook saves the
    // word book and the settings, its errors going to the error box; the session goes
    // last. Runs once: as
    // the application announces that its loop quits, or when called, or else from
    // the destructor.
    void shutDown();

signals:
    // The program is to end: the main window was closed.
    void endRequested();

private:
    void showMainWindow();

    std::unique_ptr<WordBookSession> m_session;
    Windows m_windows;
    bool m_ending = false;
    bool m_shutDown = false;
};
