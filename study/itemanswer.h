#pragma once

#include <QtGlobal>

// An item the memory model follows: one pair of the word book in one direction
// (English to Japanese and Japanese to English are two items), numbered by the
// caller.
//
// One judged answer of an item, as the model reads it.
struct ItemAnswer
{
    qint64 time = 0;  // seconds since the epoch
    qint32 item = 0;
    qint16 utcOffsetMinutes = 0;  // where it was given: its learning day
    bool right = false;  // right, or wrong and overruled
};
