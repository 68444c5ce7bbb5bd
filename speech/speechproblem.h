#pragma once

#include <QString>

// Why the English cannot be spoken.
enum class SpeechProblem {
    NoPlugin,        // Qt's speech module has no speech-dispatcher plugin
    NoService,       // speech-dispatcher is not installed
    NoConnection,    // speech-dispatcher is installed but could not be reached
    NoAnswer,        // speech-dispatcher took the connection but never answered
    NoEnglishVoice,  // the service speaks, but no voice of it speaks English
};

// What the learner is told, once a run: what is missing and which packages bring it.
QString speechProblemText(SpeechProblem problem);
