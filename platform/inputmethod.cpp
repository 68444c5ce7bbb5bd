#include "platform/inputmethod.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

// The input method (fcitx5) is asked over the session bus to switch on when a Hiragana
// box takes the focus. The rule:
// - The request (Activate) goes out the moment the box takes the focus. When the focus
//   moves inside the window that already has it, the input method's current input
//   context is that window's and it is on within milliseconds, so keys typed at once
//   compose; no request follows.
// - When the box's window takes the focus with it, the request may reach the previous
//   window's input context instead: a window's context comes into being only some 100 ms
//   (under load up to 400 ms) after the window first takes the focus, and a known one
//   becomes the input method's current one only after the request has gone out. So at a
//   window's first focus, and when the focus comes back to a window, the program also
//   checks (State) every 25 ms for up to one second and asks again whenever the input
//   method reports itself off. It stops at the first "on" that follows such a repeated
//   request; an "on" before it may still be the previous window's, so checking goes on.
// - Nothing more is sent once the learner has pressed a key in the box (typing, or the
//   input method's own on/off key, which the input method keeps for itself) or once the
//   box has lost the focus: the learner's own choice is never undone.
// - A request that fails or is not answered in time (a frozen input method) is made again
//   the next time the learner types into the box (that key itself goes in as typed), or
//   at the next focus; never on a timer. Where no input method service runs, nothing
//   more is sent until the next focus.
// - Every call is asynchronous with a short timeout, so that a frozen input method never
//   blocks the program, and none starts an input method that is not running.
namespace {
const int callTimeoutMs = 300;
const int checkIntervalMs = 25;
const int checkPeriodMs = 1000;
const int stateOn = 2;  // State's answer when the input method is on
const char askedProperty[] = "mimiInputMethodAsked";

// Whether a session bus can be reached without libdbus launching one on demand.
bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

// Counts the learner's key presses as the platform reports them. The input method keeps
// its own on/off key (Ctrl+Space, 半角/全角) for itself, so that key never reaches the box
// as a key event; on X11 every key press passes here first.
class KeyPressCounter : public QAbstractNativeEventFilter
{
public:
    static quint64 presses()
    {
        static KeyPressCounter counter;
        static bool installed = false;
        if (!installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->installNativeEventFilter(&counter);
            installed = true;
        }
        return counter.m_presses;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // An X event starts with its type; the top bit marks one sent by another client.
        constexpr quint8 xKeyPress = 2;
        if (eventType == "xcb_generic_event_t" && (*static_cast<const quint8*>(message) & 0x7f) == xKeyPress)
            ++m_presses;
        return false;
    }

private:
    quint64 m_presses = 0;
};

// The requests for one Hiragana box; a child of the box, watching its events.
class HiraganaRequest : public QObject
{
    Q_OBJECT
public:
    explicit HiraganaRequest(QWidget* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    // Whether the focus last came into the box with its window taking the focus.
    bool focusCameWithWindow() const { return m_focusCameWithWindow; }

    void start(bool windowTakesFocus)
    {
        ++m_focus;
        m_owed = false;
        m_askedAgain = false;
        m_checking = windowTakesFocus;
        m_focusCameWithWindow = false;
        m_keyPressesAtFocus = KeyPressCounter::presses();
        m_checkEnd = QDeadlineTimer(checkPeriodMs);
        activate();
        scheduleCheck();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_focusCameWithWindow = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
            break;
        case QEvent::KeyPress:
            // The learner types: the input method stays as it is, unless the last
            // request got no answer.
            m_checking = false;
            if (m_owed && m_box->hasFocus()) {
                m_owed = false;
                activate();
            }
            break;
        case QEvent::InputMethod: {
            const auto* composing = static_cast<QInputMethodEvent*>(event);
            if (!composing->preeditString().isEmpty() || !composing->commitString().isEmpty())
                m_checking = false;  // typed through the input method: it is on
            break;
        }
        case QEvent::FocusOut:
            m_checking = false;
            m_owed = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Checking goes on while the box keeps the focus, the learner has pressed no key and
    // the checking time has not run out.
    bool stillChecking()
    {
        if (m_checking
            && (!m_box->hasFocus() || KeyPressCounter::presses() != m_keyPressesAtFocus || m_checkEnd.hasExpired()))
            m_checking = false;
        return m_checking;
    }

    void scheduleCheck()
    {
        if (!m_checking)
            return;
        QTimer::singleShot(checkIntervalMs, this, [this, focus = m_focus] {
            if (focus == m_focus)
                check();
        });
    }

    void check()
    {
        if (!stillChecking())
            return;
        call(QStringLiteral("State"), [this](const QDBusMessage& reply) {
            if (!stillChecking())
                return;
            if (reply.arguments().value(0).toInt() == stateOn) {
                if (m_askedAgain) {
                    m_checking = false;  // on, and in this window's context
                    return;
                }
            } else {
                m_askedAgain = true;
                activate();
            }
            scheduleCheck();
        });
    }

    void activate()
    {
        call(QStringLiteral("Activate"), [](const QDBusMessage&) {});
    }

    // Calls the input method's controller; a reply that belongs to an earlier focus
    // is dropped, an error ends the checking.
    void call(const QString& method, std::function<void(const QDBusMessage&)> onAnswer)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_checking = false;
            return;
        }
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
            QStringLiteral("org.fcitx.Fcitx.Controller1"), method);
        message.setAutoStartService(false);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, callTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, focus = m_focus, onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    if (focus != m_focus)
                        return;
                    const QDBusMessage reply = finished->reply();
                    if (reply.type() == QDBusMessage::ErrorMessage)
                        failed(reply);
                    else
                        onAnswer(reply);
                });
    }

    void failed(const QDBusMessage& reply)
    {
        m_checking = false;
        // No input method service: nothing to come back. Otherwise (no answer in time,
        // or an error) the request is owed to the learner's next key press.
        const QString error = reply.errorName();
        m_owed = error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
                 && error != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }

    QWidget* m_box;
    quint64 m_focus = 0;  // counts the focus arrivals, to drop stale replies and checks
    bool m_focusCameWithWindow = false;
    bool m_checking = false;
    bool m_askedAgain = false;
    bool m_owed = false;
    quint64 m_keyPressesAtFocus = 0;
    QDeadlineTimer m_checkEnd;
};
}

void activateHiraganaInput(QWidget* box)
{
    if (!box || !sessionBusAvailable())
        return;
    auto* request = box->findChild<HiraganaRequest*>(QString(), Qt::FindDirectChildrenOnly);
    if (!request)
        request = new HiraganaRequest(box);
    // The input method learns a window's input context at the window's first focus; the
    // first request in a window is taken for that.
    QWindow* window = box->window()->windowHandle();
    const bool firstInWindow = !window || !window->property(askedProperty).toBool();
    if (window)
        window->setProperty(askedProperty, true);
    request->start(firstInWindow || request->focusCameWithWindow());
}

#include "inputmethod.moc"
