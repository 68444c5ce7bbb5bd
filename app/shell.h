#pragma once

#include "app/windows.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>
#include <future>
#include <optional>
#include <vector>

class LearningRecord;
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
    // Hides and destroys the windows in reverse order; mainWindow's saveWordBook saves the
    // word book and the settings (unless the learner's close saved them already), its
    // errors going to the error box; the session goes last. Runs once: as the
    // application announces that its loop quits, or when called, or else from the
    // destructor.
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
    // Saves the word book and the settings, and tells the learner what went where.
    void saveWordBook(bool programStaysOpenOnFailure);

    // Appends a judged answer to the learning record; a record that cannot be
    // written is told once a run, over the test, which goes on.
    void recordAnswer(const JudgedAnswer& answer);
    // Start in the direction dialog: the test draws as the settings say.
    void beginTest(Direction direction);
    // Shows the learning record of the word book over the main window.
    void showRecordWindow();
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
    // The record, read on a thread of its own from the start; everything else waits
    // for that read (recordRead) before it touches the record.
    LearningRecord& recordRead();
    std::unique_ptr<LearningRecord> m_record;
    std::future<void> m_recordReading;
    bool m_recordFailureTold = false;
    // The record's conflict copies taken in that could not be moved away.
    std::vector<QString> m_recordCopiesTakenIn;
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
};
