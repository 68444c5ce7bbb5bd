/*
 * Turns the program's arguments into a CommandLine value and builds the main window's caption; it
 * prints nothing and opens nothing itself. parseCommandLine registers the program's options and
 * Qt's with one parser, then settles on one action: arguments the parser rejects come first, then
 * help, version, the word book's name and last the two memory options. A refusal gets its text and
 * its action together in refusal(). The caller prints the text and takes the exit code from the
 * result.
 */
#include "app/commandline.h"

#include "platform/programidentity.h"

#include <QFileInfo>
#include <QCommandLineParser>

namespace {
// Qt's own options, read by the application object: the parser knows them so that
// it neither refuses them nor takes their values for a word book.
const char* const qtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title", "qwindowicon", "icon", "session", "style", "stylesheet", "display", "name", "visual", "ncols",
    "cmap", "qmljsdebugger",
};
// Switches without a value: the argument after one of these is still read as a word book.
const char* const qtFlags[] = {"reverse", "widgetcount", "testability", "nograb", "dograb", "sync"};

const QString helpText = QStringLiteral(
    "使い方: mimi [オプション] [単語帳]\n"
    "英単語の単語帳「ミミズク帳」を開きます。\n"
    "\n"
    "オプション:\n"
    "  -h, --help     この説明を表示します。\n"
    "  -v, --version  バージョンを表示します。\n"
    "  --memory       単語帳の答えた語ごとに、覚えている強さ（安定度・難しさ・いま思い出せる確率・\n"
    "                 次の復習日）をタブ区切りで表示します。ウィンドウは開きません。\n"
    "  --fit          学習の記録から記憶のパラメーターを当てはめて設定ファイルに保存し、\n"
    "                 当てはめる前と後の対数損失を表示します。ウィンドウは開きません。\n"
    "\n"
    "引数:\n"
    "  単語帳         開く単語帳ファイル。ないときは終了するときに作ります。\n"
    "                 名前に拡張子がないときは .ttk を付けます。\n"
    "                 指定しないときは、プログラムと同じフォルダーの mimi.ttk を開きます。\n"
    "                 プログラムが /usr などシステムのフォルダーや書き込めないフォルダーにあるときは\n"
    "                 ~/.local/share/mimi/mimi.ttk（XDG_DATA_HOME）を開きます。\n"
    "                 設定はいつもの mimi.ini に保存されます。\n");

QString versionText(const QString& version)
{
    return QStringLiteral("mimi %1\n"
                          "Copyright (c) 2026 mimizukucho\n"
                          "ライセンス: MIT（自由に使い、変更し、配布できます。無保証です。）\n")
        .arg(version);
}

// The parser reports names without their dashes, so they are put back by length: "x" becomes "-x"
// and "colour" becomes "--colour", even when it was typed with one dash.
QString asTyped(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

CommandLine refusal(const QString& reason)
{
    CommandLine command;
    command.action = CommandLine::Action::Refuse;
    command.text = QStringLiteral("mimi: ") + reason + QStringLiteral("\n使い方は mimi --help で表示されます。\n");
    return command;
}
}

CommandLine parseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    // Qt's own options take one dash ("-platform"); so do ours ("-help").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption showVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption memory(QStringLiteral("memory"));
    const QCommandLineOption fit(QStringLiteral("fit"));
    parser.addOption(help);
    parser.addOption(showVersion);
    parser.addOption(memory);
    parser.addOption(fit);
    // The value name makes the parser take the next argument as the option's value: in "-style
    // fusion a.ttk" only a.ttk is left as a positional argument.
    for (const char* name : qtOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), {}, QStringLiteral("value")));
    for (const char* name : qtFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refusal(QStringLiteral("オプション %1 はありません。").arg(asTyped(unknown.first())));
        // No unknown name, yet the parse failed: for example "--style" as the last argument, with
        // its value missing. The parser's own words are shown then.
        return refusal(parser.errorText());
    }

    CommandLine command;
    // Help and version are settled before the word book is looked at, so "mimi --help a b" shows
    // the help instead of refusing two names. An unknown option beside --help has already been
    // refused above.
    if (parser.isSet(help)) {
        command.action = CommandLine::Action::ShowHelp;
        command.text = helpText;
        return command;
    }
    if (parser.isSet(showVersion)) {
        command.action = CommandLine::Action::ShowVersion;
        command.text = versionText(version);
        return command;
    }
    const QStringList words = parser.positionalArguments();
    if (words.size() > 1)
        return refusal(QStringLiteral("開ける単語帳は一つだけです。"));
    if (words.size() == 1) {
        // An empty name must not get through: an empty wordBook means that none was named.
        if (words.first().isEmpty())
            return refusal(QStringLiteral("単語帳の名前が空です。"));
        command.wordBook = words.first();
    }
    if (parser.isSet(memory) && parser.isSet(fit))
        return refusal(QStringLiteral("--memory と --fit は一緒に使えません。"));
    if (parser.isSet(memory))
        command.action = CommandLine::Action::ShowMemory;
    else if (parser.isSet(fit))
        command.action = CommandLine::Action::FitMemory;
    return command;
}

QString mainWindowCaption(const CommandLine& command, const QString& wordBookPath)
{
    // Tests the name as typed, not wordBookPath, which is filled in for the default word book too.
    if (command.wordBook.isEmpty())
        return programTitle;
    return programTitle + QStringLiteral(" - ") + QFileInfo(wordBookPath).fileName();
}
