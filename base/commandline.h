#pragma once

#include <QString>
#include <QStringList>

// The program's command line: parlevo [FILE|FOLDER]... with --help (also -h, -? and --help-all)
// and --version. Qt's own options (-platform, -style, ...) are let through for the application
// object to take. The texts are translated by whatever catalogue is installed when parse runs.
namespace CommandLine {

struct Result
{
    enum Action { Run, Print, Fail };
    Action action = Run;
    // Absolute paths of the positional arguments, in their order (Run).
    QStringList paths;
    // What to print: the help or the version text (Print, to standard output), or the error
    // and the usage (Fail, to standard error).
    QString text;
    // The process's exit status for Print and Fail: 0, or 2 for a command line it cannot use.
    int exitCode = 0;
};

// Parses arguments (the program name first). Relative paths are made absolute against
// workingDir; "file:" URLs become their local paths. Needs a QCoreApplication and the
// application's name and version set.
Result parse(const QStringList &arguments, const QString &workingDir);

} // namespace CommandLine
