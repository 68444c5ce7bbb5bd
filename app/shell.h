#pragma once

#include "app/windows.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class DictionaryLoader;
class RecordController;
class Speaker;
class WordBookSession;
struct JudgedAnswer;
enum class QuestionDraw;

// Start-up, the moves between the windows, and shut-down.
class Shell : public QObject
{
    Q_OBJECT
public:
    // Makes the four windows, hidden, in the order mainWindow (with the word book's
    // session, then its loadWordBook, whose error goes to the error box without stopping
    // the start), directionDialog, testWindow, AboutBox, and wires the moves between
    // them. The word book and the settings lie at the given paths.
    Shell(const QString& wordBookPath, const QString& settingsPath, QObject* parent = nullptr);
    ~Shell() override;

    Windows& windows() { return m_windows; }
    // The word book's session; null once shut down.
    WordBookSession* session() const { return m_session.get(); }

    // The word book was copied from moved (beside a program in a folder that cannot be
    // written) into the word book file: the start says where it lives now.
    void tellWordBookMoved(const QString& moved) { m_movedFrom = moved; }

    // Moves the main window, not shown yet, on down and right while its frame would
    // stand exactly where the frame of a window of another run of the program stands
    // (places: their frames' top-left), so that it does not hide that window.
    void openClearOf(const QList<QPoint>& places);
    // Shows the main window; runs once. Then, from the loop, says that a word book was
    // restored from an autosave copy, and where the word book file was kept as it was.
    void start();
    // From now on the program is ending: a window closing on its way out (Qt closes
    // every window when the loop is told to quit) brings no other window back.
    void beginEnding() { m_ending = true; }
    // The program's end, in this order, so that nothing comes into the word book after
    // it is saved and no box (whose loop runs the program's events) opens before
    // everything is written:
    // 1. the windows other than the main window go, and the main window hides;
    // 2. the file watch, the intake of conflict copies and the autosave copy stop, and
    //    work in the background is cancelled;
    // 3. what arrived meanwhile is taken in: the word book file's changes, conflict
    //    copies of the word book and of the learning record;
    // 4. the word book is saved (unless the learner's close saved it and nothing
    //    changed since);
    // 5. the learning record is flushed to the disk;
    // 6. the settings are written (the window's, with the word book's save, then the
    //    choices not written yet);
    // 7. only then the boxes: errors, where the word book went, that it was not saved.
    // Runs once: as the application announces that its loop quits, or when called, or
    // else from the destructor.
    void shutDown();
    // Brings the window the learner works in to the front (the main window, or during a
    // test the test window or direction dialog), with a box that is open over it.
    void bringToFront();

signals:
    // The program is to end: the main window was closed.
    void endRequested();

private:
    void showMainWindow();
    // A notice over the main window of what came into the word book from elsewhere,
    // while the learner works (not during a save, nor once the program is ending).
    void tellWhatCameIn(const QString& text);
    // Takes in the learning record's conflict copies beside it and tells what came in.
    void takeInRecordCopies();
    // The notices of the start, over the main window, which keeps the focus: a word
    // book restored from the autosave copy of a run that did not end, the word book
    // file kept as it was. Nothing once the program is ending.
    void tellWhatTheStartDid();
    // The learner closes the main window: the word book is saved first, and the window
    // stays open when it could be put nowhere. A close on the program's way out (the
    // session's end) is never refused: the shut-down saves.
    bool mayCloseMainWindow();
    // What a save of the word book gave, told once the saving is over.
    struct SaveOutcome
    {
        std::exception_ptr error;
        int errorNumber = 0;  // the system's reason when the error has one
        QString recoveryFilePath;
        QString unsavedLinesPath;  // the lines in no file, when the whole book fitted nowhere
        int unsavedLineCount = 0;
        bool safe = false;    // in its file or a recovery file
    };
    // Saves the word book, then, when that did not fail, the settings; shows nothing.
    SaveOutcome saveWordBookAndSettings(std::vector<std::exception_ptr>& errors);
    // Tells the learner what the save gave.
    void tellSaveOutcome(const SaveOutcome& outcome, bool programStaysOpenOnFailure);
    // Saves the word book and the settings, and tells the learner what went where;
    // gives whether the word book is safe.
    bool saveWordBook(bool programStaysOpenOnFailure);

    // Appends a judged answer to the learning record; a record that cannot be
    // written is told once a run, over the test, which goes on.
    void recordAnswer(const JudgedAnswer& answer);
    // Start in the direction dialog: the test draws as the settings say.
    void beginTest(Direction direction);
    // Shows the learning record of the word book over the main window.
    void showRecordWindow();
    // The record window shows the record's figures as they are now.
    void updateRecordWindow();
    // 苦手な単語でテスト: a test of those pairs in the direction chosen last.
    void beginWeakTest(const std::vector<WordPair>& pairs);
    // 聞き取りテスト: ten words of the word book, drawn as the test draws, heard and
    // typed in English.
    void beginListeningTest();
    // Speech cannot be had: told once, over the window the learner works in.
    void tellSpeechUnavailable(const QString& text);
    // 出題のしかた: written to the settings file at once, or, before the file exists,
    // after the settings the program writes at its end, so that a new file still
    // begins with them.
    void chooseDraw(QuestionDraw draw);
    // The boxes of 判定: the test judges by these rules from now on, and the settings
    // file keeps them (at the end of the run when the file is not made yet).
    void chooseJudgingRules(const JudgingRules& rules);

    std::unique_ptr<WordBookSession> m_session;
    // The learning record, read in the background from the start.
    std::unique_ptr<RecordController> m_record;
    // Reads the installed dictionaries; when it goes, a read under way stops.
    std::unique_ptr<DictionaryLoader> m_dictionaryLoader;
    bool m_recordFailureTold = false;
    // How questions are drawn: read from the settings once at the start, then as chosen.
    QuestionDraw m_questionDraw{};
    std::optional<QuestionDraw> m_unwrittenDraw;
    std::optional<JudgingRules> m_unwrittenJudgingRules;
    Windows m_windows;
    // Speaks the English that the windows ask for.
    std::unique_ptr<Speaker> m_speaker;
    bool m_ending = false;
    bool m_shutDown = false;
    bool m_saving = false;
    QString m_movedFrom;
    // What came in while the main window was hidden (a test), told when it is back.
    QStringList m_untoldNotices;
};
