// Ending the program on request, in a process of its own: the request counts once
// for the whole run.
#include "app/application.h"
#include "app/errorbox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows the error box and requests the end while it is open. Gives whether the box
// had to be answered by hand: should it stay open, it is answered after a while,
// so that a failure shows as such and not as a hang.
bool requestEndDuringErrorBox(Application* application, const QString& message)
{
    QTimer::singleShot(0, application, [application] {
        EXPECT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
        application->requestEnd();
    });
    bool answeredByHand = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&answeredByHand] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answeredByHand = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    fallback.start(10000);
    showErrorBox(message);
    return answeredByHand;
}

// A request to end that comes while the error box of the start-up is open (before
// the event loop runs) closes the box: nobody has to answer it for the program to
// end. So does a later request while the box of a failed save at the end is open,
// which would otherwise keep the session's end waiting.
TEST(ProgramEnd, ARequestWhileAnErrorBoxIsOpenClosesTheBox)
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QSignalSpy ending(application, &Application::ending);

    EXPECT_FALSE(requestEndDuringErrorBox(application, QStringLiteral("ファイル \"/x/mimi.ttk\". Permission denied は開けません")));
    EXPECT_TRUE(application->isEnding());
    EXPECT_EQ(ending.count(), 1);

    EXPECT_FALSE(requestEndDuringErrorBox(application, QStringLiteral("ストリームへの書き込みに失敗しました")));
    // The end is requested once for the whole run.
    EXPECT_EQ(ending.count(), 1);
    application->requestEnd();
    EXPECT_EQ(ending.count(), 1);
}
}
