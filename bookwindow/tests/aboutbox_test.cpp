// The about box: its layout table, Enter and Esc, and OK's way back to the main window.
#include "bookwindow/aboutbox.h"
#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/mainwindowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class AboutBoxTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openMainWindow([this](MainWindow& mainWindow) {
            aboutBox = std::make_unique<AboutBox>();
            // The moves between the main window and the box, as the shell wires them.
            QObject::connect(&mainWindow, &MainWindow::aboutBoxRequested, aboutBox.get(),
                             [box = aboutBox.get()] { showWindow(box, FirstPlacement::CentreOnScreen); });
            QObject::connect(aboutBox.get(), &AboutBox::closedByOk, &mainWindow, &MainWindow::takeBackFocus);
        }));
    }

    void openBox()
    {
        window->showAboutBox();
        ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    }

    std::unique_ptr<AboutBox> aboutBox;
};

TEST_F(AboutBoxTest, FollowsItsLayoutTable)
{
    AboutBox& box = *aboutBox;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(273, 195));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(box.frame->geometry(), QRect(7, 7, 258, 148));
    EXPECT_EQ(box.iconLabel->geometry(), QRect(23, 7, 32, 32));
    ASSERT_FALSE(box.iconLabel->pixmap().isNull());
    EXPECT_EQ(box.okButton->geometry(), QRect(102, 165, 69, 23));
    EXPECT_EQ(box.okButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.okButton->isDefault());
    EXPECT_EQ(box.commentsLabel->geometry(), QRect(15, 104, 210, 25));
    EXPECT_TRUE(box.commentsLabel->wordWrap());

    struct Label
    {
        QLabel* label;
        QPoint topLeft;
        QString text;
        int pixelSize;
        bool bold;
        QColor colour;
    };
    const Label labels[] = {
        {box.productLabel, {81, 15}, QStringLiteral("ミミズク帳"), 19, true, QColor(0, 0, 255)},
        {box.versionLabel, {88, 45}, QStringLiteral("バージョン 1.1"), 15, true, QColor(128, 0, 0)},
        {box.copyrightLabel, {15, 75}, box.copyrightLabel->text(), 13, false, box.palette().color(QPalette::WindowText)},
        {box.commentsLabel, {15, 104},
         QStringLiteral("単語帳を作りながらテストができるので　楽しく、簡単に、単語が覚えられます。"), 12, false,
         QColor(0, 128, 0)},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_EQ(l.label->parentWidget(), box.frame);
        EXPECT_EQ(l.label->pos(), l.topLeft);
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->font().pixelSize(), l.pixelSize);
        EXPECT_EQ(l.label->font().bold(), l.bold);
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.colour);
    }
    // Sized to their text: the whole text is visible on one line.
    for (QLabel* label : {box.productLabel, box.versionLabel, box.copyrightLabel})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_FALSE(box.copyrightLabel->text().isEmpty());
    EXPECT_FALSE(box.copyrightLabel->text().contains(u'\n'));
}

TEST_F(AboutBoxTest, ShownTwiceIsOneBoxKeepingItsPlace)
{
    openBox();
    EXPECT_EQ(QApplication::focusWidget(), aboutBox->okButton);
    aboutBox->move(40, 50);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    window->showAboutBox();
    ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    EXPECT_EQ(aboutBox->pos(), QPoint(40, 50));
    EXPECT_TRUE(window->isVisible());

    // Hidden and shown again: it comes back where it was, not centred again.
    aboutBox->closeBox();
    openBox();
    EXPECT_EQ(aboutBox->pos(), QPoint(40, 50));
}

TEST_F(AboutBoxTest, EnterPressesOkAndEscDoesNothing)
{
    openBox();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(aboutBox->isVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(aboutBox->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), window->englishBox);
}

TEST_F(AboutBoxTest, OkLeavesTheFocusAloneWhileTheMainWindowIsHidden)
{
    window->editor->setFocus();
    openBox();
    window->hide();
    QTest::mouseClick(aboutBox->okButton, Qt::LeftButton);
    EXPECT_FALSE(aboutBox->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), window->editor);
}
}
