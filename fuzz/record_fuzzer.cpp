// libFuzzer target for the learning record's reader (record/): the record file and
// its conflict copies come from other machines through sync tools, so any bytes must
// read without a crash or hang. Each line that parses writes back to a line that
// parses to the same answer; a field's escapes undo; the whole file reads as a record,
// and taken in as a copy twice, the second time appends nothing.
// scripts/fuzz.sh SECONDS record runs it on fuzz/record-corpus.
#include "record/learningrecord.h"
#include "record/recordline.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkLine(QByteArrayView line)
{
    const std::optional<RecordLineFields> fields = splitRecordLine(line);
    const std::optional<RecordedAnswer> answer = parseRecordLine(line);
    check(fields.has_value() == answer.has_value());
    if (!answer)
        return;
    check(fields->time == answer->time.toSecsSinceEpoch());
    const std::optional<RecordedAnswer> again = parseRecordLine(recordLine(*answer));
    check(again.has_value());
    check(again->time.toSecsSinceEpoch() == answer->time.toSecsSinceEpoch());
    check(again->direction == answer->direction && again->right == answer->right
          && again->overruled == answer->overruled);
    check(again->english == answer->english && again->japanese == answer->japanese && again->typed == answer->typed);
    for (const QString* text : {&answer->english, &answer->japanese, &answer->typed}) {
        const QByteArray escaped = escapeRecordField(*text);
        check(isEscapedField(escaped));
        check(unescapeRecordField(escaped) == *text);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (qsizetype start = 0; start <= bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        checkLine(QByteArrayView(bytes).sliced(start, end - start));
        start = end + 1;
    }

    static QTemporaryDir folder;
    check(folder.isValid());
    const QString recordPath = folder.filePath(QStringLiteral("mimi.record"));
    const QString copyPath = folder.filePath(QStringLiteral("mimi.sync-conflict-20261218-093012-ABCDEF7.record"));
    check(writeFile(recordPath, bytes));
    LearningRecord asRecord(recordPath);
    asRecord.read();
    check(asRecord.isRead());

    QFile::remove(recordPath);
    check(writeFile(copyPath, bytes));
    LearningRecord record(recordPath);
    record.read();
    const LearningRecord::CopyTakenIn first = record.takeInCopy(copyPath);
    if (first.done)
        check(record.takeInCopy(copyPath).appended == 0);
    return 0;
}
