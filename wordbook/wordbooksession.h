#pragma once

#include "wordbook/autosavescheduler.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbookfilewatch.h"
#include "wordbook/wordbookloader.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// The word book's life from start to end, around the document that holds it while
// the program runs (shared with the windows that show it):
// - start: the settings, the word book file, and the autosave copy of a run that did
//   not end, which takes the file's place (or is set aside when older than it, or
//   removed when it holds what the file holds); loader() brings the lines into the
//   document;
// - while it runs: the autosave copy (autosave()), written in the background shortly
//   after the last change, and every little while as long as changes go on;
// - from the load on, the word book file is followed (fileWatch()): what another
//   writer puts there (the learner's other machine's version, through a sync tool) is
//   merged into the document, and sync tools' conflict copies are taken in;
// - end: the atomic save of the sorted word book, merging the file's changes first,
//   keeping a file that the save must not simply replace and the day's first backup,
//   a recovery file when the save fails, and the settings.
// Windows ask it and show what it gives; it shows nothing itself.
class WordBookSession : public QObject
{
    Q_OBJECT
public:
    // What the settings file keeps: the main window's top-left, counted from the
    // primary display's, and the editor's background.
    struct Settings
    {
        QPoint position;
        QColor background;
    };

    // The word book lies in the file at wordBookPath, the settings in the one at
    // settingsPath; book holds the word book while the program runs. Nothing is read or
    // written before loadWordBook.
    WordBookSession(std::shared_ptr<WordBookDocument> book, const QString& wordBookPath,
                    const QString& settingsPath, QObject* parent = nullptr);
    // Waits for an autosave copy that is being written, and for a file still being read.
    ~WordBookSession() override;

    // The document that holds the word book, for the windows to show and share.
    const std::shared_ptr<WordBookDocument>& wordBook() const { return m_book; }
    // Brings loaded lines into the document: at once, or held for a window shown first
    // (WordBookLoader::setHoldLoadedLines) and then put piece by piece.
    WordBookLoader& loader() { return m_loader; }
    const WordBookLoader& loader() const { return m_loader; }
    // Writes the autosave copy while the program runs.
    AutosaveScheduler& autosave() { return m_autosave; }
    const AutosaveScheduler& autosave() const { return m_autosave; }
    QString wordBookPath() const { return m_wordBookPath; }
    QString settingsPath() const { return m_settingsPath; }

    // The stored settings; what the file lacks is the main window (of windowSize)
    // centred on a display of displaySize, and background. Never fails, never writes.
    Settings readSettings(QSize displaySize, QSize windowSize, const QColor& background) const;

    // Loads the word book file's lines (loader()), when there is a file; then claims the
    // autosave copy and loads a copy left by a run that did not end in their place, also
    // when the file could not be loaded. A copy that holds the file's lines is removed,
    // one older than the file set aside (setAsideCopyPath). Throws the file's load Error
    // once the copy is dealt with. A large word book file, when the loader holds loaded
    // lines, is read on a thread of its own (WordBookLoader::isReading); what depends on
    // the whole file (keptOriginalPath) is then known at loadCompleted.
    // Loading is no change: it sets off no autosave copy.
    void loadWordBook();
    // Where loadWordBook put an autosave copy that is older than the word book file (so
    // never takes its place); empty otherwise.
    QString setAsideCopyPath() const { return m_setAsideCopyPath; }
    // Whether loadWordBook put an autosave copy left by a run that did not end in the
    // document: the learner is to be told that their unsaved work came back.
    bool restoredAutosaveCopy() const { return m_restoredAutosaveCopy; }
    // What the restored copy brought back: the learner's unsaved lines added and removed,
    // and, when the copy kept what the file held when it was made, the lines another
    // writer added to and removed from the file since, merged in with them.
    struct RestoredChanges
    {
        int added = 0;
        int removed = 0;
        int addedElsewhere = 0;
        int removedElsewhere = 0;
    };
    RestoredChanges restoredChanges() const { return m_restored; }
    // Where loadWordBook kept the word book file as it was, because saving will not
    // write it back so (another writer's RTF, plain text) and will replace it: one copy
    // per content, "<file>.original" or "-N", which the save does not repeat. Empty when
    // nothing was kept (also when the copy could not be made: the save then tries again
    // and reports).
    QString keptOriginalPath() const { return m_keptOriginalPath; }

    // The word book changed (the learner's edit; lines being loaded are none): its
    // autosave copy is due. Nothing happens before loadWordBook, nor while another run
    // holds the copy, nor once the word book is safe.
    void wordBookChanged();

    // Saves the word book's lines, sorted, to the word book file, then settings to the
    // settings file; the document is left as it is (lines still held are saved with the
    // others, and go on coming in). A file that could not be loaded, or that saving will
    // not write back as it was, is kept under another name first.
    // When the save fails, the lines go to a recovery file (recoveryFilePath, in the
    // first place of recoveryFolders() that takes it) and the save's Error is thrown;
    // the autosave copy goes once the word book is safe. When no place takes it, the
    // word book is only in the document and the autosave copy: the save may be tried
    // again.
    void saveWordBook(const Settings& settings);
    // The same in two steps: the word book (which throws as above), then the settings
    // (which throws the settings file's Error).
    void saveWordBook();
    void writeSettings(const Settings& settings);
    // Where the last saveWordBook wrote the word book when it could not be saved;
    // empty otherwise.
    QString recoveryFilePath() const { return m_recoveryFilePath; }
    // Whether the last saveWordBook put the word book in its file or a recovery file,
    // and the document has not changed since (a merge or a conflict copy taken in
    // counts; lines of the loaded word book still being put in do not).
    bool wordBookSafe() const { return m_wordBookSafe; }
    // When the last saveWordBook found no place for the whole word book: where it put
    // the lines that are in no file (those the word book file lacks), a word book of
    // their own in the first recovery place that takes it, and how many; "" when it
    // wrote none. The word book is still not safe: its removed lines are not there.
    QString unsavedLinesPath() const { return m_unsavedLinesPath; }
    int unsavedLineCount() const { return m_unsavedLineCount; }

    // The program ends: the file watch and the intake of conflict copies stop, a merge
    // under way in the background is cancelled, and no autosave copy is written from
    // now on (one being written is waited for). Nothing comes into the document on its
    // own after this.
    void stopBackgroundWork();
    // Takes in, now, what another writer put beside the document since it was last
    // looked at: the word book file's changes are merged, and conflict copies beside it
    // are taken in, even those written a moment ago.
    void takeInWhatArrived();

    // Follows the word book file from the load on: what another writer puts there while
    // the program runs is merged into the document (changesMergedElsewhere), as the save
    // does before it writes; conflict copies beside it are taken in (conflictCopyTakenIn).
    WordBookFileWatch& fileWatch() { return *m_fileWatch; }

signals:
    // A word book file read in the background has been read to its end, and what the
    // save keeps of it is decided.
    void loadCompleted();
    // Another writer's changes of the word book file are in the document: lines added
    // and removed. During a save too: the learner need not be told then.
    void changesMergedElsewhere(int added, int removed);
    // A sync tool's conflict copy's lines that the document lacked are in it; the copy
    // moved to movedTo ("" when it could not be moved).
    void conflictCopyTakenIn(const QString& copyName, int added, const QString& movedTo);
    // Work in the background (a merge, the autosave copy) failed by what it threw (out
    // of memory); nothing of it reached the document or the files.
    void backgroundWorkFailed(std::exception_ptr failure);

private:
    // Loads the word book file's lines, when there is a file; gives whether there was one.
    bool loadWordBookFile();
    // Claims the autosave copy and loads one left by a run that did not end.
    // fileLoaded: the loader has the word book file's lines.
    void restoreAutosave(bool fileLoaded);
    // Decides what the first save keeps of a word book file read whole.
    void keepFileIfNotSavedAsRead(bool savesAsRead);
    void readingEnded();
    // The lines the file held as read (texts of lines each followed by "\n", the first
    // lineCount of them) are the base of the merges with what another writer puts there.
    void setMergeBase(const LineTexts& lines);
    // Merges may change the document once it holds every loaded line.
    void allowMergesOnceFilled();
    // After a failed save with no place for the whole word book: the lines that are in
    // no file go to a file of their own (unsavedLinesPath).
    void keepUnsavedLines(const LineTexts& book);
    // Merges what another writer put in the file since it was last read or written into
    // the document; gives the file's state after it.
    WordBookFileWatch::FileState mergeChangesBeforeSave();

    const std::shared_ptr<WordBookDocument> m_book;
    QString m_wordBookPath;
    QString m_settingsPath;
    // What the first save keeps of the word book file before it replaces it: a file
    // that could not be loaded, or one that saving will not write back as it was
    // (another writer's RTF, plain text), is kept under another name.
    enum class KeepBeforeSave { Nothing, Unreadable, Original };
    KeepBeforeSave m_keepBeforeSave = KeepBeforeSave::Nothing;
    QString m_setAsideCopyPath;
    bool m_restoredAutosaveCopy = false;
    RestoredChanges m_restored;
    QString m_keptOriginalPath;
    QString m_recoveryFilePath;
    QString m_unsavedLinesPath;
    int m_unsavedLineCount = 0;
    QString m_lastUnsavedLinesPath;
    QStringList m_lastUnsavedLines;
    bool m_wordBookSafe = false;
    WordBookLoader m_loader;
    AutosaveScheduler m_autosave;
    WordBookFileWatch* m_fileWatch = nullptr;
    // What the file was (size, time) before the load read it.
    std::optional<WordBookFileWatch::FileState> m_loadedFileState;
};
