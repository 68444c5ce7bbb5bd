/*
 * Translates the types of the word test and the pair table into those of the learning record, so
 * that figures and draw weights can be worked out for a word book's pairs.
 */
#include "recordwindow/bookrecord.h"

PairAt recordPairsOf(const PairTable& pairs)
{
    // The table is captured by reference, so it must outlive the returned function.
    return [&pairs](int index) {
        const auto [english, japanese] = pairs.pairView(index);
        return RecordPair{english, japanese};
    };
}

AnswerDirection answerDirectionOf(Direction direction)
{
    switch (direction) {
    case Direction::EnglishToJapanese:
        return AnswerDirection::EnglishToJapanese;
    case Direction::JapaneseToEnglish:
        return AnswerDirection::JapaneseToEnglish;
    case Direction::Listening:
        break;
    }
    return AnswerDirection::Listening;
}

RecordedAnswer recordedAnswer(const JudgedAnswer& answer, const QDateTime& time)
{
    return {time,         answerDirectionOf(answer.direction), answer.pair.english, answer.pair.japanese,
            answer.typed, answer.correct,                      answer.overruled};
}

RecordFigures bookFigures(LearningRecord& record, const PairTable& pairs)
{
    return recordFigures(record, pairs.size(), recordPairsOf(pairs), pairs.texts());
}

WeightedDraw weightedDrawOf(LearningRecord& record, const PairTable& pairs, Direction direction, qint64 now)
{
    // The draw keeps only the sums of these weights, so it needs neither the table nor the record
    // afterwards.
    return WeightedDraw(
        drawWeights(record, pairs.size(), recordPairsOf(pairs), answerDirectionOf(direction), now, pairs.texts()));
}
