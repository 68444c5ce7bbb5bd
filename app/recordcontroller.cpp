/*
 * Owns the learning record and reads it in the background from construction on. Appending, taking
 * in copies and flushing all reach it through record(), which returns only when the read is over,
 * so they never meet a half-read record; path() does not wait.
 */
#include "app/recordcontroller.h"

#include "record/learningrecord.h"
#include "recordwindow/bookrecord.h"

#include <QDateTime>

RecordController::RecordController(const QString& wordBookPath, QObject* parent)
    : QObject(parent), m_record(std::make_unique<LearningRecord>(recordPathFor(wordBookPath)))
{
    m_reading.onFailed([this](std::exception_ptr failure) { emit readFailed(failure); });
    m_reading.start([record = m_record.get()](QPromise<void>&) { record->read(); });
}

RecordController::~RecordController()
{
    // The background read holds a bare pointer to the record, so it has to be over before the
    // members are destroyed.
    record();
}

LearningRecord& RecordController::record()
{
    // A read that has not begun is withdrawn and done on the calling thread instead.
    if (m_reading.cancelIfNotBegun()) {
        m_record->read();
    } else if (m_reading.hasBegun()) {
        try {
            m_reading.future().waitForFinished();
        } catch (...) {
            // Told by readFailed, from the event loop.
        }
    }
    return *m_record;
}

QString RecordController::path() const
{
    return m_record->path();
}

bool RecordController::appendAnswer(const JudgedAnswer& answer)
{
    return record().append(recordedAnswer(answer, QDateTime::currentDateTime()));
}

RecordCopiesTakenIn RecordController::takeInCopies(const QString& backupFolder, bool evenWhileBeingWritten)
{
    return takeInRecordCopies(record(), backupFolder, m_copiesTakenIn, evenWhileBeingWritten);
}

void RecordController::flush()
{
    record().sync();
}
