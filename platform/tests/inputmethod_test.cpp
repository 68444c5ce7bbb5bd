// The Hiragana hook against a stand-in input method service on a private session bus.
#include "platform/entrybox.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Counts the Activate calls it receives, as the input method's controller would.
class FakeController : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.fcitx.Fcitx.Controller1")
public:
    int activations = 0;

public slots:
    void Activate() { ++activations; }
};

class InputMethodTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        bus = new QProcess;
        bus->start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!bus->waitForReadyRead(5000))
            return;
        address = QString::fromUtf8(bus->readLine()).trimmed();
        // The program's own session bus, opened at the first call, is this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }

    static void TearDownTestSuite()
    {
        if (bus) {
            bus->kill();
            bus->waitForFinished();
            delete bus;
            bus = nullptr;
        }
    }

    void SetUp() override
    {
        if (address.isEmpty())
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
        service = QDBusConnection::connectToBus(address, QStringLiteral("fake-input-method"));
        ASSERT_TRUE(service.isConnected());
        ASSERT_TRUE(service.registerObject(QStringLiteral("/controller"), &controller, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.fcitx.Fcitx5")));
    }

    void TearDown() override
    {
        if (service.isConnected()) {
            service.unregisterService(QStringLiteral("org.fcitx.Fcitx5"));
            service.unregisterObject(QStringLiteral("/controller"));
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-input-method"));
        }
    }

    static inline QProcess* bus = nullptr;
    static inline QString address;
    QWidget window;
    EntryBox* english = nullptr;
    EntryBox* japanese = nullptr;
    FakeController controller;
    QDBusConnection service{QString()};
};

TEST_F(InputMethodTest, HiraganaBoxAsksTheInputMethodToSwitchOnAfterTakingTheFocus)
{
    startService();
    japanese->setFocus();
    EXPECT_EQ(controller.activations, 0);  // never at once: the input context is not there yet
    QTRY_VERIFY_WITH_TIMEOUT(controller.activations >= 1, 5000);

    // Once the box has lost the focus, no further request follows.
    english->setFocus();
    QTest::qWait(1500);
    const int afterLeaving = controller.activations;
    QTest::qWait(1000);
    EXPECT_EQ(controller.activations, afterLeaving);
    EXPECT_LE(afterLeaving, 4);
}

TEST_F(InputMethodTest, DisabledBoxAndAPassingFocusAskNothing)
{
    startService();
    english->setFocus();
    japanese->setFocus();
    english->setFocus();  // Tab on before the first request would go out
    QTest::qWait(1000);
    EXPECT_EQ(controller.activations, 0);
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
