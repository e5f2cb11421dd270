#include "app/application.h"

#include "base/appinfo.h"
#include "base/applog.h"
#include "base/apppaths.h"
#include "app/look.h"
#include "app/recoveryprompt.h"
#include "base/singleinstance.h"
#include "app/splashframe.h"
#include "config/configstore.h"
#include "dialogs/dialogstart.h"
#include "dialogs/settingsnotice.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"
#include "platform/platform.h"

#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTimer>

#include <utility>

namespace {

// The program's icon at every size the desktop icons are drawn at, for the title bars, the task
// bar and the window switcher.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/parlevo-%1.png").arg(size), QSize(size, size));
    return icon;
}

// How often paths that came in while a dialog was open are offered to the window again.
constexpr int deliveryRetryMs = 250;

QString splashText()
{
    return QStringLiteral("Version: ") + AppInfo::applicationVersion() + QLatin1Char('\n')
        + QStringLiteral("Thank you for using Parlevo!");
}

} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
    , deliveryTimer(new QTimer(this))
{
    deliveryTimer->setSingleShot(true);
    connect(deliveryTimer, &QTimer::timeout, this, &Application::deliverPaths);
}

Application::~Application()
{
    // 1. Only a store that start-up created is saved: after an early start-up failure this must
    // not create one (and its "config" folder) in the folder the program was started from.
    if (ConfigStore::hasInstance())
        ConfigStore::instance()->save();
    // 2-3. The window, then the languages with their translator.
    delete mainWindow;
    mainWindow = nullptr;
    LanguageManager::destroyInstance();
    // 4. Messages from here on go to the previous handler, not to a log that is gone.
    if (handlerInstalled)
        qInstallMessageHandler(previousHandler);
    AppLog::destroyInstance();
    // 5. The store goes last: everything above may still read settings.
    ConfigStore::destroyInstance();
}

void Application::setIdentity()
{
    setApplicationName(AppInfo::applicationName());
    setApplicationVersion(AppInfo::applicationVersion());
    setOrganizationName(AppInfo::organizationName());
    setOrganizationDomain(AppInfo::organizationDomain());
    // Lets task bars and Wayland compositors match the windows with the desktop entry.
    setDesktopFileName(QStringLiteral("parlevo"));
}

void Application::init()
{
    // 1-2. Data directory, then the settings in it. Later starts are handed over from here on,
    // so none of them loads the settings while this start may still write them.
    AppPaths::setupDataDirectory();
    if (singleInstance) {
        if (!singleInstance->listen())
            qWarning() << "cannot receive the paths of later starts on"
                       << singleInstance->serverName();
    }
    ConfigStore *store = ConfigStore::instance();
    store->setFilePath(QDir::currentPath() + QStringLiteral("/config/global.xml"));
    store->load();

    // 3-6. Log, start-up lines, widget style.
    startLog();
    setWidgetStyle();

    // 7-9. Languages before any window, plug-ins, look.
    LanguageManager::instance()->loadLanguages();
    qDebug() << "languages loaded";
    addLibraryPath(applicationDirPath() + QStringLiteral("/plugins"));
    Look::applyLook();
    setWindowIcon(programIcon());
    // A run that a crash interrupted is settled before any window takes input.
    RecoveryPrompt::settleInterruptedRuns();

    // 10-12.
    createMainWindow();
    if (ConfigStore::instance()->getBool(MiscIsFirstStart, true))
        runFirstStart();

    // 13-18.
    finishStart();
    windowReady = true;
    if (!pendingPaths.isEmpty() || raisePending)
        deliveryTimer->start(0);
}

void Application::setStartPaths(const QStringList &paths)
{
    pendingPaths += paths;
}

void Application::setSingleInstance(SingleInstance *instance)
{
    singleInstance = instance;
    instance->setParent(this);
    connect(instance, &SingleInstance::pathsReceived, this, &Application::receivePaths);
}

void Application::receivePaths(const QStringList &paths)
{
    qDebug() << "another start handed over" << paths.size() << "paths";
    pendingPaths += paths;
    raisePending = true;
    if (windowReady)
        deliveryTimer->start(0);
}

void Application::deliverPaths()
{
    // An acquisition, a rename run or a dialog holds the window: adding rows beneath it would
    // change the list it works on.
    if (!mainWindow || activeModalWidget() || activePopupWidget()) {
        deliveryTimer->start(deliveryRetryMs);
        return;
    }
    if (raisePending) {
        raisePending = false;
        if (mainWindow->isMinimized() || !mainWindow->isVisible())
            mainWindow->onRestoreWindow();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    const QStringList paths = std::exchange(pendingPaths, {});
    if (!paths.isEmpty())
        mainWindow->acquirePaths(paths);
}

void Application::startLog()
{
    AppLog::instance()->setSaveToFile(ConfigStore::instance()->getBool(LogSave, false));
    previousHandler = qInstallMessageHandler(messageHandler);
    handlerInstalled = true;

    qDebug() << applicationName() << "started";
    qDebug() << "App version" << applicationVersion();
    qDebug() << "OS version" << Platform::osVersionText();
    qDebug() << "running in" << (QSysInfo::WordSize == 64 ? "64-bit" : "32-bit") << "mode";
}

// "plastique" is gone from Qt 6 unless a plug-in brings it back; Fusion is its successor.
void Application::setWidgetStyle()
{
    const QString plastique = QStringLiteral("plastique");
    const bool hasPlastique = QStyleFactory::keys().contains(plastique, Qt::CaseInsensitive);
    const QString style = hasPlastique ? plastique : QStringLiteral("Fusion");
    setStyle(style);
    qDebug() << "widget style set:" << style;
}

void Application::createMainWindow()
{
    Qt::WindowFlags flags = Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;
    if (ConfigStore::instance()->getBool(WindowStayOnTop, false))
        flags |= Qt::WindowStaysOnTopHint;
    mainWindow = new MainWindow(flags);
    mainWindow->setWindowTitle(applicationName());
}

void Application::runFirstStart()
{
    // A locale without a catalogue of its own (de_AT) starts in its language's (de_DE).
    ConfigStore::instance()->set(
        MiscLanguage, LanguageManager::instance()->closestLanguage(QLocale::system().name()));
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() == 1)
        mainWindow->move(screens.front()->geometry().center() - mainWindow->rect().center());
    DialogStart dialog(mainWindow, Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    dialog.exec();
}

void Application::finishStart()
{
    mainWindow->setupWindow();
    mainWindow->restoreRuleChain();
    mainWindow->restoreSettings();
    mainWindow->setWindowOpacity(0.0);
    mainWindow->show();

    if (!ConfigStore::instance()->getBool(MiscDisableSplashScreen, false))
        showSplash(splashText(), QPixmap(QStringLiteral(":/img/custom/splash.png")));
    qDebug() << "initialization complete";

    if (!ConfigStore::instance()->getBool(MiscMinimizeOnStart, false)) {
        mainWindow->activateWindow();
        mainWindow->raise();
    } else {
        mainWindow->minimizeWindow();
    }
    mainWindow->setWindowOpacity(ConfigStore::instance()->get(WindowOpacity, 1).toFloat());
    // A broken settings file was replaced by the defaults: said once the window is up.
    SettingsNotice::showPending(mainWindow);
}
