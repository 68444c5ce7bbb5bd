#pragma once

#include <QObject>

class QSocketNotifier;

// Installs the handler of the session's request to end the program (SIGTERM, SIGHUP,
// SIGINT on Unix), which only notes the request. Called first thing in main(): a
// request that comes while the program starts, before any window or event loop exists,
// then ends it through the normal shut-down instead of the signal's default action.
// Installs once; later calls do nothing.
void installEndRequestHandler();
// Whether an end was requested by a signal since the handler was installed.
bool endRequestedBySignal();

// Reports the session's request to end the program: SIGTERM, SIGHUP or SIGINT on
// Unix (the desktop's own logout request reaches the program as Qt's quit). The
// signal is noted at once and reported from the event loop, so a request that comes
// before the loop runs (or before the watcher exists, once installEndRequestHandler
// ran) is reported as soon as it does. One watcher per program; it installs the
// handler when that was not done before.
class SessionEndWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject* parent = nullptr);
    ~SessionEndWatcher() override;

signals:
    void endRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
