#pragma once

#include <QString>

#include <vector>

class LearningRecord;

// Sync tools' conflict copies of the learning record beside it (mimi.record ->
// "mimi.sync-conflict-<date>-<time>-<id>.record", "mimi (conflicted copy <date>
// <time>).record", ...): the learner's other machine's answers, taken in as a union of
// lines (LearningRecord::takeInCopy), each copy then moved into the backups folder.

struct RecordCopyTakenIn
{
    QString copyName;
    qsizetype appended = 0;
    // Lines that are no answers, or a last line cut off: not taken.
    qsizetype skipped = 0;
    QString movedTo;  // "" when it could not be moved
};

struct RecordCopiesTakenIn
{
    std::vector<RecordCopyTakenIn> copies;
    // A copy changed a moment ago (a sync tool may still be writing it) was left for a
    // later look.
    bool copyBeingWritten = false;
};

// Takes in the conflict copies of record's file and moves each into backupFolder. A
// copy that cannot be read, or whose lines cannot be written to the record, stays
// where it is (a later look tries again); so does one taken in that cannot be moved,
// and it is not taken in again: takenInBefore lists those. A copy changed a moment ago
// waits for a later look, unless evenWhileBeingWritten (the last look, at the end).
RecordCopiesTakenIn takeInRecordCopies(LearningRecord& record, const QString& backupFolder,
                                       std::vector<QString>& takenInBefore, bool evenWhileBeingWritten = false);
