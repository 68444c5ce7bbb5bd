// The command line: a word book to open, --help, --version, and what is refused.
#include "app/commandline.h"

#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup when an EXPECT on a QString fails, so it
// stands beside QString in the global namespace; inside the unnamed namespace below, the lookup
// would miss it.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
using Action = CommandLine::Action;

// Takes the list by value because it puts a program path in front, as argv has one; the cases then
// list only what the learner types. The version given here, 1.1, comes back in the text of
// --version.
CommandLine parse(QStringList words)
{
    words.prepend(QStringLiteral("/usr/bin/mimi"));
    return parseCommandLine(words, QStringLiteral("1.1"));
}

// A value that follows its Qt option as a separate word must be skipped with it: were offscreen
// taken for a word book, "-platform offscreen words" would name two and be refused. After "--" a
// leading dash no longer makes an option.
TEST(CommandLine, RunsWithTheWordBookNamedOrNone)
{
    struct Case { QStringList words; QString wordBook; };
    const Case cases[] = {
        {{}, {}},
        {{u"単語帳"_qs}, u"単語帳"_qs},
        {{u"/home/learner/words.ttk"_qs}, u"/home/learner/words.ttk"_qs},
        {{u"--"_qs, u"-starts-with-a-dash"_qs}, u"-starts-with-a-dash"_qs},
        // Qt's own options and their values are the application object's, not a word book.
        {{u"-platform"_qs, u"offscreen"_qs, u"words"_qs}, u"words"_qs},
        {{u"--style=Fusion"_qs, u"-session"_qs, u"1234_5"_qs, u"-reverse"_qs, u"words"_qs}, u"words"_qs},
        {{u"-qwindowgeometry"_qs, u"100x100+0+0"_qs}, {}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; EXPECT does not stop the loop, so the later rows
        // still run.
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, Action::Run);
        EXPECT_EQ(command.wordBook, c.wordBook);
        EXPECT_EQ(command.exitCode(), 0);
    }
}

// Help wins over --version even when it comes second, and a word book named beside --help is
// dropped from the result.
TEST(CommandLine, HelpAndVersionAnswerAndEndWell)
{
    struct Case { QStringList words; Action action; };
    const Case cases[] = {
        {{u"--help"_qs}, Action::ShowHelp},
        {{u"-h"_qs}, Action::ShowHelp},
        {{u"-help"_qs}, Action::ShowHelp},
        {{u"words"_qs, u"--help"_qs}, Action::ShowHelp},
        {{u"--version"_qs, u"--help"_qs}, Action::ShowHelp},
        {{u"--version"_qs}, Action::ShowVersion},
        {{u"-v"_qs}, Action::ShowVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.exitCode(), 0);
        EXPECT_TRUE(command.text.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(command.wordBook.isEmpty());
        // The version text is compared whole, while the help is checked only for its first line
        // and a few words, so its other wording may change freely.
        if (c.action == Action::ShowVersion) {
            EXPECT_EQ(command.text, QStringLiteral("mimi 1.1\nCopyright (c) 2026 mimizukucho\n"
                                                   "ライセンス: MIT（自由に使い、変更し、配布できます。無保証です。）\n"));
        } else {
            EXPECT_TRUE(command.text.startsWith(QStringLiteral("使い方: mimi [オプション] [単語帳]\n")));
            for (const char* word : {"--help", "--version", ".ttk", "~/.local/share/mimi/mimi.ttk"})
                EXPECT_TRUE(command.text.contains(QString::fromUtf8(word))) << word;
        }
    }
}

// These two options may stand before or after the word book, and one dash does for two. With
// --help beside --fit, help wins.
TEST(CommandLine, MemoryAndFitTakeAWordBookAndOpenNoWindow)
{
    struct Case { QStringList words; Action action; QString wordBook; };
    const Case cases[] = {
        {{u"--memory"_qs}, Action::ShowMemory, {}},
        {{u"--memory"_qs, u"英検２級"_qs}, Action::ShowMemory, u"英検２級"_qs},
        {{u"words.ttk"_qs, u"-memory"_qs}, Action::ShowMemory, u"words.ttk"_qs},
        {{u"--fit"_qs}, Action::FitMemory, {}},
        {{u"--fit"_qs, u"/tmp/a.ttk"_qs}, Action::FitMemory, u"/tmp/a.ttk"_qs},
        {{u"--fit"_qs, u"--help"_qs}, Action::ShowHelp, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.exitCode(), 0);
        EXPECT_EQ(command.wordBook, c.wordBook);
    }
    // Each option is accepted alone, but the pair is refused, because one command carries one
    // action.
    const CommandLine both = parse({u"--memory"_qs, u"--fit"_qs});
    EXPECT_EQ(both.action, Action::Refuse);
    EXPECT_EQ(both.text, u"mimi: --memory と --fit は一緒に使えません。\n使い方は mimi --help で表示されます。\n"_qs);
    const QString help = parse({u"--help"_qs}).text;
    EXPECT_TRUE(help.contains(u"--memory"_qs));
    EXPECT_TRUE(help.contains(u"--fit"_qs));
}

// An unknown option is refused even after --help, so a mistyped word is not hidden by the help
// text. The exit code 2 tells a refusal from the 0 of the other actions.
TEST(CommandLine, RefusesWhatItDoesNotKnowWithExitCodeTwo)
{
    struct Case { QStringList words; QString firstLine; };
    const Case cases[] = {
        {{u"--bogus"_qs}, u"mimi: オプション --bogus はありません。"_qs},
        {{u"-x"_qs, u"words"_qs}, u"mimi: オプション -x はありません。"_qs},
        {{u"--help"_qs, u"--bogus"_qs}, u"mimi: オプション --bogus はありません。"_qs},
        {{u"one"_qs, u"two"_qs}, u"mimi: 開ける単語帳は一つだけです。"_qs},
        {{u""_qs}, u"mimi: 単語帳の名前が空です。"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, Action::Refuse);
        EXPECT_EQ(command.exitCode(), 2);
        // A row holds only the line that differs; the pointer to --help follows every refusal.
        EXPECT_EQ(command.text, c.firstLine + QStringLiteral("\n使い方は mimi --help で表示されます。\n"));
        // Even "-x words", which does name a word book, must leave none in a refused command.
        EXPECT_TRUE(command.wordBook.isEmpty());
    }
}
}
