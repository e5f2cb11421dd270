#include "app/application.h"
#include "base/appinfo.h"
#include "base/apppaths.h"
#include "base/commandline.h"
#include "base/singleinstance.h"
#include "cli/commands.h"
#include "locale/languagemanager.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "rules/rulekinds.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The text of the error box, cut like the fixed buffers it has always been written into.
QString failureText(const char *message)
{
    const QByteArray contact
        = (QStringLiteral("Please contact us at: ") + AppInfo::contactUrl()).toLocal8Bit();
    if (message) {
        char text[1024];
        std::snprintf(text, sizeof text, "Error Type: %s\n\n%s", message, contact.constData());
        return QString::fromLocal8Bit(text);
    }
    char text[256];
    std::snprintf(text, sizeof text, "Error Type: Unknown\n\n%s", contact.constData());
    return QString::fromLocal8Bit(text);
}

// What the start decided before any window: go on, or leave with this exit status.
struct Launch
{
    bool run = false;
    int exitCode = 0;
    CommandLine::Result commandLine;
    std::unique_ptr<SingleInstance> instance;
};

// Runs without a display and before the settings: the command line, then the hand-over to a
// running program. A data folder that cannot be used is left for start-up to report.
Launch prepareLaunch(int &argc, char **argv)
{
    QCoreApplication core(argc, argv);
    Application::setIdentity();
    // The settings' language is not known yet: the help speaks the system's.
    QTranslator own;
    QTranslator qt;
    LanguageManager::installSystemLanguage(own, qt);
    Launch launch;
    launch.commandLine = CommandLine::parse(QCoreApplication::arguments(), QDir::currentPath());
    if (launch.commandLine.action != CommandLine::Result::Run) {
        const QByteArray text = launch.commandLine.text.toLocal8Bit();
        std::fputs(text.constData(),
            launch.commandLine.action == CommandLine::Result::Print ? stdout : stderr);
        launch.exitCode = launch.commandLine.exitCode;
        return launch;
    }
    QString dataDir;
    try {
        dataDir = AppPaths::chooseDataDirectory(
            QCoreApplication::applicationDirPath(), Platform::roamingAppDataPath());
    } catch (const char *) {
        launch.run = true;
        return launch;
    }
    launch.instance = std::make_unique<SingleInstance>(dataDir);
    switch (launch.instance->forward(launch.commandLine.paths)) {
    case SingleInstance::Outcome::Forwarded:
        return launch;
    case SingleInstance::Outcome::NoAnswer:
        std::fputs(
            QCoreApplication::translate("CommandLine", "Parlevo is running but does not answer.")
                .toLocal8Bit()
                .append('\n')
                .constData(),
            stderr);
        launch.exitCode = 1;
        return launch;
    case SingleInstance::Outcome::First:
        break;
    }
    launch.run = true;
    return launch;
}

// "parlevo rename ..." and "parlevo undo ...": no widget, no window, no hand-over.
int runCommand(int &argc, char **argv)
{
    QCoreApplication core(argc, argv);
    Application::setIdentity();
    // The help and a command line's mistakes come before the settings: the system's language
    // speaks until the settings' takes over.
    QTranslator own;
    QTranslator qt;
    LanguageManager::installSystemLanguage(own, qt);
    Commands::Environment environment;
    environment.kinds = RuleKinds::byName();
    environment.loadLanguage = [&own, &qt] {
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&qt);
        LanguageManager::instance()->loadLanguages();
    };
    const int status = Commands::run(QCoreApplication::arguments(), environment);
    LanguageManager::destroyInstance();
    return status;
}

bool namesCommand(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < std::min(argc, 2); ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return Commands::isCommand(arguments);
}

} // namespace

int main(int argc, char *argv[])
{
    if (namesCommand(argc, argv))
        return runCommand(argc, argv);
    Launch launch = prepareLaunch(argc, argv);
    if (!launch.run)
        return launch.exitCode;

    // The application is gone (its shutdown has run) before the error box appears.
    QString failure;
    try {
        Application app(argc, argv);
        Application::setIdentity();
        app.setStartPaths(launch.commandLine.paths);
        if (launch.instance)
            app.setSingleInstance(launch.instance.release());
        app.init();
        return app.exec();
    } catch (const char *message) {
        failure = failureText(message ? message : "");
    } catch (...) {
        failure = failureText(nullptr);
    }
    Desktop::showFatalError(failure);
    return 1;
}
