/*
 * Merges each conflict copy into the record first and moves it away only afterwards, so a copy
 * whose merge fails stays in place for another look.
 */
#include "app/recordcopies.h"

#include "learnerfiles/conflictcopies.h"
#include "record/learningrecord.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {
// A copy changed less than this long ago may still be being written.
constexpr qint64 settleMs = 1'000;
}

RecordCopiesTakenIn takeInRecordCopies(LearningRecord& record, const QString& backupFolder,
                                       std::vector<QString>& takenInBefore, bool evenWhileBeingWritten)
{
    RecordCopiesTakenIn result;
    for (const QString& copy : conflictCopiesOf(record.path())) {
        if (std::find(takenInBefore.begin(), takenInBefore.end(), copy) != takenInBefore.end())
            continue;
        // A copy changed 400 ms ago waits, one changed 1,000 ms ago does not. A modification time
        // in the future gives a negative difference and waits too.
        if (!evenWhileBeingWritten && QFileInfo(copy).lastModified().msecsTo(QDateTime::currentDateTime()) < settleMs) {
            result.copyBeingWritten = true;
            continue;
        }
        const LearningRecord::CopyTakenIn taken = record.takeInCopy(copy);
        if (!taken.done)
            continue;
        const QString moved = moveConflictCopy(copy, backupFolder);
        // The copy still stands beside the record, so the next look would find it and report it
        // again.
        if (moved.isEmpty())
            takenInBefore.push_back(copy);
        result.copies.push_back({QFileInfo(copy).fileName(), taken.appended, taken.skipped, moved});
    }
    return result;
}
