/*
 * Turns an argument list into a CommandOptions value that says whether to run the command, print
 * its help or fail with a message. commandOf picks the command from the second argument, and parse
 * then sets up a parser that knows just that command's options. The help is built before the
 * arguments are parsed, because each failure carries it too. Nothing is printed and the process is
 * not ended here; the caller acts on outcome.
 */
#include "cli/commandoptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace {

// The other fields keep their defaults, command included (None), so a caller has to look at
// outcome before it looks at command. The sentence comes first, then a blank line and the help.
CommandOptions failed(const QString &why, const QString &help)
{
    CommandOptions options;
    options.outcome = CommandOptions::Outcome::Fail;
    options.text = why + QStringLiteral("\n\n") + help;
    return options;
}

// The exit statuses and a few examples, after the options: the parts of a manual page that
// QCommandLineParser has no place for.
QString renameEpilogue()
{
    return CommandOptions::tr(
        "Exit status:\n"
        "  0  all done\n"
        "  1  some files failed or were not reached, or a dry run found conflicts\n"
        "  2  a command line it cannot use, or --yes missing where nobody can be asked\n"
        "  3  nothing done because of an error (the message says which)\n"
        "\n"
        "Examples:\n"
        "  parlevo rename --preset Holidays --dry-run ~/Pictures/Import\n"
        "  parlevo rename --preset Holidays --yes ~/Pictures/Import\n"
        "  parlevo rename --chain chain.xml --filter \"*.jpg;*.png\" --no-recursion --yes .\n"
        "  parlevo rename --preset Holidays --dry-run --json ~/Pictures/Import\n");
}

QString undoEpilogue()
{
    return CommandOptions::tr("Exit status:\n"
                              "  0  all done, or the list shown\n"
                              "  1  some files failed or were not reached\n"
                              "  2  a command line it cannot use\n"
                              "  3  nothing done because of an error (the message says which)\n"
                              "\n"
                              "Examples:\n"
                              "  parlevo undo --list\n"
                              "  parlevo undo\n"
                              "  parlevo undo --json\n");
}

} // namespace

// The match is exact and case-sensitive, and only the second argument counts: "parlevo --json
// rename" names no command.
CommandOptions::Command CommandOptions::commandOf(const QStringList &arguments)
{
    // The program's name alone is a list of one, and at(1) must not be reached with it.
    if (arguments.size() < 2)
        return Command::None;
    if (arguments.at(1) == QLatin1String("rename"))
        return Command::Rename;
    if (arguments.at(1) == QLatin1String("undo"))
        return Command::Undo;
    return Command::None;
}

// Checks run from general to particular: what the parser refuses, then a request for help, then
// what the command itself demands. The first failure ends the parse, so just one message is
// reported.
CommandOptions CommandOptions::parse(const QStringList &arguments, const QString &workingDir)
{
    const Command command = commandOf(arguments);
    QCommandLineParser parser;
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, tr("Shows this help and leaves."));
    const QCommandLineOption preset(QStringLiteral("preset"),
        tr("Uses the chain saved in the window under this name."), QStringLiteral("NAME"));
    const QCommandLineOption chain(
        QStringLiteral("chain"), tr("Uses the chain of this file."), QStringLiteral("FILE"));
    const QCommandLineOption filter(QStringLiteral("filter"),
        tr("Takes the files of a folder whose names match one of these patterns, separated by "
           "\";\" (default: every file)."),
        QStringLiteral("PATTERNS"));
    const QCommandLineOption flat(QStringLiteral("no-recursion"),
        tr("Takes the files of a folder but not of its subfolders."));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"), tr("Shows the plan and renames nothing."));
    const QCommandLineOption yes(QStringLiteral("yes"), tr("Renames without asking first."));
    const QCommandLineOption json(
        QStringLiteral("json"), tr("Writes the plan and the report as JSON."));
    // Shares its name with the option above and differs in its help text; only one of the two is
    // ever added to the parser.
    const QCommandLineOption undoJson(
        QStringLiteral("json"), tr("Writes the list or the report as JSON."));
    const QCommandLineOption list(
        QStringLiteral("list"), tr("Lists the renamings that can be undone."));
    // Added as an ordinary option, so that a request for help comes back to the caller as an
    // outcome.
    parser.addOption(help);
    if (command == Command::Rename) {
        parser.setApplicationDescription(
            tr("Renames files with a saved rule chain, without a window: takes the files of the "
               "paths, shows the plan (old and new name, status and reason of each file), asks "
               "on the terminal unless --yes is given, renames with the journal, so that "
               "\"parlevo undo\" or the window's Undo can take the run back, and shows the "
               "report."));
        parser.addOptions({ preset, chain, filter, flat, dryRun, yes, json });
        parser.addPositionalArgument(
            QStringLiteral("paths"), tr("Files and folders to rename."), QStringLiteral("PATH..."));
    } else {
        parser.setApplicationDescription(
            tr("Undoes the last renaming, made in the window or by a command, or lists the "
               "renamings that can be undone, newest first. A renaming that was interrupted is "
               "taken back first."));
        parser.addOptions({ list, undoJson });
    }

    // The command's name is no argument of its own.
    QStringList given = arguments;
    // Left in, "rename" would be taken for the first path, and undo would refuse its own name as a
    // path. "parlevo rename --yes a" is parsed as "parlevo --yes a".
    if (given.size() >= 2)
        given.removeAt(1);
    // The command after the program's name in the usage line ("[options]" is translated).
    QString usage = parser.helpText();
    // The trailing space is part of the search, so the command goes in between the name and what
    // follows: "parlevo [options]" becomes "parlevo rename [options]".
    const QString program = QCoreApplication::arguments().value(0) + QLatin1Char(' ');
    // Only a match in the first line, the usage line, is changed. When the name is not found
    // there, the help stays as the parser wrote it.
    if (const qsizetype at = usage.indexOf(program);
        at >= 0 && at < usage.indexOf(QLatin1Char('\n')))
        usage.insert(at + program.size(), arguments.value(1) + QLatin1Char(' '));
    usage += QLatin1Char('\n') + (command == Command::Rename ? renameEpilogue() : undoEpilogue());
    // parse returns false for an unknown option or a missing value, where process would print the
    // error and end the program itself.
    if (!parser.parse(given))
        return failed(parser.errorText(), usage);
    CommandOptions options;
    options.command = command;
    // Comes before the checks for a chain and paths, so "parlevo rename --help" is enough to get
    // the help. An unknown option beside --help has already failed above.
    if (parser.isSet(help)) {
        options.outcome = Outcome::Print;
        options.text = usage;
        return options;
    }
    options.json = parser.isSet(command == Command::Rename ? json : undoJson);
    // undo is finished in this branch; the fields that only rename uses keep their defaults.
    if (command == Command::Undo) {
        options.list = parser.isSet(list);
        if (!parser.positionalArguments().isEmpty())
            return failed(tr("undo takes no paths."), usage);
        return options;
    }
    // Equal means both or neither was given, and both cases are refused with the same sentence.
    if (parser.isSet(preset) == parser.isSet(chain))
        return failed(tr("Give the chain with either --preset or --chain."), usage);
    const QDir dir(workingDir);
    options.preset = parser.value(preset);
    // Without the condition, an absent --chain would resolve to the working directory itself and
    // chainFile would no longer be empty for a preset.
    if (parser.isSet(chain))
        options.chainFile = QDir::cleanPath(dir.absoluteFilePath(parser.value(chain)));
    // Split, trimmed and emptied of blanks in that order: "*.jpg; *.png;" gives "*.jpg" and "
    // *.png", and after trimming the two clean patterns.
    options.patterns = parser.value(filter).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &pattern : options.patterns)
        pattern = pattern.trimmed();
    // SkipEmptyParts drops only parts with no characters at all; one made of spaces becomes empty
    // through the trimming and has to go here.
    options.patterns.removeAll(QString());
    // Reached without --filter and also with a filter of only separators and spaces, such as " ;
    // ": both take every file.
    if (options.patterns.isEmpty())
        options.patterns = QStringList{ QStringLiteral("*") };
    options.recursive = !parser.isSet(flat);
    options.dryRun = parser.isSet(dryRun);
    options.yes = parser.isSet(yes);
    // With /home/a as workingDir, "." becomes /home/a and "../b" becomes /home/b. A path given
    // twice stays in the list twice.
    for (const QString &path : parser.positionalArguments())
        options.paths.append(QDir::cleanPath(dir.absoluteFilePath(path)));
    if (options.paths.isEmpty())
        return failed(tr("Name the files or folders to rename."), usage);
    return options;
}
