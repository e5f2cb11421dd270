#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The command lines of the commands that run without a window:
//   parlevo rename (--preset NAME | --chain FILE) [--filter PATTERNS] [--no-recursion]
//                  [--dry-run] [--yes] [--json] PATH...
//   parlevo undo [--list] [--json]
struct CommandOptions
{
    Q_DECLARE_TR_FUNCTIONS(CommandOptions)

public:
    enum class Command { None, Rename, Undo };
    enum class Outcome {
        Run, // carry the command out
        Print, // text is the help: print it and leave with 0
        Fail // text says what is wrong with the command line: leave with 2
    };

    Command command = Command::None;
    Outcome outcome = Outcome::Run;
    QString text;

    QString preset; // a saved chain's name
    QString chainFile; // absolute
    QStringList patterns; // the name filter, split at ";"
    bool recursive = true;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
    bool list = false;
    QStringList paths; // absolute, in the order given

    // The command an argument list names (its second argument), or None.
    static Command commandOf(const QStringList &arguments);
    // Parses arguments (the program's name first, then the command). Relative paths are made
    // absolute against workingDir. Needs a QCoreApplication.
    static CommandOptions parse(const QStringList &arguments, const QString &workingDir);
};
