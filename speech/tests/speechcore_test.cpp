/*
 * Tests the parts of speech that need no running service: the English half of a line, the choice
 * of a voice, the rate, the settings file and the messages. Tables of cases go through one
 * function each, and a failure prints the case's input or the text it gave. The settings tests
 * write exact bytes, line ends included, to a file in a temporary folder, so they also show how
 * the file's own layout is treated.
 */
#include "speech/englishvoice.h"
#include "speech/speechproblem.h"
#include "speech/speechsettings.h"
#include "speech/spokentext.h"
#include "testsupport/filebytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// --- the English half of a line ---

TEST(EnglishHalf, IsTheTextBeforeTheFirstSeparatorWithoutItsSpaces)
{
    // The cut comes before the trimming: "   _りんご" has a separator but only spaces ahead of it,
    // and "apple" has none, so both give an empty text for different reasons.
    const struct
    {
        const char16_t* line;
        const char16_t* english;
    } cases[] = {
        {u"apple_りんご", u"apple"},
        {u"  take a look _見る", u"take a look"},
        {u"snake_case_ヘビ", u"snake"},
        {u"_りんご", u""},
        {u"   _りんご", u""},
        {u"apple", u""},  // no entry
        {u"", u""},
        {u"naïve_素朴な", u"naïve"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(englishHalfOf(QString::fromUtf16(c.line)), QString::fromUtf16(c.english)) << QString::fromUtf16(c.line).toStdString();
}

// --- the voice ---

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
const QLocale au(QLocale::English, QLocale::Australia);
const QLocale japan(QLocale::Japanese, QLocale::Japan);
const QLocale german(QLocale::German, QLocale::Germany);

TEST(EnglishVoice, TheNamedVoiceThenTheSystemsCountryThenAmericanBritishAnyEnglish)
{
    // The expected numbers below are indexes into this list: 2 is en-au, 3 en-gb, 4 en-us and 5
    // en-us-2. The German and Japanese voices stand first, so simply taking the first voice would
    // fail. Of the two American ones the earlier, 4, is expected unless the other is named.
    const std::vector<VoiceChoice> voices = {
        {QStringLiteral("de"), german}, {QStringLiteral("ja"), japan},    {QStringLiteral("en-au"), au},
        {QStringLiteral("en-gb"), gb},  {QStringLiteral("en-us"), us},    {QStringLiteral("en-us-2"), us},
    };
    const struct
    {
        const char* wanted;
        QLocale system;
        std::optional<std::size_t> chosen;
    } cases[] = {
        {"", japan, 4},         // a Japanese desktop: American English
        {"", gb, 3},            // the learner's own country
        {"", au, 2},
        {"EN-GB", japan, 3},    // named, case aside
        {"en-us-2", japan, 5},
        {"de", japan, 4},       // a named voice that speaks no English is passed over
        {"missing", us, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseEnglishVoice(voices, QString::fromLatin1(c.wanted), c.system), c.chosen) << c.wanted;

    // Shorter lists walk down the order of preference: with no American voice the British one is
    // taken, and with neither of them the Australian.
    const std::vector<VoiceChoice> britishOnly = {{QStringLiteral("ja"), japan}, {QStringLiteral("en-gb"), gb}};
    EXPECT_EQ(chooseEnglishVoice(britishOnly, QString(), japan), 1u);
    const std::vector<VoiceChoice> australianOnly = {{QStringLiteral("en-au"), au}};
    EXPECT_EQ(chooseEnglishVoice(australianOnly, QString(), us), 0u);
    // Naming "ja" does not lift the rule that the voice must speak English. The engine turns the
    // empty result into NoEnglishVoice.
    const std::vector<VoiceChoice> noEnglish = {{QStringLiteral("ja"), japan}, {QStringLiteral("de"), german}};
    EXPECT_EQ(chooseEnglishVoice(noEnglish, QStringLiteral("ja"), japan), std::nullopt);
    EXPECT_EQ(chooseEnglishVoice({}, QString(), us), std::nullopt);
}

TEST(EnglishVoice, RatesOfTheSettingsSpanTheServicesRange)
{
    EXPECT_DOUBLE_EQ(serviceRate(0), 0.0);
    EXPECT_DOUBLE_EQ(serviceRate(5), 0.5);
    EXPECT_DOUBLE_EQ(serviceRate(-10), -1.0);
    // A rate is a tenth of the settings' number, but 25 lies outside their range and has to stop
    // at 1.0 instead of reaching 2.5.
    EXPECT_DOUBLE_EQ(serviceRate(25), 1.0);
}

// --- the settings ---

TEST(SpeechSettings, ReadsTheSectionWithDefaultsAndLimits)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    EXPECT_EQ(readSpeechSettings(path), SpeechSettings());  // no file

    // Section and key names match in either case, and the spaces and quotes around a value are
    // dropped. Auto=yes is no number and falls back to 0, which is off, while Auto=2 is on because
    // anything but 0 counts.
    const struct
    {
        const char* file;
        SpeechSettings settings;
    } cases[] = {
        {"[Form]\r\nTop=1\r\n", {}},
        {"[Speech]\r\nVoice=en-gb\r\nRate=-3\r\nAuto=1\r\n", {QStringLiteral("en-gb"), -3, true}},
        {"[speech]\r\n voice = \"en-us\" \r\nrate=99\r\nauto=0\r\n", {QStringLiteral("en-us"), 10, false}},
        {"[Speech]\r\nRate=-40\r\nAuto=yes\r\n", {QString(), -10, false}},
        {"[Speech]\r\nAuto=2\r\n", {QString(), 0, true}},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.file);
        EXPECT_EQ(readSpeechSettings(path), c.settings) << c.file;
    }
}

TEST(SpeechSettings, WritingKeepsEveryOtherLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimi.ini"));
    // Rate is present and has to be replaced where it stands. Voice and Auto are missing and have
    // to be added at the end of [Speech], ahead of [M1]. The comment line, the other sections and
    // Pitch, which is not one of the three keys, must come through unchanged.
    writeBytes(path, "; mine\r\n[Form]\r\nTop=10\r\n[Speech]\r\nRate=4\r\nPitch=2\r\n[M1]\r\nMR=1\r\n");
    writeSpeechSettings(path, {QStringLiteral("en-gb"), -2, true});
    EXPECT_EQ(readBytes(path), QByteArray("; mine\r\n[Form]\r\nTop=10\r\n[Speech]\r\nRate=-2\r\nPitch=2\r\n"
                                          "Voice=en-gb\r\nAuto=1\r\n[M1]\r\nMR=1\r\n"));
    EXPECT_EQ(readSpeechSettings(path), (SpeechSettings{QStringLiteral("en-gb"), -2, true}));
}

// --- what the learner is told ---

TEST(SpeechProblem, EachTextSaysWhatIsMissingAndNamesThePackages)
{
    // The package list at the end of every message names the same packages, so a bare package name
    // would match for any problem. Each fragment therefore includes words from the sentence of its
    // own cause, such as the closing bracket and "がありません".
    const struct
    {
        SpeechProblem problem;
        const char16_t* missing;
    } cases[] = {
        {SpeechProblem::NoPlugin, u"qt6-speech-speechd-plugin）がありません"},
        {SpeechProblem::NoService, u"speech-dispatcher がありません"},
        {SpeechProblem::NoConnection, u"につながりません"},
        {SpeechProblem::NoAnswer, u"が応答しません"},
        {SpeechProblem::NoEnglishVoice, u"英語の声（speech-dispatcher-espeak-ng）がありません"},
    };
    for (const auto& c : cases) {
        const QString text = speechProblemText(c.problem);
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.missing))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("qt6-speech-speechd-plugin、speech-dispatcher、speech-dispatcher-espeak-ng")))
            << text.toStdString();
    }
}

}
