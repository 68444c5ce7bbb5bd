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
class TAboutBox;
class WordBook;

// The main window: the word book editor M1, the guided entry in Eng and Jap,
// the prompt and count lines, and the buttons.
class TDForm2 : public QWidget
{
    Q_OBJECT
public:
    // Builds the window and its controls, hidden. executablePath decides where the
    // word book and the settings lie.
    explicit TDForm2(const QString& executablePath, QWidget* parent = nullptr);
    ~TDForm2() override;

    // Controls, named as in the layout.
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPlainTextEdit* M1 = nullptr;
    EntryBox* Eng = nullptr;
    EntryBox* Jap = nullptr;
    QListWidget* LB1 = nullptr;
    QPushButton* TestButton = nullptr;
    QPushButton* ReplaceButton1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L1 = nullptr;
    QPushButton* UndoButton = nullptr;
    QPushButton* BackColorButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* AboutButton = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label4 = nullptr;
    FindReplaceDialog* ReplaceDialog1 = nullptr;

    QString WordFileName;
    QString SettingsFileName;

    // The word book held by M1.
    WordBook wordBook() const;
    // The background of M1, which the settings keep.
    QColor editorColour() const;
    // Where FormDestroy wrote the word book when it could not be saved; empty otherwise.
    QString recoveryFilePath() const { return m_recoveryFilePath; }
    // Where FormCreate put an autosave copy that is older than the word book file
    // (so never takes its place); empty otherwise.
    QString setAsideCopyPath() const { return m_setAsideCopyPath; }

    // The editor colour rule: M1, Eng and Jap get background c and text c xor 0xFFFFFF.
    void applyEditorColour(const QColor& background);

    // The about box that AboutButtonClick shows (made after this window).
    void setAboutBox(TAboutBox* aboutBox) { m_aboutBox = aboutBox; }
    TAboutBox* aboutBox() const { return m_aboutBox; }
    HelpViewer* helpViewer() const { return m_helpViewer; }

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormShow();
    bool EngKeyPress();
    bool JapKeyPress();
    void EngChange();
    void JapChange();
    void M1Change();
    void UndoButtonClick();
    void OKButtonClick();
    void TestButtonClick();
    void ReplaceButton1Click();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace(bool replaceAll);
    void ReplaceDialog1Close();
    void BackColorButtonClick();
    void HelpButtonClick();
    void AboutButtonClick();
    // Writes the autosave copy of the word book, when it changed since the last one.
    // The lines are taken here; the file is written in the background.
    void AutosaveTimerTimeout();
    // Waits until the autosave copy that is being written is on disk.
    void waitForAutosaveCopy();
    // Whether a change of the word book waits for the autosave copy.
    bool autosavePending() const { return m_autosavePending; }

signals:
    // "テスト": the shell shows the direction dialog, then hides this window.
    void testRequested();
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
    // Loads the word book file into M1; false when there is none.
    bool loadWordBook();
    // Claims the autosave copy and puts one left by a run that did not end cleanly in M1.
    void restoreAutosave();
    // Puts lines read from a file in M1, as the word book to start from.
    void showLoadedLines(const QStringList& lines);

    QString m_executablePath;
    // What the first save keeps of the word book file before it replaces it: a file
    // that could not be loaded, or one that saving will not write back as it was
    // (another writer's RTF, plain text), is kept under another name.
    enum class KeepBeforeSave { Nothing, Unreadable, Original };
    KeepBeforeSave m_keepBeforeSave = KeepBeforeSave::Nothing;
    QString m_recoveryFilePath;
    // The autosave copy: written a while after a change, removed at a clean end.
    // Null until FormCreate has the word book, so that loading it writes no copy, and
    // when another run holds the copy.
    std::unique_ptr<AutosaveCopy> m_autosave;
    QTimer* m_autosaveTimer = nullptr;
    bool m_autosavePending = false;
    std::future<void> m_autosaveWrite;
    QString m_setAsideCopyPath;
    TAboutBox* m_aboutBox = nullptr;
    HelpViewer* m_helpViewer = nullptr;
};
