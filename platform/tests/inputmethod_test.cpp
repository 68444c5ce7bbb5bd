// The Hiragana hook against a stand-in input method service on a private session bus.
#include "platform/entrybox.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the input method's controller. The input method keeps one input context
// per window and answers for its current one; until a window's own context exists, the
// current one is the previous window's. Counts the calls it receives.
class FakeController : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
public:
    int activations = 0;
    int stateCalls = 0;
    bool windowContextExists = true;  // the focused window's context is the current one
    bool windowContextOn = false;
    bool previousContextOn = false;
    bool answering = true;  // false: a frozen input method, which never answers

public slots:
    void Activate()
    {
        ++activations;
        if (!answering) {
            setDelayedReply(true);
            return;
        }
        (windowContextExists ? windowContextOn : previousContextOn) = true;
    }

    int State()
    {
        ++stateCalls;
        if (!answering) {
            setDelayedReply(true);
            return 0;
        }
        return (windowContextExists ? windowContextOn : previousContextOn) ? 2 : 1;
    }
};

// A key the input method keeps for itself (its on/off key) reaches the program only as
// the platform's key press, which the X11 platform reports before anything else.
void pressTheInputMethodsOwnKey()
{
    std::array<quint8, 32> keyPress{};
    keyPress[0] = 2;  // an X KeyPress event
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", keyPress.data(), &result);
}

// Waits long enough for several checks to go out if any were still going (they run
// every 25 ms), and returns whether the input method received no call meanwhile.
bool receivesNoMoreCalls(const FakeController& controller, int waitMs = 400)
{
    QTest::qWait(100);  // calls already on their way arrive
    const int before = controller.activations + controller.stateCalls;
    QTest::qWait(waitMs);
    return controller.activations + controller.stateCalls == before;
}

// A private session bus for the whole test program: the program's own session bus
// connection, opened at its first call, stays on it.
class PrivateSessionBus : public testing::Environment
{
public:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!process.waitForReadyRead(5000))
            return;
        address = QString::fromUtf8(process.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    void TearDown() override
    {
        process.kill();
        process.waitForFinished();
    }

    static inline QString address;

private:
    QProcess process;
};

const testing::Environment* const privateSessionBus = testing::AddGlobalTestEnvironment(new PrivateSessionBus);

// Waits until condition holds, for up to five seconds; returns whether it did.
bool eventually(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

class InputMethodTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (PrivateSessionBus::address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to stand in for the session bus";
        auto* layout = new QVBoxLayout(&window);
        english = new EntryBox(&window);
        english->setInputMethod(EntryBox::InputMethod::Disabled);
        japanese = new EntryBox(&window);
        layout->addWidget(english);
        layout->addWidget(japanese);
        english->setFocus();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The stand-in service, on a connection of its own.
    void startService()
    {
        service = QDBusConnection::connectToBus(PrivateSessionBus::address, QStringLiteral("fake-input-method"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/controller"), &controller, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.fcitx.Fcitx5")));
    }

    // The first request in the window, taken to its end: the window's context is there
    // and switched on, and the learner's key ends the checking.
    void firstFocusDone()
    {
        japanese->setFocus();
        ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
        QTest::keyClick(japanese, Qt::Key_A);
        japanese->clear();
        ASSERT_TRUE(receivesNoMoreCalls(controller));
        controller.activations = 0;
        controller.stateCalls = 0;
    }

    void TearDown() override
    {
        if (service.isConnected()) {
            service.unregisterService(QStringLiteral("org.fcitx.Fcitx5"));
            service.unregisterObject(QStringLiteral("/controller"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-input-method"));
        }
    }

    QWidget window;
    EntryBox* english = nullptr;
    EntryBox* japanese = nullptr;
    FakeController controller;
    QDBusConnection service{QString()};
};

// The request goes out at the focus itself: even a focus passing straight on, before
// any event is handled, has sent exactly one; and a disabled box sends none.
TEST_F(InputMethodTest, TheRequestGoesOutTheMomentTheBoxTakesTheFocus)
{
    startService();
    japanese->setFocus();
    english->setFocus();  // Tab on at once
    ASSERT_TRUE(eventually([&] { return controller.activations == 1; }));
    EXPECT_TRUE(receivesNoMoreCalls(controller));
    EXPECT_EQ(controller.activations, 1);
    EXPECT_EQ(controller.stateCalls, 0);
}

// When the window takes the focus with the box, the first request reaches the previous
// window's context; the program checks and asks again once the window's own context
// reports off, then stops.
enum class Arrival { WindowsFirstFocus, WindowComesBack };

class WindowFocusTest : public InputMethodTest, public testing::WithParamInterface<Arrival>
{};

TEST_P(WindowFocusTest, AsksAgainUntilTheInputMethodIsOnInTheWindowsContextThenStops)
{
    startService();
    QWidget other;
    if (GetParam() == Arrival::WindowComesBack) {
        ASSERT_NO_FATAL_FAILURE(firstFocusDone());
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    controller.windowContextExists = false;
    controller.windowContextOn = false;
    if (GetParam() == Arrival::WindowComesBack)
        window.activateWindow();  // the focus comes back into 日本語 with its window
    else
        japanese->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(japanese->hasFocus());

    // The previous window's context reports "on": no reason to ask again, but checking goes on.
    ASSERT_TRUE(eventually([&] { return controller.stateCalls >= 3; }));
    EXPECT_EQ(controller.activations, 1);

    controller.windowContextExists = true;  // the window's own context, off
    ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
    EXPECT_EQ(controller.activations, 2);
    EXPECT_TRUE(receivesNoMoreCalls(controller));  // stopped at the first success
    EXPECT_EQ(controller.activations, 2);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, WindowFocusTest,
                         testing::Values(Arrival::WindowsFirstFocus, Arrival::WindowComesBack));

// A focus move inside the window that has the focus: one request, no checking.
TEST_F(InputMethodTest, ALaterFocusMoveInTheWindowAsksOnceWithoutChecking)
{
    startService();
    ASSERT_NO_FATAL_FAILURE(firstFocusDone());
    controller.windowContextOn = false;
    english->setFocus();
    japanese->setFocus();
    ASSERT_TRUE(eventually([&] { return controller.activations == 1; }));
    EXPECT_TRUE(controller.windowContextOn);
    EXPECT_TRUE(receivesNoMoreCalls(controller));
    EXPECT_EQ(controller.activations, 1);
    EXPECT_EQ(controller.stateCalls, 0);
}

// The learner's key press in the box ends the checking: a switch-off after it stays.
// Both a typed key and the input method's own on/off key, which the box never sees.
enum class LearnerKey { Typed, InputMethodSwitch };

class LearnerKeyTest : public InputMethodTest, public testing::WithParamInterface<LearnerKey>
{};

TEST_P(LearnerKeyTest, NoRequestFollowsTheLearnersKeyPress)
{
    startService();
    japanese->setFocus();  // the window's first focus: checking
    ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
    ASSERT_TRUE(eventually([&] { return controller.stateCalls >= 1; }));
    if (GetParam() == LearnerKey::Typed)
        QTest::keyClick(japanese, Qt::Key_A);
    else
        pressTheInputMethodsOwnKey();
    controller.windowContextOn = false;  // the learner switched the input method off
    EXPECT_TRUE(receivesNoMoreCalls(controller));
    EXPECT_FALSE(controller.windowContextOn);
    EXPECT_EQ(controller.activations, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, LearnerKeyTest, testing::Values(LearnerKey::Typed, LearnerKey::InputMethodSwitch));

// Without the learner's key, the same switch-off inside the checking time is taken
// for the window's context arriving off, and is asked on again: the control case.
TEST_F(InputMethodTest, WithoutAKeyPressAnOffInsideTheCheckingTimeIsAskedOnAgain)
{
    startService();
    japanese->setFocus();
    ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
    ASSERT_TRUE(eventually([&] { return controller.stateCalls >= 1; }));
    controller.windowContextOn = false;
    ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
    EXPECT_EQ(controller.activations, 2);
}

// A request the input method does not answer in time is made again at the learner's
// next key press in the box, once, not on a timer; and at the next focus.
TEST_F(InputMethodTest, AnUnansweredRequestIsMadeAgainAtTheNextKeyPressNotOnATimer)
{
    startService();
    ASSERT_NO_FATAL_FAILURE(firstFocusDone());
    controller.windowContextOn = false;
    controller.answering = false;
    english->setFocus();
    japanese->setFocus();
    ASSERT_TRUE(eventually([&] { return controller.activations == 1; }));
    EXPECT_TRUE(receivesNoMoreCalls(controller, 1000));  // the call times out; nothing follows

    controller.answering = true;  // the input method is back
    QTest::keyClick(japanese, Qt::Key_K);
    ASSERT_TRUE(eventually([&] { return controller.windowContextOn; }));
    EXPECT_EQ(controller.activations, 2);
    QTest::keyClick(japanese, Qt::Key_A);
    EXPECT_TRUE(receivesNoMoreCalls(controller));
    EXPECT_EQ(controller.activations, 2);

    english->setFocus();
    japanese->setFocus();
    ASSERT_TRUE(eventually([&] { return controller.activations == 3; }));
}

// Once the box has lost the focus, no further request follows, even in the checking time.
TEST_F(InputMethodTest, NothingFollowsOnceTheBoxHasLostTheFocus)
{
    startService();
    controller.windowContextExists = false;  // checking would ask again
    japanese->setFocus();
    ASSERT_TRUE(eventually([&] { return controller.stateCalls >= 1; }));
    english->setFocus();
    controller.windowContextExists = true;
    EXPECT_TRUE(receivesNoMoreCalls(controller));
    EXPECT_EQ(controller.activations, 1);
    EXPECT_FALSE(controller.windowContextOn);
}

TEST_F(InputMethodTest, WithoutAnInputMethodServiceTheBoxWorksAsUsual)
{
    japanese->setFocus();
    QTest::qWait(800);  // the requests go out and fail
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    EXPECT_EQ(japanese->text(), QStringLiteral("abc"));
}
}

#include "inputmethod_test.moc"
