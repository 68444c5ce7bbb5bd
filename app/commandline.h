#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: `mimi [options] [WORDBOOK]`.
struct CommandLine
{
    enum class Action
    {
        Run,          // start the program (with wordBook, when named)
        ShowHelp,     // print text on standard output, exit 0
        ShowVersion,  // the same
        Refuse,       // print text on standard error, exit 2, open nothing
        ShowMemory,   // --memory: print the memory of the word book's items, open no window
        FitMemory,    // --fit: fit the memory model to the record, open no window
    };
    Action action = Action::Run;
    // The word book named on the command line, as given; empty when none.
    QString wordBook;
    // What to print for every action but Run, ending in a line end.
    QString text;

    int exitCode() const { return action == Action::Refuse ? 2 : 0; }
};

// Reads the arguments (the first is the program) before any window system is
// started, so --help and --version answer without a display. Qt's own options
// (-platform, -style, -session, ...) are let through for the application object.
CommandLine parseCommandLine(const QStringList& arguments, const QString& version);

// The main window's caption: the program's title, and after it the file name of the
// word book named on the command line (wordBookPath: where the location rule put
// it, ".ttk" added), as in "ミミズク帳 - 英検２級.ttk"; the title alone for the
// default word book.
QString mainWindowCaption(const CommandLine& command, const QString& wordBookPath);
