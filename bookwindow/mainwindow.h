#pragma once

#include "dictionary/dictionaries.h"
#include "wordbook/wordbooksession.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CandidateList;
class EntryBox;
struct EntryChoice;
class FindReplaceDialog;
class HelpViewer;
class QLabel;
class QPushButton;
class WordBookDocument;
class WordBookEditor;

// The main window: the word book editor, the guided entry in an English and a Japanese
// box, the prompt and count lines, and the buttons. Its controls are its own; the
// shell reaches the window through the calls below and its signals.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and its controls, hidden.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The word book's session, which loads and saves what the editor holds and keeps its
    // autosave copy; the editor shows the session's word book from then on. Without one the
    // window only edits a word book of its own.
    void setSession(WordBookSession* session);

    // The word book the editor shows.
    WordBookDocument& wordBook() const { return *m_book; }
    // The background of the editor, which the settings keep.
    QColor editorColour() const;

    // The editor colour rule: the editor and both entry boxes get background c and text
    // c xor 0xFFFFFF.
    void applyEditorColour(const QColor& background);

    // Asked when the window is to close: the shell saves the word book there and keeps
    // the window open (the check gives false) when it could be put nowhere. Without a
    // check the window closes.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }

    HelpViewer* helpViewer() const { return m_helpViewer; }

    // The dictionaries whose meanings the list under the Japanese box offers, with the
    // word book's line that has the typed English already. Without them (none
    // installed, or switched off) there is no list and the entry works as ever.
    void setDictionaries(std::shared_ptr<const Dictionaries> dictionaries);

    // The start: the stored position and colour, the start state, the word book.
    void loadWordBook();
    // Shows the window by show, then puts the word book that the session holds in
    // the editor (WordBookLoader::setHoldLoadedLines), a large one piece by piece with
    // the editor read-only until the last is in. The editor has its final width before
    // it holds the lines, so that it lays out only those it shows, not every line once
    // more for a width it did not know yet.
    void showWithHeldWordBook(const std::function<void()>& show);
    // Puts the rest of a word book that comes in piece by piece in at once: every
    // action on the word book works on all of it.
    void finishLoading();
    // The end: the word book and the settings saved, the editor left as it is.
    void saveWordBook();
    // What the settings file keeps of this window: its place and the editor's colour.
    WordBookSession::Settings settingsToStore() const;
    // Another window hands the focus back: the main window, when shown, becomes the
    // active window with the focus in the English entry box.
    void takeBackFocus();

signals:
    // "テスト": the shell shows the direction dialog, then hides this window.
    void testRequested();
    // "Ver 情報": the shell shows the about box.
    void aboutBoxRequested();
    // Ctrl+R: the shell shows the learning record.
    void recordWindowRequested();
    // F5: the English half of the line under the editor's cursor is to be spoken.
    void speechRequested(const QString& english);
    // The main window was closed (its close check let it): the program ends.
    void closed();
    // Files were dropped on the window (the editor included) or pasted into the
    // editor: their entries are to be added to the word book, each file in turn.
    void listFilesDropped(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What the controls do, connected as they are made.
    void resetEntryFocus();
    // Enter in the English box: the prompt asks for the Japanese half.
    bool moveToJapanese();
    // Enter in the Japanese box: the entry goes to the end of the word book.
    bool appendEntry();
    // The list under the Japanese box, for the English half typed: the line that has
    // it already, the offer to add the typed meaning there, the dictionaries' meanings.
    std::vector<EntryChoice> entryChoicesNow();
    // A key in the Japanese box that the list takes (Down opens it again).
    bool handleJapaneseKey(int key);
    void takeChoice(const EntryChoice& choice);
    // The entry is done: both boxes emptied, the focus in the English box.
    void startNextEntry();
    // Typing in either entry box: the prompt asks for Enter.
    void promptForEnter();
    void wordBookChanged();
    void undoLastEdit();
    void requestTest();
    void openFindReplace();
    void findNext();
    void replace(bool replaceAll);
    void chooseEditorColour();
    void showHelp();

    // Makes the controls of the layout table and connects them to their handlers,
    // every button included.
    void buildControls();
    // Makes the find and replace dialog and whatever else the tool buttons need.
    void buildTools();
    void setPrompt(const QString& text, const QColor& colour);
    // The editor shows book from now on.
    void showWordBook(std::shared_ptr<WordBookDocument> book);

    // Shared with the session (and the direction dialog), so that the document outlives
    // whichever of them goes last; the editor goes before it (~MainWindow).
    std::shared_ptr<WordBookDocument> m_book;
    QPointer<WordBookSession> m_session;
    std::function<bool()> m_closeCheck;

    WordBookEditor* m_editor = nullptr;
    EntryBox* m_englishBox = nullptr;
    EntryBox* m_japaneseBox = nullptr;
    QLabel* m_promptLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_undoButton = nullptr;
    CandidateList* m_candidateList = nullptr;
    std::shared_ptr<const Dictionaries> m_dictionaries;
    // The last English half looked up, and its meanings.
    QString m_lookedUpEnglish;
    std::vector<Candidate> m_candidates;
    // Made once with the window and shown again at every opening; a dialog of the
    // window, it goes with it.
    FindReplaceDialog* m_findReplaceDialog = nullptr;
    HelpViewer* m_helpViewer = nullptr;
};
