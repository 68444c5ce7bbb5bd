#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <future>
#include <memory>

class AutosaveCopy;
class EntryBox;
class FindReplaceDialog;
class HelpViewer;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class WordBook;

// The main window: the word book editor editor, the guided entry in englishBox and japaneseBox,
// the prompt and count lines, and the buttons.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and its controls, hidden. executablePath decides where the
    // word book and the settings lie.
    explicit MainWindow(const QString& executablePath, QWidget* parent = nullptr);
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

    QString wordBookPath;
    QString settingsPath;

    // The word book held by editor.
    WordBook wordBook() const;
    // The background of editor, which the settings keep.
    QColor editorColour() const;
    // Where saveWordBook wrote the word book when it could not be saved; empty otherwise.
    QString recoveryFilePath() const { return m_recoveryFilePath; }
    // Where loadWordBook put an autosave copy that is older than the word book file
    // (so never takes its place); empty otherwise.
    QString setAsideCopyPath() const { return m_setAsideCopyPath; }

    // The editor colour rule: editor, englishBox and japaneseBox get background c and text c xor 0xFFFFFF.
    void applyEditorColour(const QColor& background);

    HelpViewer* helpViewer() const { return m_helpViewer; }

    // Handlers.
    void loadWordBook();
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
    // Writes the autosave copy of the word book, when it changed since the last one.
    // The lines are taken here; the file is written in the background.
    void writeAutosaveCopy();
    // Waits until the autosave copy that is being written is on disk.
    void waitForAutosaveCopy();
    // Whether a change of the word book waits for the autosave copy.
    bool autosavePending() const { return m_autosavePending; }

signals:
    // "テスト": the shell shows the direction dialog, then hides this window.
    void testRequested();
    // "Ver 情報": the shell shows the about box.
    void aboutBoxRequested();
    // The main window was closed: the program ends.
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
    // Loads the word book file into editor; false when there is none.
    bool loadWordBookFile();
    // Claims the autosave copy and puts one left by a run that did not end cleanly in editor.
    void restoreAutosave();
    // Puts lines read from a file in editor, as the word book to start from.
    void showLoadedLines(const QStringList& lines);

    QString m_executablePath;
    // What the first save keeps of the word book file before it replaces it: a file
    // that could not be loaded, or one that saving will not write back as it was
    // (another writer's RTF, plain text), is kept under another name.
    enum class KeepBeforeSave { Nothing, Unreadable, Original };
    KeepBeforeSave m_keepBeforeSave = KeepBeforeSave::Nothing;
    QString m_recoveryFilePath;
    // The autosave copy: written a while after a change, removed at a clean end.
    // Null until loadWordBook has the word book, so that loading it writes no copy, and
    // when another run holds the copy.
    std::unique_ptr<AutosaveCopy> m_autosave;
    QTimer* m_autosaveTimer = nullptr;
    bool m_autosavePending = false;
    std::future<void> m_autosaveWrite;
    QString m_setAsideCopyPath;
    HelpViewer* m_helpViewer = nullptr;
};
