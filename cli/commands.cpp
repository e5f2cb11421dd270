#include "cli/commands.h"

#include "base/applog.h"
#include "base/apppaths.h"
#include "cli/commandoptions.h"
#include "cli/renamecommand.h"
#include "cli/terminal.h"
#include "cli/undocommand.h"
#include "config/configkey.h"
#include "config/configstore.h"

#include <QCoreApplication>
#include <QDir>

namespace Commands {

namespace {

// The settings and the log as the window has them; the settings are only read, never written,
// so a window that is open keeps its own.
void startServices(const Environment &environment)
{
    ConfigStore *store = ConfigStore::instance();
    store->setFilePath(QDir::currentPath() + QStringLiteral("/config/global.xml"));
    store->load();
    AppLog::instance()->setSaveToFile(store->getBool(LogSave, false));
    qInstallMessageHandler(messageHandler);
    if (environment.loadLanguage)
        environment.loadLanguage();
}

void stopServices()
{
    qInstallMessageHandler(nullptr);
    AppLog::destroyInstance();
    ConfigStore::destroyInstance();
}

} // namespace

bool isCommand(const QStringList &arguments)
{
    return CommandOptions::commandOf(arguments) != CommandOptions::Command::None;
}

int run(const QStringList &arguments, const Environment &environment)
{
    Terminal::setUp();
    // Paths are made absolute before the data directory becomes the current one.
    const CommandOptions options = CommandOptions::parse(arguments, QDir::currentPath());
    if (options.outcome == CommandOptions::Outcome::Print) {
        Terminal::print(options.text);
        Terminal::flush();
        return 0;
    }
    if (options.outcome == CommandOptions::Outcome::Fail) {
        Terminal::printError(options.text.trimmed());
        return 2;
    }
    try {
        AppPaths::setupDataDirectory();
    } catch (const char *message) {
        Terminal::printError(QString::fromLocal8Bit(message));
        return 3;
    }
    startServices(environment);
    int status = 0;
    if (options.command == CommandOptions::Command::Rename)
        status = RenameCommand(options, environment.kinds).run();
    else
        status = UndoCommand(options).run();
    Terminal::flush();
    stopServices();
    return status;
}

} // namespace Commands
