/*
 * Runs Speaker against a real speech service, a frozen one and an address nobody listens on. The
 * first fixture checks what the service received and logged; the second measures how long the
 * calls take and what the learner is told. Clients are pointed at the service before the Speaker
 * is made, since the first say already starts the connection. The engine's answer is a queued call
 * to the test's thread, so a test has to run the event loop before a waiting text can go out.
 */
#include "speech/speaker.h"
#include "testsupport/speechservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Passed to waitForTexts so that engineOpened can run during the wait; the sleep keeps the loop
// from taking a whole processor.
void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
}

// Speaker tests against a real speech-dispatcher of their own.
class SpeakerWithService : public testing::Test
{
protected:
    // A missing installation skips the test, while an installed service that does not run fails it
    // with the end of its log.
    void SetUp() override
    {
        if (!PrivateSpeechService::isInstalled())
            GTEST_SKIP() << "speech-dispatcher is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(service.isRunning()) << service.logText().right(2000).toStdString();
        pointSpeechClientsAt(service.address());
    }
    PrivateSpeechService service;
};

TEST_F(SpeakerWithService, TheServiceReceivesEachTextInOrderAndNoEmptyOne)
{
    Speaker speaker({});
    QSignalSpy told(&speaker, &Speaker::unavailable);
    speaker.say(QStringLiteral("apple"));
    // "apple" must arrive before the next text is asked for: while the service is still opening, a
    // second text would replace it in m_pending.
    ASSERT_EQ(service.waitForTexts(1, 10s, pump), QStringList{QStringLiteral("apple")});
    speaker.say(QString());
    speaker.say(QStringLiteral("take a look"));
    const QStringList texts = service.waitForTexts(2, 10s, pump);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("apple"), QStringLiteral("take a look")}));
    EXPECT_EQ(told.count(), 0);
    // An English voice of the service's, chosen by the locale.
    EXPECT_TRUE(service.logText().contains("SET SELF SYNTHESIS_VOICE us-voice")) << service.logText().right(3000).toStdString();
}

TEST_F(SpeakerWithService, TheVoiceOfTheSettingsIsTakenWhenItSpeaksEnglish)
{
    const struct
    {
        const char* voice;
        const char* chosen;
    } cases[] = {{"gb-voice", "gb-voice"}, {"ja-voice", "us-voice"}};
    // One service serves both cases and its texts add up, so the second case waits for two.
    qsizetype texts = 0;
    for (const auto& c : cases) {
        {
            // Rate 3 of the settings is 0.3 for Qt and stands in the log as SET SELF RATE 30. The
            // Speaker ends with this block, so each case makes its own connection.
            Speaker speaker({QString::fromLatin1(c.voice), 3, false});
            speaker.say(QStringLiteral("apple"));
            ++texts;
            ASSERT_EQ(service.waitForTexts(texts, 10s, pump).size(), texts);
        }
        // The last voice and rate the client set before it spoke.
        const QByteArray log = service.logText();
        const qsizetype spoken = log.lastIndexOf("DATA:|apple");
        const qsizetype voice = log.lastIndexOf("SET SELF SYNTHESIS_VOICE ", spoken);
        ASSERT_GE(voice, 0);
        // 25 is the length of "SET SELF SYNTHESIS_VOICE " with its last space, so the comparison
        // starts at the voice's name.
        EXPECT_EQ(log.mid(voice + 25, qsizetype(std::strlen(c.chosen))), QByteArray(c.chosen)) << c.voice;
        // A rate line left by the case before lies ahead of this client's CLIENT_NAME and does not
        // count.
        EXPECT_GE(log.lastIndexOf("SET SELF RATE 30", spoken), log.lastIndexOf("CLIENT_NAME", spoken)) << c.voice;
    }
}

// A service nobody answers, or none at all: the caller never waits, the learner is told
// once, and the speaker goes within its bounded wait.
class SpeakerWithoutService : public testing::TestWithParam<bool>
{
};

TEST_P(SpeakerWithoutService, CostsTheCallerNoWaitAndTellsOnce)
{
    const bool frozen = GetParam();
    FrozenSpeechService frozenService;
    QTemporaryDir folder;
    if (frozen) {
        ASSERT_TRUE(frozenService.isListening());
        pointSpeechClientsAt(frozenService.address());
    } else {
        pointSpeechClientsAt(QStringLiteral("unix_socket:") + folder.filePath(QStringLiteral("nobody.sock")));
        // The client would start a service of its own; here that start fails.
        qputenv("SPEECHD_CMD", QFile::encodeName(folder.filePath(QStringLiteral("no-such-program"))));
    }
    QElapsedTimer clock;
    // The answer wait is cut from the default 10 s to 1 s, so that the frozen case is told soon;
    // the other two are the defaults.
    const Speaker::Waits waits{1000ms, 10000ms, 300ms};
    {
        Speaker speaker({}, waits);
        QSignalSpy told(&speaker, &Speaker::unavailable);
        clock.start();
        // The first call starts the thread and the answer timer; a call made while the service is
        // opening just replaces the waiting text.
        for (int i = 0; i < 5; ++i)
            speaker.say(QStringLiteral("apple"));
        EXPECT_LT(clock.elapsed(), 200);
        // Told within the answer wait (a missing service may be found sooner).
        EXPECT_TRUE(told.wait(int(waits.answer.count()) + 2000));
        const QString text = told.first().first().toString();
        EXPECT_TRUE(text.contains(frozen ? QStringLiteral("が応答しません") : QStringLiteral("につながりません")))
            << text.toStdString();
        clock.restart();
        // A speaker known to be unusable returns early from tell; one still opening lets the text
        // wait, and m_used keeps the timer from starting again. Either way the count stays at 1.
        speaker.say(QStringLiteral("banana"));
        EXPECT_LT(clock.elapsed(), 200);
        QCoreApplication::processEvents();
        EXPECT_EQ(told.count(), 1);
        // Restarted last in the block so that the clock measures the destructor: up to 300 ms of
        // waiting for the thread, with 500 ms to spare.
        clock.restart();
    }
    EXPECT_LT(clock.elapsed(), waits.end.count() + 500);
    qunsetenv("SPEECHD_CMD");
}

INSTANTIATE_TEST_SUITE_P(FrozenOrMissing, SpeakerWithoutService, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Frozen" : "Missing"; });

}
