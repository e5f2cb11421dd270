/*
 * Turns the argument list into a Result that tells the caller to run, print or fail, without
 * printing or exiting itself. An unusable command line is settled first, then help, then version;
 * paths are collected only when none of these applied. The options meant for Qt are registered
 * beforehand and their values ignored here.
 */
#include "base/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace CommandLine {

namespace {

// Options the application object reads itself; they are known here only so that the parser
// does not refuse them. The first group takes a value.
const char *const qtValueOptions[] = { "platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "style", "stylesheet", "session", "display",
    "geometry", "title", "name", "qmljsdebugger" };
// These take no value, so in "-reverse a.txt" the second word remains a path.
const char *const qtFlagOptions[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

void addQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtValueOptions) {
        // A value name that is not empty is what makes the parser take the next word as the value.
        // Without it, "offscreen" in "-platform offscreen" would end up in the list of files.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// In "/home/a", "../b/x.txt" becomes "/home/b/x.txt"; a path that is already absolute is merely
// tidied. Whether it exists is not checked.
QString absolutePath(const QString &argument, const QDir &workingDir)
{
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(argument).toLocalFile();
    return QDir::cleanPath(workingDir.absoluteFilePath(path));
}

} // namespace

Result parse(const QStringList &arguments, const QString &workingDir)
{
    QCommandLineParser parser;
    // Qt's own options are written with one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Renames many files at once.")
        + QStringLiteral("\n\n")
        + QCoreApplication::translate("CommandLine",
            "Without a window: \"parlevo rename\" renames files with a saved rule chain, "
            "\"parlevo undo\" undoes the last renaming; \"parlevo rename --help\" and "
            "\"parlevo undo --help\" tell more."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Serves the help text alone; the parser neither demands nor limits positional arguments
    // because of it.
    parser.addPositionalArgument(QStringLiteral("paths"),
        QCoreApplication::translate("CommandLine", "Files and folders to add to the list."),
        QStringLiteral("[FILE|FOLDER...]"));
    addQtOptions(parser);

    Result result;
    // parse() reports an error back, whereas process() would print it and end the program.
    if (!parser.parse(arguments)) {
        result.action = Result::Fail;
        result.exitCode = 2;
        result.text = parser.errorText() + QStringLiteral("\n\n") + parser.helpText();
        return result;
    }
    // --help-all too: Qt's own options are hidden from the help, so it has nothing more to say.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // exitCode keeps its default of 0 here. Help wins when --version is given as well.
        result.action = Result::Print;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Result::Print;
        result.text = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    const QDir dir(workingDir);
    // Words after "--" are positional too, so a file named "-a.txt" can be given as "-- -a.txt".
    // With no paths the list stays empty and the action is still Run.
    for (const QString &argument : parser.positionalArguments())
        result.paths.append(absolutePath(argument, dir));
    return result;
}

} // namespace CommandLine
