#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class EntryBox;
class FindReplaceDialog;
class HelpViewer;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class WordBook;
class WordBookSession;

// The main window: the word book editor editor, the guided entry in englishBox and japaneseBox,
// the prompt and count lines, and the buttons.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and its controls, hidden.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Controls, named as in the layout.
    QLabel* englishLabel = nullptr;
    QLabel* japaneseLabel = nullptr;
    QPushButton* endButton = nullptr;
    QPlainTextEdit* editor = nullptr;
    EntryBox* englishBox = nullptr;
    EntryBox* japaneseBox = nullptr;
    QListWidget* listBox = nullptr;
    QPushButton* testButton = nullptr;
    QPushButton* findReplaceButton = nullptr;
    QFrame* promptPanel = nullptr;
    QLabel* promptLabel = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* colourButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* aboutButton = nullptr;
    QFrame* countPanel = nullptr;
    QLabel* countLabel = nullptr;
    FindReplaceDialog* findReplaceDialog = nullptr;

    // The word book's session, which loads and saves what editor holds and keeps its
    // autosave copy; without one the window only edits.
    void setSession(WordBookSession* session);

    // The word book held by editor.
    WordBook wordBook() const;
    // The background of editor, which the settings keep.
    QColor editorColour() const;

    // The editor colour rule: editor, englishBox and japaneseBox get background c and text c xor 0xFFFFFF.
    void applyEditorColour(const QColor& background);

    // Asked when the window is to close: the shell saves the word book there and keeps
    // the window open (the check gives false) when it could be put nowhere. Without a
    // check the window closes.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }

    HelpViewer* helpViewer() const { return m_helpViewer; }

    // Handlers.
    // The start: the stored position and colour, the start state, the word book.
    void loadWordBook();
    // Shows the window by show, then puts the word book that the session holds in
    // editor (WordBookSession::setHoldLoadedLines), a large one piece by piece with the
    // editor read-only until the last is in. The editor has its final width before it
    // holds the lines, so that it lays out only those it shows, not every line once
    // more for a width it did not know yet.
    void showWithHeldWordBook(const std::function<void()>& show);
    // Puts the rest of a word book that comes in piece by piece in at once: every
    // action on the word book works on all of it.
    void finishLoading();
    // The end: the word book and the settings saved, editor left as it is.
    void saveWordBook();
    void resetEntryFocus();
    bool moveToJapanese();
    bool appendEntry();
    // Typing in either entry box: the prompt asks for Enter.
    void promptForEnter();
    void wordBookChanged();
    void undoLastEdit();
    void endProgram();
    void requestTest();
    void openFindReplace();
    void findNext();
    void replace(bool replaceAll);
    void findReplaceClosed();
    void chooseEditorColour();
    void showHelp();
    void showAboutBox();
    // Another window hands the focus back: the main window, when shown, becomes the
    // active window with the focus in englishBox.
    void takeBackFocus();

signals:
    // "テスト": the shell shows the direction dialog, then hides this window.
    void testRequested();
    // "Ver 情報": the shell shows the about box.
    void aboutBoxRequested();
    // Ctrl+R: the shell shows the learning record.
    void recordWindowRequested();
    // The main window was closed (its close check let it): the program ends.
    void closed();
    // Files were dropped on the window (the editor included) or pasted into the
    // editor: their entries are to be added to the word book, each file in turn.
    void listFilesDropped(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Makes the controls of the layout table and connects them to their handlers,
    // every button included.
    void buildControls();
    // Makes the find and replace dialog and whatever else the tool buttons need.
    void buildTools();
    void setPrompt(const QString& text, const QColor& colour);

    QPointer<WordBookSession> m_session;
    std::function<bool()> m_closeCheck;
    HelpViewer* m_helpViewer = nullptr;
};
