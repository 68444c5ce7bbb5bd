#pragma once

#include "app/recordcopies.h"
#include "tasks/backgroundtask.h"

#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class LearningRecord;
struct JudgedAnswer;

// The learning record of the word book while the program runs, beside the word book's
// session: read in the background from the start (whatever touches the record waits
// for that read), each judged answer appended, sync tools' conflict copies of the
// record taken in, and flushed to the disk at the end. It shows nothing: the shell
// tells the learner.
class RecordController : public QObject
{
    Q_OBJECT
public:
    // The record of the word book at wordBookPath (recordPathFor); its read begins now.
    explicit RecordController(const QString& wordBookPath, QObject* parent = nullptr);
    // Waits for a read under way: it works on the record.
    ~RecordController() override;

    // The record, read: waits for the read begun at the start (or reads here when no
    // thread has begun it yet).
    LearningRecord& record();
    QString path() const;

    // Appends the answer judged now; false when it could not be written (it counts for
    // this run all the same).
    bool appendAnswer(const JudgedAnswer& answer);
    // Takes in the record's conflict copies beside it, each then moved into
    // backupFolder (takeInRecordCopies).
    RecordCopiesTakenIn takeInCopies(const QString& backupFolder, bool evenWhileBeingWritten = false);
    // Flushes what was appended to the disk.
    void flush();

signals:
    // The read failed by what it threw (out of memory): the record is what it read.
    void readFailed(std::exception_ptr failure);

private:
    std::unique_ptr<LearningRecord> m_record;
    BackgroundTask<void> m_reading;
    // The copies taken in that could not be moved away.
    std::vector<QString> m_copiesTakenIn;
};
