// The list under the Japanese box: the dictionaries' meanings and the word book's line
// that has the typed English already, driven by keys as the learner presses them.
#include "bookwindow/candidatelist.h"
#include "bookwindow/mainwindow.h"
#include "dictionary/dictionaries.h"
#include "dictionary/tests/dictionaryfixtures.h"
#include "testsupport/filebytes.h"
#include "testsupport/keys.h"
#include "testsupport/mainwindowfixture.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"

#include <QInputMethodEvent>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {
// Four entries in the dictionary's own line format. Three have the gloss "apple" and must turn up
// in the list, in an order that differs from the one here; 本 has no such gloss and must stay out
// of it.
const QString edictText = QStringLiteral(
    "林檎 [りんご] /(n) (1) apple/(2) apple tree/(P)/\n"
    "アップル /(n) apple/Apple (company)/\n"
    "苹果 [へいか] /(n) (obsc) apple (fruit)/\n"
    "本 [ほん] /(n) (1) book/volume/(P)/\n");

// Opens the window late, so that each test can first write its own word book. Tests call open()
// before anything else, because the widgets they look up belong to the window it makes.
class EntryChoicesTest : public MainWindowFixture
{
protected:
    // Left empty on purpose: the base class would otherwise run its own SetUp before the test has
    // named its word book.
    void SetUp() override {}

    // The window on a word book of lines, with the fixture's dictionary unless told not.
    void open(const QByteArray& wordBookFile, bool withDictionary = true)
    {
        ASSERT_TRUE(folder.isValid());
        // The file has to be on disk before the callback below runs, since loadWordBook() takes no
        // path and reads what the session points to.
        ASSERT_NO_FATAL_FAILURE(writeBytes(folder.filePath(QStringLiteral("mimi.ttk")), wordBookFile));
        openMainWindow([this, withDictionary](MainWindow& mainWindow) {
            // Kept in a member because the window is handed only the bare pointer; a local would
            // be gone when the callback returns.
            session = std::make_unique<WordBookSession>(std::make_shared<WordBookDocument>(), folder.filePath(QStringLiteral("mimi.ttk")),
                                                        folder.filePath(QStringLiteral("mimi.ini")));
            mainWindow.setSession(session.get());
            mainWindow.loadWordBook();
            if (withDictionary) {
                auto edict = std::make_unique<EdictDictionary>();
                // The loader takes EUC-JP bytes, so the text is converted from the QString first.
                edict->loadBytes(toEucJp(edictText));
                auto dictionaries = std::make_shared<Dictionaries>();
                dictionaries->setEdict(std::move(edict));
                mainWindow.setDictionaries(dictionaries);
            }
        });
    }

    CandidateList* list() const { return widget<CandidateList>(*window, u"candidateList"); }
    QStringList rows() const
    {
        QStringList labels;
        for (int row = 0; row < list()->count(); ++row)
            labels << list()->item(row)->text();
        return labels;
    }
    // An empty string stands for "no row chosen", which lets the tests check both the choice and
    // its absence with one call.
    QString chosenRow() const { return list()->chosen() ? list()->chosen()->label : QString(); }
    // The input method showing text it composes, not yet committed.
    void compose(const QString& preedit)
    {
        // Only preedit text and no commit string: the box is composing, but its text() doesn't
        // change. The event goes to the focused widget, so the Japanese box must have the focus by
        // then.
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(focused(), &event);
    }

    std::unique_ptr<WordBookSession> session;
};
}

TEST_F(EntryChoicesTest, EnterInTheEnglishBoxShowsTheMeaningsAndDownEnterTakesOne)
{
    open("dog_犬\r\n");
    typeText(QStringLiteral("apple"));
    pressKey(Qt::Key_Return);

    EXPECT_EQ(focused(), japaneseBox());
    ASSERT_TRUE(list()->isVisible());
    // Each entry gives one row even where several of its glosses match, as "apple" and "apple
    // tree" do for 林檎. アップル has no reading, so its label has no brackets and it comes last.
    EXPECT_EQ(rows(), (QStringList{u"林檎（りんご）"_qs, u"苹果（へいか）"_qs, u"アップル"_qs}));
    EXPECT_TRUE(chosenRow().isEmpty());
    // The list never has the focus, and stands under the box.
    EXPECT_FALSE(list()->hasFocus());
    // The point just below the box's bottom edge in screen coordinates, which the list's top must
    // not lie above.
    EXPECT_GE(list()->geometry().top(), japaneseBox()->mapToGlobal(QPoint(0, japaneseBox()->height())).y());
    // What a screen reader reads of the focused box names the meanings.
    EXPECT_EQ(japaneseBox()->accessibleDescription(),
              u"候補 3 件：林檎（りんご）、苹果（へいか）、アップル。下矢印で選び、Enter で決めます"_qs);

    // From no choice, two Downs reach row 2 of 3 and one Up goes back to row 1.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(chosenRow(), u"苹果（へいか）"_qs);
    EXPECT_EQ(japaneseBox()->accessibleDescription(), u"2 / 3：苹果（へいか）"_qs);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(chosenRow(), u"林檎（りんご）"_qs);
    EXPECT_EQ(focused(), japaneseBox());
    // Moving through the rows writes nothing into the box; only Enter does.
    EXPECT_TRUE(japaneseBox()->text().isEmpty());

    pressKey(Qt::Key_Return);
    // Only the written form is taken, without the reading in brackets. This Enter fills the box
    // and closes the list, and the word book still has its one line.
    EXPECT_EQ(japaneseBox()->text(), u"林檎"_qs);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(window->wordBook().count(), 1);
    EXPECT_EQ(promptLabel()->text(), u"入力したら [ Enter ] を押してね"_qs);

    // The second Enter appends the entry as ever.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"dog_犬"_qs, u"apple_林檎"_qs}));
    EXPECT_EQ(focused(), englishBox());
    EXPECT_TRUE(japaneseBox()->accessibleDescription().isEmpty());
}

TEST_F(EntryChoicesTest, TheListNeverTakesAKeyWhileTheInputMethodComposes)
{
    open("dog_犬\r\n");
    typeText(QStringLiteral("apple"));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(list()->isVisible());

    // Composing puts the list away; Down and Esc while composing are the input method's.
    compose(u"りん"_qs);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(japaneseBox()->isComposing());
    // The keys are sent while preedit text stands in the box. If the list took Down it would open
    // again with a row chosen, and the composing would be disturbed.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Escape);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(chosenRow().isEmpty());
    EXPECT_TRUE(japaneseBox()->isComposing());
    EXPECT_EQ(window->wordBook().count(), 1);

    // Once committed, Down opens the list again; typing puts it away.
    commitText(u"りんご"_qs);
    EXPECT_FALSE(japaneseBox()->isComposing());
    EXPECT_EQ(japaneseBox()->text(), u"りんご"_qs);
    // Opened by Down, the list has its first row chosen at once, unlike the list that Enter in the
    // English box shows with none chosen.
    pressKey(Qt::Key_Down);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(chosenRow(), u"林檎（りんご）"_qs);
    typeText(QStringLiteral("x"));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(japaneseBox()->text(), u"りんごx"_qs);

    // Enter on the typed meaning, nothing chosen, appends it.
    pressKey(Qt::Key_Down);
    // Down has chosen the first row again; Esc drops that choice, so the Enter that follows takes
    // the typed りんごx and not 林檎.
    pressKey(Qt::Key_Escape);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"dog_犬"_qs, u"apple_りんごx"_qs}));
}

TEST_F(EntryChoicesTest, AnEnglishHalfAlreadyThereIsShownFirstAndChoosingItAddsNothing)
{
    open("Apple_りんご\r\ndog_犬\r\n");
    // Capitals and a trailing space: the line Apple_りんご must still be found, and the notice below
    // quotes the word with the space trimmed.
    typeText(QStringLiteral("APPLE "));
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(list()->isVisible());
    // The word book's own line comes before the dictionary's candidates and carries a note that it
    // is there already.
    EXPECT_EQ(rows(), (QStringList{u"Apple_りんご　単語帳にあります"_qs, u"林檎（りんご）"_qs, u"苹果（へいか）"_qs,
                                   u"アップル"_qs}));

    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"Apple_りんご"_qs, u"dog_犬"_qs}));
    EXPECT_EQ(focused(), englishBox());
    EXPECT_TRUE(englishBox()->text().isEmpty());
    QMessageBox* notice = window->findChild<QMessageBox*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), u"「APPLE」はもう単語帳にあります（Apple_りんご）。追加しませんでした。"_qs);
    // Not modal, so the key press that raised it returns at once and the test needs no timer to
    // answer it.
    EXPECT_FALSE(notice->isModal());
    notice->close();
}

TEST_F(EntryChoicesTest, AddingTheMeaningToTheLineThereIsOneUndoStep)
{
    open("dog_犬\r\nApple_りんご\r\n");
    typeText(QStringLiteral("apple"));
    pressKey(Qt::Key_Return);
    commitText(u"林檎"_qs);
    // The committed meaning puts the list away. Down then builds it anew, now with a second row
    // that offers to add 林檎 to the line there is.
    EXPECT_FALSE(list()->isVisible());
    pressKey(Qt::Key_Down);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(rows().mid(0, 2), (QStringList{u"Apple_りんご　単語帳にあります"_qs, u"意味を足す：Apple_りんご／林檎"_qs}));
    // The first Down opened the list on row 1, so this one moves to row 2, the row that adds the
    // meaning.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);

    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"dog_犬"_qs, u"Apple_りんご／林檎"_qs}));
    EXPECT_EQ(countLabel()->text(), u"登録数　2 語"_qs);
    EXPECT_EQ(focused(), englishBox());
    EXPECT_TRUE(japaneseBox()->text().isEmpty());
    // Blocks count from 0, so 1 is the second line, the one that was changed.
    EXPECT_EQ(editor()->textCursor().blockNumber(), 1);
    ASSERT_TRUE(undoButton()->isEnabled());
    undoButton()->click();
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"dog_犬"_qs, u"Apple_りんご"_qs}));

    // Enter on the typed meaning adds a line of its own, as ever.
    typeText(QStringLiteral("apple"));
    pressKey(Qt::Key_Return);
    commitText(u"林檎"_qs);
    pressKey(Qt::Key_Return);
    // The line already there doesn't stop a plain Enter: with no row chosen, the word goes in a
    // second time.
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"dog_犬"_qs, u"Apple_りんご"_qs, u"apple_林檎"_qs}));
}

TEST_F(EntryChoicesTest, WithoutADictionaryTheEntryWorksAsEver)
{
    // The book has the typed word, yet no list appears: without a dictionary the matching line
    // alone doesn't open it, not even on Down.
    open("Apple_りんご\r\n", false);
    typeText(QStringLiteral("apple"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    pressKey(Qt::Key_Down);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(japaneseBox()->accessibleDescription().isEmpty());
    commitText(u"林檎"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(window->wordBook().lines(), (QStringList{u"Apple_りんご"_qs, u"apple_林檎"_qs}));
}

TEST(EntryChoiceRows, RowsFollowTheLineThereTheTypedMeaningAndTheCandidates)
{
    // The second candidate has no reading, so its label is the bare word.
    const std::vector<Candidate> candidates{{u"林檎"_qs, u"りんご"_qs}, {u"アップル"_qs, {}}};
    // A line of -1 means the English isn't in the word book; 3 is the index of the line that has
    // it.
    struct Case { int line; QString typed; QStringList labels; };
    const Case cases[] = {
        {-1, {}, {u"林檎（りんご）"_qs, u"アップル"_qs}},
        {-1, u"赤"_qs, {u"林檎（りんご）"_qs, u"アップル"_qs}},
        {3, {}, {u"apple_りんご　単語帳にあります"_qs, u"林檎（りんご）"_qs, u"アップル"_qs}},
        {3, u"赤"_qs, {u"apple_りんご　単語帳にあります"_qs, u"意味を足す：apple_りんご／赤"_qs, u"林檎（りんご）"_qs, u"アップル"_qs}},
    };
    // The row that adds a meaning needs both a line and a typed text. With 赤 typed but line -1,
    // the rows are the candidates alone.
    for (const Case& c : cases) {
        QStringList labels;
        for (const EntryChoice& choice : entryChoices(c.line, u"apple_りんご"_qs, c.typed, candidates))
            labels << choice.label;
        EXPECT_EQ(labels, c.labels);
    }
    // No line and no candidates give no rows, even with a meaning typed.
    EXPECT_TRUE(entryChoices(-1, {}, u"x"_qs, {}).empty());
}

TEST(EntryChoiceRows, TheSettingsSwitchTheListOffOnlyWithSuggestZero)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"mimi.ini"_qs);
    EXPECT_TRUE(suggestionsWanted(path));  // no settings file
    struct Case { QByteArray file; bool wanted; };
    // Section and key match in either case and spaces around the value don't count. An empty value
    // leaves the list on, as a missing file, section or key does.
    const Case cases[] = {
        {"[Form]\r\nTop=1\r\n", true},
        {"[Entry]\r\nSuggest=1\r\n", true},
        {"[Entry]\r\nSuggest=0\r\n", false},
        {"[entry]\r\n suggest = 0 \r\n", false},
        {"[Entry]\r\nSuggest=\r\n", true},
    };
    for (const Case& c : cases) {
        writeBytes(path, c.file);
        EXPECT_EQ(suggestionsWanted(path), c.wanted) << c.file.toStdString();
    }
}
