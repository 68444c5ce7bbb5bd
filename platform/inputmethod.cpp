#include "platform/inputmethod.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The input method is asked over the session bus. A window's input context exists
// only some 100 ms (under load up to 400 ms) after the window takes the focus, so the
// request is sent after a short delay and repeated a few times while the box keeps
// the focus. Every call is asynchronous with a short timeout, so that a frozen input
// method never blocks the program, and none starts an input method that is not running.
namespace {
const int firstDelayMs = 150;
const int retryDelaysMs[] = {150, 250, 400};
const int callTimeoutMs = 300;

// Whether a session bus can be reached without libdbus launching one on demand.
bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

void sendActivate(const QPointer<QWidget>& box, int attempt)
{
    if (!box || !box->hasFocus())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("Activate"));
    call.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), box);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, box,
                     [box, attempt](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         // No input method service, or one that does not answer: stop.
                         // A success may have come before the window's input context
                         // existed, so it is repeated while the box keeps the focus.
                         if (finished->isError())
                             return;
                         if (attempt >= int(std::size(retryDelaysMs)))
                             return;
                         QTimer::singleShot(retryDelaysMs[attempt], box,
                                            [box, attempt] { sendActivate(box, attempt + 1); });
                     });
}
}

void activateHiraganaInput(QWidget* box)
{
    if (!box || !sessionBusAvailable())
        return;
    QPointer<QWidget> target(box);
    QTimer::singleShot(firstDelayMs, box, [target] { sendActivate(target, 0); });
}
