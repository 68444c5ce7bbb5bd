#pragma once

#include <QObject>

class QSocketNotifier;

// Reports the session's request to end the program: SIGTERM, SIGHUP or SIGINT on
// Unix (the desktop's own logout request reaches the program as Qt's quit). The
// signal is noted at once and reported from the event loop, so a request that comes
// before the loop runs is reported as soon as it does. One watcher per program.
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
