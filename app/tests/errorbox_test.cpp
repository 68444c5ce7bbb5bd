#include "app/errorbox.h"
#include "formats/error.h"
#include "testsupport/modalanswerer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

TEST(ErrorBoxText, AppendsAFullStopOnlyAfterACharacterAboveIt)
{
    struct Case { QString message; QString text; };
    const Case cases[] = {
        {"abc.", "abc."},
        {"abc!", "abc!"},
        {"abc-", "abc-"},  // '-' (0x2D) is below '.'
        {"abc/", "abc/."},  // '/' (0x2F) is above it
        {"ファイル \"/x/mimi.ttk\". Permission denied は開けません",
         "ファイル \"/x/mimi.ttk\". Permission denied は開けません."},
        {"/x/mimi.ini に書き込めません", "/x/mimi.ini に書き込めません."},
        {"", ""},
        {"a ", "a "},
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
        {[] { throw Error(QStringLiteral("ストリームからの読み込みに失敗しました")); },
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
        QTRY_COMPARE(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].caption, QStringLiteral("ミミズク帳"));
        EXPECT_EQ(answerer.boxes[0].text, c.text);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);

        // The next event is handled as usual.
        receiver.toThrow = nullptr;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QTRY_COMPARE(receiver.handled, 2);
        EXPECT_EQ(answerer.boxes.size(), 1);
    }
}

TEST(ErrorBox, RunReportingErrorsTellsWhetherTheStepRanToItsEnd)
{
    MessageBoxAnswerer answerer;
    bool finished = false;
    EXPECT_TRUE(runReportingErrors([&] { finished = true; }));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(answerer.boxes.isEmpty());

    EXPECT_FALSE(runReportingErrors([] { throw Error(QStringLiteral("/x/mimi.ini に書き込めません")); }));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("/x/mimi.ini に書き込めません."));

    EXPECT_FALSE(runReportingErrors([] { throw std::length_error("too long"); }));
    ASSERT_EQ(answerer.boxes.size(), 2);
    EXPECT_EQ(answerer.boxes[1].text, QStringLiteral("予期しないエラーが発生しました."));
}
}
