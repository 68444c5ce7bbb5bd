// The command line: a word book to open, --help, --version, and what is refused.
#include "app/commandline.h"

#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
using Action = CommandLine::Action;

CommandLine parse(QStringList words)
{
    words.prepend(QStringLiteral("/usr/bin/mimi"));
    return parseCommandLine(words, QStringLiteral("1.1"));
}

TEST(CommandLine, RunsWithTheWordBookNamedOrNone)
{
    struct Case { QStringList words; QString wordBook; };
    const Case cases[] = {
        {{}, {}},
        {{"単語帳"}, "単語帳"},
        {{"/home/learner/words.ttk"}, "/home/learner/words.ttk"},
        {{"--", "-starts-with-a-dash"}, "-starts-with-a-dash"},
        // Qt's own options and their values are the application object's, not a word book.
        {{"-platform", "offscreen", "words"}, "words"},
        {{"--style=Fusion", "-session", "1234_5", "-reverse", "words"}, "words"},
        {{"-qwindowgeometry", "100x100+0+0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, Action::Run);
        EXPECT_EQ(command.wordBook, c.wordBook);
        EXPECT_EQ(command.exitCode(), 0);
    }
}

TEST(CommandLine, HelpAndVersionAnswerAndEndWell)
{
    struct Case { QStringList words; Action action; };
    const Case cases[] = {
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"-help"}, Action::ShowHelp},
        {{"words", "--help"}, Action::ShowHelp},
        {{"--version", "--help"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"-v"}, Action::ShowVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.exitCode(), 0);
        EXPECT_TRUE(command.text.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(command.wordBook.isEmpty());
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

TEST(CommandLine, RefusesWhatItDoesNotKnowWithExitCodeTwo)
{
    struct Case { QStringList words; QString firstLine; };
    const Case cases[] = {
        {{"--bogus"}, "mimi: オプション --bogus はありません。"},
        {{"-x", "words"}, "mimi: オプション -x はありません。"},
        {{"--help", "--bogus"}, "mimi: オプション --bogus はありません。"},
        {{"one", "two"}, "mimi: 開ける単語帳は一つだけです。"},
        {{""}, "mimi: 単語帳の名前が空です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        const CommandLine command = parse(c.words);
        EXPECT_EQ(command.action, Action::Refuse);
        EXPECT_EQ(command.exitCode(), 2);
        EXPECT_EQ(command.text, c.firstLine + QStringLiteral("\n使い方は mimi --help で表示されます。\n"));
        EXPECT_TRUE(command.wordBook.isEmpty());
    }
}
}
