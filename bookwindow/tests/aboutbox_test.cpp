// The about box: its layout table, Enter and Esc, and OK's way back to the main window.
#include "bookwindow/aboutbox.h"
#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/keys.h"
#include "testsupport/mainwindowfixture.h"
#include "testsupport/widgets.h"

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
    // The assertion wrapper is needed because a fatal failure inside openMainWindow returns only
    // from that function; without it SetUp would carry on with a half-made window.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openMainWindow([this](MainWindow& mainWindow) {
            // The box is made before the connections that use it. It is also the context object of
            // the first one, so that connection ends with the box and the raw pointer held by the
            // lambda is not used afterwards.
            aboutBox = std::make_unique<AboutBox>();
            // The moves between the main window and the box, as the shell wires them.
            QObject::connect(&mainWindow, &MainWindow::aboutBoxRequested, aboutBox.get(),
                             [box = aboutBox.get()] { showWindow(box, FirstPlacement::CentreOnScreen); });
            QObject::connect(aboutBox.get(), &AboutBox::closedByOk, &mainWindow, &MainWindow::takeBackFocus);
        }));
    }

    // Goes through the main window's own button, so the wiring from SetUp is exercised too.
    // Waiting for activation matters because focus checks and key presses depend on which window
    // is active.
    void openBox()
    {
        aboutButton()->click();
        ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    }

    // As a member of the derived class it is destroyed before the members of MainWindowFixture,
    // and its connections to the main window go with it.
    std::unique_ptr<AboutBox> aboutBox;
};

TEST_F(AboutBoxTest, FollowsItsLayoutTable)
{
    AboutBox& box = *aboutBox;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(box.size(), QSize(273, 195));
    // Equal minimum and maximum sizes mean that the user can't resize the box.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_FALSE(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(box.windowFlags() & Qt::WindowCloseButtonHint);

    EXPECT_EQ(widget<QWidget>(box, u"frame")->geometry(), QRect(7, 7, 258, 148));
    EXPECT_EQ(widget<QLabel>(box, u"iconLabel")->geometry(), QRect(23, 7, 32, 32));
    ASSERT_FALSE(widget<QLabel>(box, u"iconLabel")->pixmap().isNull());
    EXPECT_EQ(widget<QPushButton>(box, u"okButton")->geometry(), QRect(102, 165, 69, 23));
    EXPECT_EQ(widget<QPushButton>(box, u"okButton")->text(), QStringLiteral("OK"));
    EXPECT_TRUE(widget<QPushButton>(box, u"okButton")->isDefault());
    EXPECT_EQ(widget<QLabel>(box, u"commentsLabel")->geometry(), QRect(15, 104, 210, 25));
    EXPECT_TRUE(widget<QLabel>(box, u"commentsLabel")->wordWrap());

    // What one label should look like. The position is relative to the label's parent, which the
    // loop checks to be the frame.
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
        {widget<QLabel>(box, u"productLabel"), {81, 15}, QStringLiteral("ミミズク帳"), 19, true, QColor(0, 0, 255)},
        {widget<QLabel>(box, u"versionLabel"), {88, 45}, QStringLiteral("バージョン 1.1"), 15, true, QColor(128, 0, 0)},
        {widget<QLabel>(box, u"copyrightLabel"), {15, 75}, widget<QLabel>(box, u"copyrightLabel")->text(), 13, false, box.palette().color(QPalette::WindowText)},
        {widget<QLabel>(box, u"commentsLabel"), {15, 104},
         QStringLiteral("単語帳を作りながらテストができるので　楽しく、簡単に、単語が覚えられます。"), 12, false,
         QColor(0, 128, 0)},
    };
    for (const Label& l : labels) {
        // Adds the label's text to a failure message, since the expectations in the loop are the
        // same for each row.
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_EQ(l.label->parentWidget(), widget<QWidget>(box, u"frame"));
        EXPECT_EQ(l.label->pos(), l.topLeft);
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->font().pixelSize(), l.pixelSize);
        EXPECT_EQ(l.label->font().bold(), l.bold);
        EXPECT_EQ(l.label->palette().color(QPalette::WindowText), l.colour);
    }
    // Sized to their text: the whole text is visible on one line.
    for (QLabel* label : {widget<QLabel>(box, u"productLabel"), widget<QLabel>(box, u"versionLabel"), widget<QLabel>(box, u"copyrightLabel")})
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_FALSE(widget<QLabel>(box, u"copyrightLabel")->text().isEmpty());
    EXPECT_FALSE(widget<QLabel>(box, u"copyrightLabel")->text().contains(u'\n'));
}

TEST_F(AboutBoxTest, NamesTheDictionariesInUseBelowOk)
{
    // Taken before any sources are set, as the size to compare with, both while the list is shown
    // and after it is cleared.
    const QSize designed = aboutBox->size();
    const QStringList sources{u"EDICT（Electronic Dictionary Research and Development Group、CC BY-SA 4.0）"_qs,
                              u"FreeDict 英和辞書 eng-jpn（FreeDict contributors、CC BY-SA 3.0）"_qs};
    aboutBox->setDictionarySources(sources);
    openBox();
    auto* label = widget<QLabel>(*aboutBox, u"dictionarySourcesLabel");
    ASSERT_TRUE(label->isVisible());
    // One heading line, then one line for each source: two sources give three lines before any
    // wrapping.
    EXPECT_EQ(label->text(), u"単語の意味の候補に使う辞書：\n"_qs + sources.join(u'\n'));
    // The whole text fits: the box grew by the label's height, below OK.
    const QPushButton* ok = widget<QPushButton>(*aboutBox, u"okButton");
    // QRect::bottom() is top + height - 1, so for OK at 165 with height 23 it is 187, and the
    // label has to start there or lower.
    EXPECT_GE(label->y(), ok->geometry().bottom());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->geometry().bottom(), aboutBox->height());
    // Only the height may grow; a wider box would no longer match the layout table.
    EXPECT_EQ(aboutBox->width(), designed.width());

    // Without dictionaries the box is as designed.
    aboutBox->setDictionarySources({});
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(aboutBox->size(), designed);
}

TEST_F(AboutBoxTest, ShownTwiceIsOneBoxKeepingItsPlace)
{
    openBox();
    EXPECT_EQ(QApplication::focusWidget(), widget<QPushButton>(*aboutBox, u"okButton"));
    // A place chosen by hand, so that centring the box again on a later showing would change its
    // position and be noticed.
    aboutBox->move(40, 50);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The box is still open behind the main window here, so this click has to bring the same box
    // forward without moving it.
    aboutButton()->click();
    ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    EXPECT_EQ(aboutBox->pos(), QPoint(40, 50));
    EXPECT_TRUE(window->isVisible());

    // Hidden and shown again: it comes back where it was, not centred again.
    widget<QPushButton>(*aboutBox, u"okButton")->click();
    openBox();
    EXPECT_EQ(aboutBox->pos(), QPoint(40, 50));
}

TEST_F(AboutBoxTest, EnterPressesOkAndEscDoesNothing)
{
    openBox();
    // Esc is tried first, while the box is open; after Return there would be nothing left for it
    // to close.
    pressKey(Qt::Key_Escape);
    EXPECT_TRUE(aboutBox->isVisible());

    pressKey(Qt::Key_Return);
    EXPECT_FALSE(aboutBox->isVisible());
    // QApplication::focusWidget() reports the focus of the active window only, so the check has to
    // wait until the main window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), englishBox());
}

TEST_F(AboutBoxTest, OkLeavesTheFocusAloneWhileTheMainWindowIsHidden)
{
    // The focus starts in the editor rather than the English box, where OK normally puts it, so an
    // unwanted move would show.
    editor()->setFocus();
    openBox();
    window->hide();
    QTest::mouseClick(widget<QPushButton>(*aboutBox, u"okButton"), Qt::LeftButton);
    EXPECT_FALSE(aboutBox->isVisible());
    EXPECT_FALSE(window->isVisible());
    // Asks the window, not the application: a hidden window has no application focus, but it still
    // remembers which child would get it.
    EXPECT_EQ(window->focusWidget(), editor());
}
}
