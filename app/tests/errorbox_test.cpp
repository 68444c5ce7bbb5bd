/*
 * Checks what the user sees of a failure: the wording of the error box, its place on the screen,
 * and when it appears. Errors reach the box by two paths, an exception that escapes an event
 * handler and one thrown inside runReportingErrors, and for both the box is answered automatically
 * so that the test can read its text afterwards. A third path calls showErrorBox directly to
 * measure the window.
 */
#include "app/errorbox.h"
#include "formats/error.h"
#include "platform/windowframe.h"
#include "testsupport/modalanswerer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterACharacterAboveIt)
{
    struct Case { QString message; QString text; };
    const Case cases[] = {
        {u"abc."_qs, u"abc."_qs},
        {u"abc!"_qs, u"abc!"_qs},
        {u"abc-"_qs, u"abc-"_qs},  // '-' (0x2D) is below '.'
        {u"abc/"_qs, u"abc/."_qs},  // '/' (0x2F) is above it
        {u"ファイル \"/x/mimi.ttk\". Permission denied は開けません"_qs,
         u"ファイル \"/x/mimi.ttk\". Permission denied は開けません."_qs},
        {u"/x/mimi.ini に書き込めません"_qs, u"/x/mimi.ini に書き込めません."_qs},
        {u""_qs, u""_qs},
        {u"a "_qs, u"a "_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.text) << c.message.toStdString();
}

// Throws what it is given when it receives a user event.
class ThrowingObject : public QObject
{
public:
    std::function<void()> toThrow;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so an event whose handling ends in an exception is counted
        // too.
        ++handled;
        if (toThrow)
            toThrow();
        return true;
    }
};

TEST(ErrorBox, AnErrorLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    struct Case { std::function<void()> toThrow; QString text; };
    const Case cases[] = {
        {[] { throw Error(Error::Kind::ReadFailed); },
         QStringLiteral("ストリームからの読み込みに失敗しました.")},
        // The library's own English never reaches the learner.
        {[] { throw std::runtime_error("out of range!"); }, QStringLiteral("予期しないエラーが発生しました.")},
        {[] { throw std::bad_alloc(); }, QStringLiteral("メモリが不足しています.")},
    };
    for (const Case& c : cases) {
        MessageBoxAnswerer answerer;
        ThrowingObject receiver;
        receiver.toThrow = c.toThrow;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // Runs the event loop until the posted event has been delivered and its box answered; the
        // throw happens in here, not at postEvent.
        QTRY_COMPARE(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].caption, QStringLiteral("ミミズク帳"));
        EXPECT_EQ(answerer.boxes[0].text, c.text);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);

        // The next event is handled as usual.
        receiver.toThrow = nullptr;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // Two, because the throwing event already counted as one.
        QTRY_COMPARE(receiver.handled, 2);
        EXPECT_EQ(answerer.boxes.size(), 1);
    }
}

// The error box stands in the middle of the screen by its frame, whatever its text
// makes of its size.
TEST(ErrorBox, IsCentredOnTheScreenByItsFrame)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Two characters against 120, so that the boxes differ in size.
    for (const QString& message : {QStringLiteral("短い"), QStringLiteral("長い説明のある間違い").repeated(12)}) {
        QRect frame;
        QRect client;
        ModalAnswerer answer([&](QWidget* box) {
            // Both rectangles have to be read while the box is still open, before close().
            frame = box->frameGeometry();
            client = box->geometry();
            box->close();
        });
        showErrorBox(message);
        // A default QRect is invalid, so this fails if no box ever came up.
        ASSERT_TRUE(frame.isValid());
        // Without a window frame the two would be equal, and centring by the frame could not be
        // told from centring by the client area.
        ASSERT_NE(frame, client);
        EXPECT_EQ(frame.topLeft(), centredInArea(screen, frame.size())) << message.size();
    }
}

TEST(ErrorBox, RunReportingErrorsTellsWhetherTheStepRanToItsEnd)
{
    MessageBoxAnswerer answerer;
    bool finished = false;
    EXPECT_TRUE(runReportingErrors([&] { finished = true; }));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(answerer.boxes.isEmpty());

    EXPECT_FALSE(runReportingErrors([] { throw Error(Error::Kind::CannotWrite, QStringLiteral("/x/mimi.ini")); }));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("/x/mimi.ini に書き込めません."));

    // Only the general message is expected; "too long" must not appear in the box.
    EXPECT_FALSE(runReportingErrors([] { throw std::length_error("too long"); }));
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(answerer.boxes[1].text, QStringLiteral("予期しないエラーが発生しました."));
}
}
