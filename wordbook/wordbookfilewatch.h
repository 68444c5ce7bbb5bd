#pragma once

#include "formats/linetexts.h"
#include "tasks/backgroundtask.h"
#include "wordbook/linemerge.h"
#include "wordbook/wordbookdocument.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFileSystemWatcher;
class QTimer;

// Follows the word book file while the program runs, so that what another writer puts
// there (a sync tool bringing the learner's other machine's version, by a rename; an
// editor) is never overwritten: it remembers what it last read from or wrote to the
// file (the base), and when the file changes it merges the file's lines into the
// document three ways (base, the document's lines, the file's lines; mergeLines), as
// one step the learner can undo. Sync tools' conflict copies beside the file are taken
// in as a union of lines and moved into the backups folder.
// The file's size and modification time tell a change cheaply; a file that is still
// being written (it changed a moment ago, or an RTF document not closed) waits.
class WordBookFileWatch : public QObject
{
    Q_OBJECT
public:
    WordBookFileWatch(std::shared_ptr<WordBookDocument> book, const QString& wordBookPath, QObject* parent = nullptr);
    // Cancels a merge under way in the background, without waiting for it.
    ~WordBookFileWatch() override;

    // What tells a change of the file cheaply. The size and the modification time to
    // the millisecond are not enough: a sync tool that replaces the file twice in quick
    // succession by files of the same size (one word changed for another of its
    // length) often gives both the same millisecond. Which file it is (device and inode:
    // a rename brings another) and its times to the nanosecond (the change time moves
    // with every write and rename) tell them apart.
    struct FileState
    {
        bool exists = false;
        qint64 size = -1;
        QDateTime modified;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState stateOf(const QString& path);

    // What the file held when it was in state (taken before it was read, or once it
    // was written): the base of the next merge. Starts watching.
    void setBase(const LineTexts& lines, const FileState& state);
    // The file is not merged from now on (it could not be loaded: its content is not
    // known). Conflict copies are still taken in.
    void forgetBase();
    bool hasBase() const { return m_hasBase; }
    // The lines of the base (none without one).
    const LineTexts& base() const { return m_base; }

    // Whether the document may be changed now; while not, a change is merged once it may
    // again (the document is being filled with loaded lines). Allowing merges looks at
    // the file and its conflict copies a moment later.
    void setMergesAllowed(bool allowed);

    enum class Outcome {
        Unchanged,   // the file is what was last read or written (or gone)
        Merged,      // its changes are in the document (changesMerged told how many)
        Unreadable,  // it cannot be read as a word book: never merged (unreadableFileFound)
        NotReady,    // it is being written, or cannot be opened just now: tried again later
    };
    // Merges the file's changes into the document now, when it changed since the base;
    // ready: the file is taken as it is, even when it changed a moment ago (the save at
    // the end). Never throws.
    Outcome mergeChanges(bool evenWhileBeingWritten = false);
    // The same as the watch does it: when the file changed since the base, it is read
    // and the merge computed on a thread of their own, from the base and a snapshot of
    // the document's lines taken now; the merge is applied on this thread later (from
    // the event loop), as one step to undo, and computed again first when the document
    // changed meanwhile. A file changed a moment ago is looked at again later.
    void mergeChangesInBackground();
    // Whether the file is still what was last read or written, by its size and time.
    bool fileUnchanged() const;
    // Takes in the conflict copies beside the file: the lines the document lacks are
    // added (one step to undo for each copy), and the copy moves into the backups folder.
    // A copy changed a moment ago waits for the next look, unless evenWhileBeingWritten
    // (the last look, as the program ends).
    void takeInConflictCopies(bool evenWhileBeingWritten = false);
    // Looks at the file and the folder again a moment from now.
    void checkSoon() { scheduleCheck(); }
    // Follows the file no more (the program ends): nothing is looked at or merged on its
    // own from now on, and a merge under way in the background is cancelled and never
    // applied. mergeChanges and takeInConflictCopies still work when called.
    void stop();
    bool isStopped() const { return m_stopped; }
    // Whether a merge is being computed in the background.
    bool isMergingInBackground() const { return m_merge.isActive(); }

signals:
    // Another writer's changes are in the document: lines added and removed.
    void changesMerged(int added, int removed);
    // A conflict copy's lines that the document lacked are in it (added of them), and
    // the copy was moved to movedTo ("" when it could not be moved).
    void conflictCopyTakenIn(const QString& copyName, int added, const QString& movedTo);
    // The file changed into something that is no word book: the save keeps it as it is
    // before it writes the document's lines.
    void unreadableFileFound();
    // The file and its folder were looked at: once merges are allowed at start, and
    // once each change in the folder has settled. Other files beside the word book
    // (the learning record's conflict copies) may be looked at now.
    void folderChecked();
    // A merge in the background failed by what it threw (out of memory): nothing was
    // merged; the next change of the file tries again.
    void backgroundMergeFailed(std::exception_ptr failure);

private:
    // What a merge works on, taken on the window thread (the texts are shared, not
    // copied), and what it gives; computed on any thread.
    struct MergeInput
    {
        QString path;
        LineTexts base;
        LineTexts ours;
        FileState known;
        bool evenWhileBeingWritten = false;
        // The file's lines when they were read before (the merge computed again).
        std::optional<LineTexts> theirs;
        FileState theirsState;
    };
    struct MergeOutput
    {
        Outcome outcome = Outcome::Unchanged;
        FileState state;  // the file's, as read
        std::optional<LineTexts> theirs;
        LineMerge merge;
    };
    MergeInput mergeInput(bool evenWhileBeingWritten) const;
    // checkCancelled, called now and then, ends a merge in the background that was
    // cancelled by what it throws.
    static MergeOutput computeMerge(const MergeInput& input, const std::function<void()>& checkCancelled = {});
    // Puts a computed merge into the document, and its file's lines as the base.
    Outcome applyMerge(const MergeOutput& output);
    void runInBackground(MergeInput input, int attempt);
    void backgroundMergeDone(const MergeOutput& computed);

    void watch();
    void scheduleCheck();
    void check();
    // Whether the file at path was changed too short a while ago to be whole.
    static bool changedJustNow(const QDateTime& modified);

    const std::shared_ptr<WordBookDocument> m_book;
    QString m_path;
    QFileSystemWatcher* m_watcher = nullptr;
    // Which file the watch of the word book's path is on.
    quint64 m_watchedDevice = 0;
    quint64 m_watchedInode = 0;
    QTimer* m_checkTimer = nullptr;
    bool m_hasBase = false;
    bool m_mergesAllowed = true;
    bool m_checkPending = false;
    LineTexts m_base;
    FileState m_known;
    QStringList m_copiesTakenIn;
    // Counts every change of the base and of the document, to tell whether either
    // changed while a merge was computed in the background.
    quint64 m_baseGeneration = 0;
    quint64 m_edits = 0;
    bool m_stopped = false;
    // The merge computed in the background, one at a time, and what it started from.
    BackgroundTask<MergeOutput> m_merge;
    std::optional<MergeOutput> m_mergeComputed;
    quint64 m_workerBaseGeneration = 0;
    quint64 m_workerEdits = 0;
    int m_workerAttempt = 0;
    bool m_checkAfterWorker = false;
};
