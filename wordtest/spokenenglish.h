#pragma once

#include "wordtest/wordtest.h"

#include <QString>

// When the test window may speak.
enum class SpeechCue {
    Key,     // the learner pressed F5
    Asked,   // a question was just asked
    Judged,  // its verdict was just shown
};

// The English the test speaks at cue, or nothing. F5 speaks the current question's
// English half: in an English-to-Japanese test and a listening test from the question
// on, in a Japanese-to-English test only from its verdict on (before, it is the
// answer); nothing before the first question nor on the result. By itself (automatic,
// [Speech] Auto=1) a test speaks the English question as it is asked
// (English-to-Japanese) and the English answer with its verdict (Japanese-to-English);
// a listening test speaks each question as it is asked, automatic or not.
QString spokenEnglish(const WordTest& test, SpeechCue cue, bool automatic);
