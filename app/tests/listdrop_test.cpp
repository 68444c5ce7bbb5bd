// Lists dropped on the running program or pasted into its editor: their entries are
// added to the word book, with real files in a folder of their own.
#include "app/shell.h"
#include "bookwindow/wordbookeditor.h"
#include "learnerfiles/wordbookfile.h"
#include "testsupport/filebytes.h"
#include "testsupport/modalanswerer.h"
#include "testsupport/widgets.h"
#include "wordbook/wordbookdocument.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString readMessage = QStringLiteral("ストリームからの読み込みに失敗しました.");

// The message for a list in which nothing was left out; a list with repeated words gets a longer
// one in brackets.
QString addedMessage(int count)
{
    return QStringLiteral("%1 語を追加しました。").arg(count);
}

// What a file manager hands over for files it drags or copies.
QMimeData* filesData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags data over target and drops it there, as a drag from another program does;
// returns whether the target took the drag.
bool dragAndDrop(QWidget* target, const QMimeData* data)
{
    const QPointF point(target->width() / 2, target->height() / 2);
    // Offers three actions, as a file manager would, and leaves the choice to the receiver. Qt
    // passes a drag enter from the target up through its parents until a widget that accepts drops
    // takes it, so target may be a plain child such as a label.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drag that was refused on entering is never followed by a drop.
    if (!enter.isAccepted())
        return false;
    // Drops with the action the receiver settled on when it accepted the drag. Qt delivers the
    // drop to the widget that took the enter event, which need not be target.
    QDropEvent drop(point, enter.dropAction(), data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Runs a whole Shell on files in a temporary folder. Members are destroyed in reverse order, so
// the shell goes first, while the answerer still stands ready for message boxes and the folder
// still exists. The pointer main belongs to the shell's windows and is valid only after startWith.
class ListDropTest : public testing::Test
{
protected:
    // The program started on a word book of before.
    void startWith(const QStringList& before)
    {
        ASSERT_TRUE(folder.isValid());
        // The word book has to be on disk before the shell is started on its path.
        saveWordBookFile(folder.filePath(QStringLiteral("mimi.ttk")), before);
        shell = std::make_unique<Shell>(folder.filePath(QStringLiteral("mimi.ttk")), folder.filePath(QStringLiteral("mimi.ini")));
        shell->start();
        main = shell->windows().mainWindow.get();
        // Key presses and focus need an active window. A failed ASSERT here leaves only startWith,
        // not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        writeBytes(path, bytes);
        return path;
    }

    QStringList lines() const { return main->wordBook().lines(); }
    QString countText() const { return widget<QLabel>(*main, u"countLabel")->text(); }
    WordBookEditor* editor() const { return widget<WordBookEditor>(*main, u"editor"); }
    // A scroll area receives its drops on the viewport, not on the outer widget.
    QWidget* editorArea() const { return editor()->viewport(); }

    // Waits until count message boxes were answered.
    void waitForBoxes(int count)
    {
        // Accepts more boxes than asked for, so that a surplus ends the wait at once and is then
        // reported by the exact comparison below.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.boxes.size() >= count; }));
        QTest::qWait(20);  // no further box follows
        EXPECT_EQ(answerer.boxes.size(), count);
    }

    QTemporaryDir folder;
    MessageBoxAnswerer answerer;
    std::unique_ptr<Shell> shell;
    MainWindow* main = nullptr;
};

// One dropped file and the word book lines it must yield, in file order. The name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct DropCase
{
    const char* name;
    const char* fileName;
    QByteArray content;
    QStringList added;
};

class DroppedList : public ListDropTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DroppedList, EntriesAreAddedAfterTheWordBookAndCounted)
{
    startWith({QStringLiteral("dog_犬")});
    ASSERT_TRUE(dragAndDrop(editorArea(), filesData({file(QString::fromUtf8(GetParam().fileName), GetParam().content)})));
    waitForBoxes(1);

    const QStringList added = GetParam().added;
    EXPECT_EQ(lines(), QStringList{QStringLiteral("dog_犬")} + added);
    // One more than the list holds, for the dog entry that was there before; the empty file
    // therefore leaves the count at 1.
    EXPECT_EQ(countText(), QStringLiteral("登録数　%1 語").arg(1 + added.size()));
    ASSERT_FALSE(answerer.boxes.isEmpty());
    EXPECT_EQ(answerer.boxes[0].text, addedMessage(int(added.size())));
    EXPECT_EQ(answerer.boxes[0].caption, QStringLiteral("ミミズク帳"));
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Information);
}

// The rows cover the reading rules: blank lines are skipped, a heading row is taken as an ordinary
// entry, a line break inside quotes becomes a space, and doubled quotes become one. The byte order
// mark must not end up in the first word. It is a separate literal because the hex escape would
// otherwise swallow the "ca" of "cat" as further digits. In the code page 932 row one character
// has 0x5C, the ASCII backslash, as its second byte, which must not be taken for a character of
// its own.
INSTANTIATE_TEST_SUITE_P(Table, DroppedList, testing::Values(
    DropCase{"TabSeparated", "list.tsv", "apple\tりんご\r\n\r\nrun\t走る\r\n", {u"apple_りんご"_qs, u"run_走る"_qs}},
    DropCase{"QuotedCommaAndLineBreak", "list.csv",
             "English,Japanese\r\n\"apple, red\",\"りんご\r\n林檎\"\r\n\"say \"\"hi\"\"\",挨拶\r\n",
             {u"English_Japanese"_qs, u"apple, red_りんご 林檎"_qs, u"say \"hi\"_挨拶"_qs}},
    DropCase{"Utf8WithByteOrderMark", "list.csv", "\xEF\xBB\xBF" "cat,猫\n", {u"cat_猫"_qs}},
    DropCase{"CodePage932", "list.txt", "cat\t\x94\x4c\r\nsoft\t\x83\x5c\x83t\x83g\r\n", {u"cat_猫"_qs, u"soft_ソフト"_qs}},
    // An empty file is read as a list of no entries: the learner is told so.
    DropCase{"Empty", "empty.csv", "", {}}),
    [](const testing::TestParamInfo<DropCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ListDropTest, FileThatCannotBeReadIsReportedAndChangesNothing)
{
    startWith({QStringLiteral("dog_犬")});
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one, after 8 of the 16 bytes.
    const QString binary = file(QStringLiteral("picture.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    ASSERT_TRUE(dragAndDrop(editorArea(), filesData({binary})));
    waitForBoxes(1);

    EXPECT_EQ(lines(), QStringList{QStringLiteral("dog_犬")});
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("dog_犬\n"));
    ASSERT_FALSE(answerer.boxes.isEmpty());
    EXPECT_EQ(answerer.boxes[0].text, readMessage);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    // A file that was refused must not leave an empty undo step behind.
    EXPECT_FALSE(editor()->document()->isUndoAvailable());
}

TEST_F(ListDropTest, SeveralFilesOnTheWindowAreAddedEachInTurnEachOneUndoStep)
{
    startWith({QStringLiteral("dog_犬")});
    const QString first = file(QStringLiteral("a.tsv"), "apple\tりんご\n");
    const QString binary = file(QStringLiteral("b.bin"), QByteArray("x\0y", 3));
    // Never created, so opening it fails, which gives another message than a file that opens but
    // cannot be read as a list.
    const QString missing = folder.filePath(QStringLiteral("gone.csv"));
    const QString last = file(QStringLiteral("c.csv"), "run,走る\nsing,歌う\n");
    // Dropped beside the editor, on the count line, which takes no drops itself.
    ASSERT_TRUE(dragAndDrop(widget<QLabel>(*main, u"countLabel"), filesData({first, binary, missing, last})));
    // One box per file, the two failures included: a bad file in the middle does not stop those
    // after it.
    waitForBoxes(4);

    EXPECT_EQ(lines(), (QStringList{u"dog_犬"_qs, u"apple_りんご"_qs, u"run_走る"_qs, u"sing_歌う"_qs}));
    EXPECT_EQ(countText(), QStringLiteral("登録数　4 語"));
    QStringList texts;
    for (const MessageBoxAnswerer::Box& box : answerer.boxes)
        texts.append(box.text);
    // The boxes come in the order of the dropped files, and each count is that of its own file,
    // not a running total.
    EXPECT_EQ(texts, (QStringList{addedMessage(1), readMessage,
                                  QStringLiteral("ファイル \"%1\". そのようなファイルやディレクトリはありません は開けません.").arg(missing),
                                  addedMessage(2)}));

    // The undo button takes back the last file's entries, and nothing else.
    ASSERT_TRUE(widget<QPushButton>(*main, u"undoButton")->isEnabled());
    widget<QPushButton>(*main, u"undoButton")->click();
    // Both entries of the last file go in one step, from four words back to two.
    EXPECT_EQ(lines(), (QStringList{u"dog_犬"_qs, u"apple_りんご"_qs}));
    EXPECT_EQ(countText(), QStringLiteral("登録数　2 語"));
    // The second undo reaches the first file directly, since the two failed files in between left
    // no step.
    editor()->undo();
    EXPECT_EQ(lines(), QStringList{QStringLiteral("dog_犬")});
}

TEST_F(ListDropTest, WordsAlreadyThereAreLeftOutAndOtherMeaningsNamedInOneUndoStep)
{
    startWith({QStringLiteral("apple_りんご"), QStringLiteral("Dog_犬")});
    // The same in other case or width, the same twice in the file, another meaning.
    const QString list = file(QStringLiteral("list.tsv"), "APPLE\tりんご\nｄｏｇ\t犬\napple\t林檎\ncat\t猫\ncat\t猫\n");
    // Of the five rows, APPLE and the full-width dog match existing words with the same meaning,
    // and the second cat repeats the first: three left out. The other meaning of apple and the
    // first cat are added, which makes two, and apple is named because the book already had it
    // with another meaning.
    ASSERT_TRUE(dragAndDrop(editorArea(), filesData({list})));
    waitForBoxes(1);

    // Existing entries keep their own spelling: Dog stays capitalised although the list wrote it
    // differently.
    EXPECT_EQ(lines(), (QStringList{u"apple_りんご"_qs, u"Dog_犬"_qs, u"apple_林檎"_qs, u"cat_猫"_qs}));
    ASSERT_FALSE(answerer.boxes.isEmpty());
    EXPECT_EQ(answerer.boxes[0].text,
              QStringLiteral("2 語を追加しました。（同じ語 3 語は追加しませんでした。意味の違う語 1 語：apple）"));
    widget<QPushButton>(*main, u"undoButton")->click();
    EXPECT_EQ(lines(), (QStringList{u"apple_りんご"_qs, u"Dog_犬"_qs}));

    // A file of nothing new adds nothing and leaves no undo step.
    const QString again = file(QStringLiteral("again.csv"), "apple,りんご\n");
    ASSERT_TRUE(dragAndDrop(editorArea(), filesData({again})));
    waitForBoxes(2);
    // value(1) gives an empty box instead of reading past the end if the second one never came.
    EXPECT_EQ(answerer.boxes.value(1).text, QStringLiteral("0 語を追加しました。（同じ語 1 語は追加しませんでした。）"));
    EXPECT_EQ(lines(), (QStringList{u"apple_りんご"_qs, u"Dog_犬"_qs}));
}

TEST_F(ListDropTest, FilesPastedIntoTheEditorAreAddedNotInsertedAsText)
{
    startWith({QStringLiteral("dog_犬"), QStringLiteral("cat_猫")});
    const QString list = file(QStringLiteral("list.tsv"), "apple\tりんご\n");
    QMimeData* copied = filesData({list});
    copied->setText(list);  // file managers also offer the path as text
    // The clipboard takes ownership of the data.
    QApplication::clipboard()->setMimeData(copied);
    editor()->setFocus();
    // With the cursor at the start, pasted text would land before dog; the entry must come last
    // instead.
    editor()->moveCursor(QTextCursor::Start);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    waitForBoxes(1);

    EXPECT_EQ(lines(), (QStringList{u"dog_犬"_qs, u"cat_猫"_qs, u"apple_りんご"_qs}));
    ASSERT_FALSE(answerer.boxes.isEmpty());
    EXPECT_EQ(answerer.boxes[0].text, addedMessage(1));
    editor()->undo();
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("dog_犬\ncat_猫\n"));
}

TEST_F(ListDropTest, DroppedTextIsInsertedWhereItFalls)
{
    startWith({QStringLiteral("dog_犬")});
    QMimeData text;
    text.setText(QStringLiteral("cat_猫\n"));
    // A link from a browser is text too, though it is a URL.
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/list.csv"))});
    link.setText(QStringLiteral("https://example.org/list.csv"));

    // Near the top left corner, so the text falls before the first character.
    const QPointF top(5, 5);
    for (const QMimeData* data : {&text, &link}) {
        QDragEnterEvent enter(top.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editorArea(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(top.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editorArea(), &move);
        QDropEvent drop(top, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // The second drop lands at the same point, in front of the first. The link has no line
        // break of its own, so it runs straight into the cat line in the text expected below.
        QApplication::sendEvent(editorArea(), &drop);
    }
    // Gives a message box time to appear if the link were wrongly taken for a file to import.
    QTest::qWait(20);

    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("https://example.org/list.csvcat_猫\ndog_犬\n"));
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

} // namespace
