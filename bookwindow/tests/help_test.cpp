// The help button and the help document it opens.
#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/helpviewer.h"
#include "platform/translations.h"
#include "platform/windowframe.h"
#include "bookwindow/findreplacedialog.h"
#include "testsupport/keys.h"
#include "testsupport/mainwindowfixture.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/widgets.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {
// The same place seen through QDir and QFile; the viewer's URLs write it with qrc: in front. The
// closing slash lets a page name be appended as it is.
const QString helpFolder = QStringLiteral(":/help/mimi/");

// A page that cannot be opened gives an empty string, so it shows up as a failed contains() check
// in the calling test and not as an error here.
QString readPage(const QString& name)
{
    QFile file(helpFolder + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// For the tests that reach the help through the main window; the others below create the viewer or
// the window themselves.
class HelpTest : public MainWindowFixture {};

TEST_F(HelpTest, TheButtonShowsTheContentsPageAndPutsTheFocusInEng)
{
    HelpViewer* viewer = window->helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->isVisible());
    // The focus starts outside englishBox, so that finding it there later proves the click moved
    // it.
    editor()->setFocus();

    MessageBoxAnswerer noMessages;
    // click() presses the button without a mouse event and so gives it no focus of its own.
    helpButton()->click();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ミミズク帳 ヘルプ"));
    EXPECT_EQ(widget<QTextBrowser>(*viewer, u"browser")->source(), QUrl(QStringLiteral("qrc:/help/mimi/index.html")));
    EXPECT_TRUE(widget<QTextBrowser>(*viewer, u"browser")->toPlainText().contains(QStringLiteral("目次")));
    // Asks the window for its own focus widget, because the application's focus may lie in the
    // help window by now.
    EXPECT_EQ(window->focusWidget(), englishBox());

    // Another page, then the button again: the same viewer, back at the contents.
    widget<QTextBrowser>(*viewer, u"browser")->setSource(QUrl(QStringLiteral("qrc:/help/mimi/test.html")));
    helpButton()->click();
    EXPECT_EQ(widget<QTextBrowser>(*viewer, u"browser")->source(), QUrl(QStringLiteral("qrc:/help/mimi/index.html")));
    // A second click that made a new viewer under the window would raise this count to 2.
    EXPECT_EQ(window->findChildren<HelpViewer*>().size(), 1);

    // The viewer is a window of its own: hiding the main window leaves it open.
    window->hide();
    EXPECT_TRUE(viewer->isVisible());
    viewer->quit();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(noMessages.boxes.empty());
}

TEST_F(HelpTest, F1OpensTheHelpAsTheButtonFromAnyControl)
{
    HelpViewer* viewer = window->helpViewer();
    MessageBoxAnswerer noMessages;
    // The casts give the list one element type; the three accessors return different pointer
    // types.
    for (QWidget* focus : {static_cast<QWidget*>(editor()), static_cast<QWidget*>(japaneseBox()),
                           static_cast<QWidget*>(endButton())}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        // Closing the viewer in each round ties its being visible later to this round's key press.
        viewer->quit();
        window->activateWindow();
        // Keyboard focus and shortcuts belong to the active window, and the viewer was in front at
        // the end of the previous round.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focus->setFocus();
        // Moved off the contents page first; otherwise the check for index.html would pass even if
        // F1 left the page alone.
        widget<QTextBrowser>(*viewer, u"browser")->setSource(QUrl(QStringLiteral("qrc:/help/mimi/test.html")));
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(widget<QTextBrowser>(*viewer, u"browser")->source(), QUrl(QStringLiteral("qrc:/help/mimi/index.html")));
        EXPECT_EQ(window->focusWidget(), englishBox());
    }
    // The end button was not pressed.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(noMessages.boxes.empty());
    viewer->quit();
}

// A learner without a mouse reads the help: Tab reaches a link, Enter follows it,
// Shift+Tab reaches the buttons, Space on 戻る goes back, Esc closes the window.
TEST(HelpViewer, IsUsableByKeyboardAlone)
{
    HelpViewer viewer;
    ASSERT_TRUE(viewer.showContents(QStringLiteral("MIMI.HLP")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTextBrowser* browser = widget<QTextBrowser>(viewer, u"browser");
    browser->setFocus();
    // The focus arrives with the window system's events, so the test waits for it before it sends
    // keys.
    ASSERT_TRUE(QTest::qWaitFor([browser] { return browser->hasFocus(); }));
    const QUrl contents = browser->source();

    QTest::keyClick(browser, Qt::Key_Tab);
    // QTextBrowser marks the link reached by Tab by selecting its text, so a selection means that
    // a link is ready for Enter.
    ASSERT_TRUE(browser->textCursor().hasSelection());
    EXPECT_EQ(QApplication::focusWidget(), browser);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_NE(browser->source(), contents);

    // Shift+Tab leads out of the page to the buttons; Space presses 戻る.
    for (int i = 0; i < 60 && QApplication::focusWidget()->property("text") != QStringLiteral("戻る(&B)"); ++i)
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget()->property("text"), QStringLiteral("戻る(&B)"));
    pressKey(Qt::Key_Space);
    EXPECT_EQ(browser->source(), contents);

    // Tab walks the page's links to the last, and then leaves the page for the buttons.
    browser->setFocus();
    QStringList buttonsReached;
    // Ends at the first widget other than the browser, so the list holds one text at most. If 60
    // presses do not lead out of the page, it stays empty and the comparison fails.
    for (int i = 0; i < 60 && buttonsReached.isEmpty(); ++i) {
        pressKey(Qt::Key_Tab);
        if (QApplication::focusWidget() != browser)
            buttonsReached << QApplication::focusWidget()->property("text").toString();
    }
    EXPECT_EQ(buttonsReached, QStringList{QStringLiteral("目次(&C)")});

    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

// The name is compared without regard to case but as a whole: mimi.hlp is accepted, while a path
// ending in MIMI.HLP is refused just like an unrelated or empty name, with an empty URL and false.
TEST(HelpViewer, MapsOnlyTheProgramsHelpFileWithoutAMessage)
{
    EXPECT_EQ(HelpViewer::contentsPage(QStringLiteral("MIMI.HLP")), QUrl(QStringLiteral("qrc:/help/mimi/index.html")));
    EXPECT_EQ(HelpViewer::contentsPage(QStringLiteral("mimi.hlp")), QUrl(QStringLiteral("qrc:/help/mimi/index.html")));
    HelpViewer viewer;
    MessageBoxAnswerer noMessages;
    for (const QString& name : {QStringLiteral("OTHER.HLP"), QStringLiteral("/tmp/MIMI.HLP"), QString()}) {
        EXPECT_TRUE(HelpViewer::contentsPage(name).isEmpty());
        EXPECT_FALSE(viewer.showContents(name));
    }
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(noMessages.boxes.empty());
}

TEST(HelpDocument, EveryLinkLeadsToABundledPageAndEveryPageIsInTheContents)
{
    HelpViewer viewer;  // registers the document's resources
    const QStringList pages = QDir(helpFolder).entryList({QStringLiteral("*.html")});
    // Keeps the loop below from passing with nothing to check when the folder lists no pages.
    ASSERT_GE(pages.size(), 5);
    const QString contents = readPage(QStringLiteral("index.html"));
    // Captures up to the closing quote or a #, so test.html#a gives test.html. A link within the
    // page, such as #a, has nothing before the # and does not match.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = readPage(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>")));
        if (page != QStringLiteral("index.html")) {
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + page + u'"'));
        }
        // Each target is looked up as a file beside the pages, so a link to anywhere else fails
        // here too.
        for (const QRegularExpressionMatch& match : link.globalMatch(html))
            EXPECT_TRUE(QFile::exists(helpFolder + match.captured(1))) << match.captured(1).toStdString();
    }
}

TEST(HelpDocument, CoversWhatTheLearnerNeeds)
{
    // Created for the resources it registers; without them the pages could not be listed or read.
    HelpViewer viewer;
    // The pages are joined into one text, so a topic may stand on whichever page suits it. The
    // match is exact, down to the full-width digits of １０問.
    QString all;
    for (const QString& page : QDir(helpFolder).entryList({QStringLiteral("*.html")}))
        all += readPage(page);
    const QString topics[] = {
        QStringLiteral("[ Enter ]"), QStringLiteral("英語_日本語"), QStringLiteral("登録数"),
        QStringLiteral("元に戻す"), QStringLiteral("英語を日本語に"), QStringLiteral("１０問"),
        QStringLiteral("次を検索"), QStringLiteral("置換して次に"), QStringLiteral("すべて置換"),
        QStringLiteral("背景色"), QStringLiteral("mimi.ttk"), QStringLiteral("mimi.ini"),
        QStringLiteral("~/.local/share/mimi/"), QStringLiteral("並べ替え"), QStringLiteral("RTF"),
        // Where the files lie when the program is installed for the whole system.
        QStringLiteral("~/.local/share/mimi/mimi.ttk"), QStringLiteral("~/.config/mimi/mimi.ini"),
        QStringLiteral("mimi 単語帳ファイル"),
    };
    for (const QString& topic : topics)
        EXPECT_TRUE(all.contains(topic)) << topic.toStdString();
}

TEST(HelpDocument, TheKeysPageListsEveryKeyOfTheWindows)
{
    MainWindow window;
    // Written out by hand because the searches below find just shortcuts and mnemonics. A key that
    // a widget handles itself has to be added here.
    QStringList keys = {
        QStringLiteral("Esc"), QStringLiteral("Tab"), QStringLiteral("Shift+Tab"), QStringLiteral("[ Enter ]"),
        QStringLiteral("Space"), QStringLiteral("↑"), QStringLiteral("↓"), QStringLiteral("R"),
    };
    // The main window's shortcuts and the find dialog's Alt keys, as the program has them.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        keys << shortcut->key().toString(QKeySequence::PortableText);
    // Takes the character after the & of a button text: 戻る(&B) would give Alt+B. A widget without
    // a text property yields an empty string and adds no key.
    const QRegularExpression mnemonic(QStringLiteral("&(\\w)"));
    for (const QWidget* control : widget<FindReplaceDialog>(window, u"findReplaceDialog")->findChildren<QWidget*>()) {
        const QVariant text = control->property("text");
        const QRegularExpressionMatch match = mnemonic.match(text.toString());
        if (match.hasMatch())
            keys << QStringLiteral("Alt+") + match.captured(1).toUpper();
    }
    // One known key from each search, and F1, show that the searches found something before the
    // page is held against the list.
    EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+F")));
    EXPECT_TRUE(keys.contains(QStringLiteral("F1")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Alt+N")));

    const QString page = readPage(QStringLiteral("keys.html"));
    for (const QString& key : keys) {
        // The whole span is looked for, so Tab is not satisfied by Shift+Tab, nor R by a letter in
        // the running text.
        EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"key\">") + key + QStringLiteral("</span>")))
            << key.toStdString();
    }
    // The contents name the keys of the buttons.
    const QString contents = readPage(QStringLiteral("index.html"));
    EXPECT_TRUE(contents.contains(QStringLiteral("<span class=\"key\">Ctrl+F</span>")));
    EXPECT_TRUE(contents.contains(QStringLiteral("<span class=\"key\">F1</span>")));
}

TEST(HelpDocument, TheColourPageNamesTheButtonsOfTheColourDialog)
{
    // Comes before the dialog is created, so that its buttons take the Japanese texts.
    ASSERT_TRUE(installJapaneseQtTexts());
    HelpViewer viewer;
    const QString page = readPage(QStringLiteral("color.html"));
    QColorDialog dialog;
    // A native dialog would have no Qt buttons among its children to read the names from.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QStringList names;
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        ASSERT_NE(box->button(which), nullptr);
        names << box->button(which)->text();
    }
    // The button that keeps a colour among the custom colours.
    QPushButton* addCustom = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // Found by part of its text, leaving out the buttons of the button box, which are
        // collected above.
        if (!box->buttons().contains(button) && button->text().contains(QStringLiteral("カスタム")))
            addCustom = button;
    }
    ASSERT_NE(addCustom, nullptr) << "the colour dialog's texts changed: the colour page must follow";
    names << addCustom->text();
    // Loops over copies, since the & of a mnemonic is cut from each name before it is compared
    // with the page.
    for (QString name : names) {
        name.remove(u'&');
        EXPECT_TRUE(page.contains(QStringLiteral("<span class=\"key\">") + name + QStringLiteral("</span>")))
            << name.toStdString();
    }
}
}
