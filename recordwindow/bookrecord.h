#pragma once

#include "record/recordfigures.h"
#include "record/weighteddraw.h"
#include "wordtest/wordtest.h"

#include <QDateTime>

// Where the test and the word book meet the learning record.

// The record's view of a pair table's pairs.
PairAt recordPairsOf(const PairTable& pairs);
AnswerDirection answerDirectionOf(Direction direction);
// The record line of a judged answer given at time.
RecordedAnswer recordedAnswer(const JudgedAnswer& answer, const QDateTime& time);
// The figures of the word book's pairs.
// The figures of the word book's pairs; the record knows the table's pairs again
// while the word book's text is the same.
RecordFigures bookFigures(LearningRecord& record, const PairTable& pairs);
// The weighted draw over the table's pairs for a test in direction at now.
WeightedDraw weightedDrawOf(LearningRecord& record, const PairTable& pairs, Direction direction, qint64 now);
