#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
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
class AboutBox;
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

    // The about box that showAboutBox shows (made after this window).
    void setAboutBox(AboutBox* aboutBox) { m_aboutBox = aboutBox; }
    AboutBox* aboutBox() const { return m_aboutBox; }
    HelpViewer* helpViewer() const { return m_helpViewer; }

    // Handlers.
    // The start: the stored position and colour, the start state, the word book.
    void loadWordBook();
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

signals:
    // "テスト": the shell shows the direction dialog, then hides this window.
    void testRequested();
    // The main window was closed (its close check let it): the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Makes the controls of the layout table and connects them to their handlers,
    // every button included.
    void buildControls();
    // Makes the find and replace dialog and whatever else the tool buttons need.
    void buildTools();
    void setPrompt(const QString& text, const QColor& colour);

    QPointer<WordBookSession> m_session;
    AboutBox* m_aboutBox = nullptr;
    std::function<bool()> m_closeCheck;
    HelpViewer* m_helpViewer = nullptr;
};
