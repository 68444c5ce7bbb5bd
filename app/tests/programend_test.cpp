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

// A request to end that comes while the error box of the start-up is open (before
// the event loop runs) closes the box: nobody has to answer it for the program to end.
TEST(ProgramEnd, ARequestWhileTheStartUpErrorBoxIsOpenClosesTheBox)
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QSignalSpy ending(application, &Application::ending);

    QTimer::singleShot(0, application, [application] {
        ASSERT_NE(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
        application->requestEnd();
    });
    // Should the box stay open, it is answered here after a while, so that a failure
    // shows as such and not as a hang.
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
    showErrorBox(QStringLiteral("ファイル \"/x/mimi.ttk\". Permission denied は開けません"));

    EXPECT_FALSE(answeredByHand);
    EXPECT_TRUE(application->isEnding());
    EXPECT_EQ(ending.count(), 1);

    // A second request changes nothing.
    application->requestEnd();
    EXPECT_EQ(ending.count(), 1);
}
}
