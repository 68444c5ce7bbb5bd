/*
 * Decides from the test's phase, its direction and the cue whether the current pair's English half
 * may be spoken, and returns it or an empty string.
 */
#include "wordtest/spokenenglish.h"

namespace {
bool mayBeHeard(const WordTest& test, SpeechCue cue, bool automatic)
{
    const Direction direction = test.direction();
    switch (test.phase()) {
    case WordTest::Phase::Asking:
        if (cue == SpeechCue::Key)
            return direction != Direction::JapaneseToEnglish;
        if (cue == SpeechCue::Asked)
            return direction == Direction::Listening || (automatic && direction == Direction::EnglishToJapanese);
        return false;
    case WordTest::Phase::Judged:
        if (cue == SpeechCue::Key)
            return true;
        // The other two directions stay silent here even with automatic on; once judged, their
        // English is spoken only on F5.
        return cue == SpeechCue::Judged && automatic && direction == Direction::JapaneseToEnglish;
    case WordTest::Phase::Ready:
    case WordTest::Phase::Finished:
        break;
    }
    return false;
}
}

QString spokenEnglish(const WordTest& test, SpeechCue cue, bool automatic)
{
    const std::optional<WordPair> pair = test.currentPair();
    if (!pair || !mayBeHeard(test, cue, automatic))
        return {};
    // Halves are stored untrimmed: the line "apple _りんご" holds "apple " with its space.
    return pair->english.trimmed();
}
