/*
 * Runs a real MainWindow through simulated program starts and closings, then compares the window
 * and the stored settings with what is expected. A typical test puts values into the shared
 * ConfigStore, calls start(), works the window, closes it and calls restart(), so that its last
 * checks read the settings file and not leftover memory. Closing has to come before restart(),
 * because the window hands over its state while it closes. Menus and notices block inside their
 * own event loops, so polling timers set up beforehand answer them. init() and cleanup() give the
 * tests separate folders and stores.
 */
#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/dialognotice.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// CustomizeWindowHint switches off the default title bar hints, so the three buttons have to be
// named one by one. start() adds the stay-on-top flag to this set when the store asks for it.
const Qt::WindowFlags normalFlags = Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
    | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint;

ConfigStore *store()
{
    return ConfigStore::instance();
}

// A missing key gives a null string, which QCOMPARE treats as equal to an empty one. Booleans are
// compared as the texts "true" and "false".
QString stored(ConfigKey key)
{
    const QVariant value = store()->get(key);
    return value.isValid() ? value.toString() : QString();
}

// Does the same as stored() for the settings that are addressed by a text name instead of a
// ConfigKey.
QString storedByName(const QString &name)
{
    const QVariant value = store()->getValue(name);
    return value.isValid() ? value.toString() : QString();
}

// The window keeps its opacity in 256 steps.
bool nearly(double a, double b)
{
    // One step of 1/256 is about 0.0039, so the tolerance covers the rounding, yet 0.75 and 0.76
    // remain distinguishable.
    return qAbs(a - b) < 0.005;
}

// The result is null when the window has no dock of that object name, so callers that dereference
// it directly rely on the dock being there.
QDockWidget *dock(MainWindow *window, const char *name)
{
    return window->findChild<QDockWidget *>(QLatin1String(name));
}

// Calls `handle` with the next popup menu or modal widget of type T that opens; the polling
// timer keeps running inside the menu's or the box's own event loop.
template<typename T> void onNextPopup(QObject *context, std::function<void(T *)> handle)
{
    // As a child of the context, the timer goes away with it. With the test object as context,
    // cleanup() removes a watcher that is still waiting.
    auto *timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, handle] {
        QWidget *candidate = QApplication::activePopupWidget();
        // An open popup takes precedence; the modal widget is considered when there is none.
        if (!candidate)
            candidate = QApplication::activeModalWidget();
        auto *widget = qobject_cast<T *>(candidate);
        // A widget of another type, or one not yet visible, leaves the timer running for the next
        // tick.
        if (!widget || !widget->isVisible())
            return;
        // The timer stops before the handler runs, since the handler may process events and a
        // further tick would call it again. Deletion is deferred because this code runs inside the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        handle(widget);
    });
    timer->start();
}

// Opens the window's context menu from the status bar (which has none of its own) and hands
// the menu to `choose`, which picks an entry or dismisses it.
void runContextMenu(QObject *context, MainWindow *window, std::function<void(QMenu *)> choose)
{
    // The handler runs while sendEvent() is still blocked in the menu's loop, so this flag is
    // settled by the time it is checked.
    bool ran = false;
    onNextPopup<QMenu>(context, [&](QMenu *menu) {
        ran = true;
        choose(menu);
        // A menu left open by the callback would keep its loop running, and sendEvent() would not
        // return.
        if (menu->isVisible())
            menu->close();
    });
    QStatusBar *bar = window->statusBar();
    const QPoint local(10, bar->height() / 2);
    // An ignored context menu event travels from the status bar up to its parent, which is how it
    // reaches the window.
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, bar->mapToGlobal(local));
    QApplication::sendEvent(bar, &event);
    // A failed QVERIFY in a helper records the failure but leaves just the helper; the calling
    // test carries on.
    QVERIFY(ran);
}

// Matching the end of the text lets " 50%" find "Opacity 50%". The first match wins, and null
// means that no entry fits.
QAction *entry(QMenu *menu, const QString &suffix)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (!action->isSeparator() && action->text().endsWith(suffix))
            return action;
    }
    return nullptr;
}

void choose(QMenu *menu, const QString &suffix)
{
    QAction *action = entry(menu, suffix);
    QVERIFY(action);
    // Return triggers the highlighted entry, so the choice goes through the menu's own key
    // handling and closes the menu too.
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

// The texts come in menu order, and the tests compare them in that order.
QStringList checkedEntries(QMenu *menu)
{
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isChecked())
            texts << action->text();
    }
    return texts;
}

QString geometryHexAt(const QPoint &position)
{
    QMainWindow probe;
    probe.resize(400, 300);
    probe.show();
    // The move comes after exposure, so that initial placement by the window system does not
    // override it.
    if (!QTest::qWaitForWindowExposed(&probe))
        qWarning("probe not exposed");
    probe.move(position);
    return QString::fromLatin1(probe.saveGeometry().toHex());
}

} // namespace

class TestWindowState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartThenSecondStart();
    void layoutRestoreOffRestoresAndWritesNothing();
    void storedOpacityIsNormalised_data();
    void storedOpacityIsNormalised();
    void contextMenuSetsOpacityAndStayOnTop();
    void dismissedContextMenuChangesNothing();
    void positionOffTheDesktop_data();
    void positionOffTheDesktop();
    void minimiseWithoutTrayGoesToTaskBar();
    void trayHintShownOnceAcrossStarts();
    void supportNoticeOnClosing_data();
    void supportNoticeOnClosing();
    void quitClosesOnceAndEnds_data();
    void quitClosesOnceAndEnds();

private:
    // The start-up sequence from the window's point of view: set-up, restore, show at opacity
    // 0, activate or minimise, stored opacity.
    std::unique_ptr<MainWindow> start();
    // Reads the settings file into a new store, as the next program start does.
    void restart();

    // Replaced by init() for each test or data row; resetting it deletes the folder with the
    // settings file inside.
    std::unique_ptr<QTemporaryDir> dataDir;
    // Kept so that restart() can point the new store at the file the previous one used.
    QString settingsFile;
};

void TestWindowState::initTestCase()
{
    // Test mode redirects the standard locations, which keeps the user's real settings and data
    // out of the tests.
    QStandardPaths::setTestModeEnabled(true);
}

void TestWindowState::init()
{
    dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(dataDir->isValid());
    QVERIFY(QDir::setCurrent(dataDir->path()));
    settingsFile = dataDir->path() + QStringLiteral("/config/global.xml");
    // The old instance has to go first, or values from an earlier test would still be in the
    // store. The file does not exist yet when load() runs.
    ConfigStore::destroyInstance();
    store()->setFilePath(settingsFile);
    store()->load();
    // No automatic version check during a test; no support notice unless a test asks for it.
    store()->set(VersionCheckAuto, false);
    store()->setValue(ConfigKeys::supportUsHint(), false);
}

void TestWindowState::cleanup()
{
    // Watchers that found nothing must not act on the next test's menus and boxes.
    qDeleteAll(findChildren<QTimer *>());
    ConfigStore::destroyInstance();
    // The process leaves the folder before it is deleted, because some platforms refuse to remove
    // a current directory.
    QDir::setCurrent(QDir::tempPath());
    dataDir.reset();
}

std::unique_ptr<MainWindow> TestWindowState::start()
{
    // The flags are settled before construction because the constructor takes them. An unset
    // stay-on-top key counts as false.
    Qt::WindowFlags flags = normalFlags;
    if (store()->get(WindowStayOnTop, false).toBool())
        flags |= Qt::WindowStaysOnTopHint;
    auto window = std::make_unique<MainWindow>(flags);
    window->setUpdateUrl(QStringLiteral("http://127.0.0.1:1/"));
    window->setupWindow();
    // Restoring precedes show(), so the window first appears with its restored place and layout.
    window->restoreSettings();
    window->setWindowOpacity(0.0);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    if (store()->get(MiscMinimizeOnStart, false).toBool()) {
        window->minimizeWindow();
    } else {
        window->activateWindow();
        window->raise();
    }
    // The opacity is read this late because the window corrects the stored value during its
    // set-up. A stored "half" would convert to 0 here and leave the window invisible, had it not
    // become 1 by now.
    window->setWindowOpacity(store()->get(WindowOpacity, 1).toFloat());
    return window;
}

void TestWindowState::restart()
{
    ConfigStore::destroyInstance();
    store()->setFilePath(settingsFile);
    store()->load();
}

// Three starts in a row: the first creates the file, the second must look the same, and the third
// must show the one change made in the second.
void TestWindowState::firstStartThenSecondStart()
{
    QVERIFY(!QFile::exists(settingsFile));
    auto first = start();
    QVERIFY(!dock(first.get(), "dockWidgetLog")->isVisible());
    // This dock may be absent, so it is checked just when the window has one.
    if (QDockWidget *explorer = dock(first.get(), "dockWidgetExplorer"))
        QVERIFY(explorer->isVisible());
    first->resize(900, 540);
    first->move(110, 70);
    const QRect geometry = first->geometry();
    first->close();

    restart();
    QCOMPARE(stored(MiscIsFirstStart), QStringLiteral("false"));
    // The settings dialog's defaults turn both restores on at the first closing.
    QCOMPARE(stored(WindowLayoutRestore), QStringLiteral("true"));
    QCOMPARE(stored(WindowGeometryRestore), QStringLiteral("true"));
    // The pattern demands whole bytes in lower case, as QByteArray::toHex() writes them: "01ff"
    // passes, while "01f" and "01FF" do not.
    const QRegularExpression lowerHex(QStringLiteral("^([0-9a-f]{2})+$"));
    QVERIFY(lowerHex.match(stored(WindowLayoutData)).hasMatch());
    QVERIFY(lowerHex.match(stored(WindowGeometryData)).hasMatch());

    auto second = start();
    QVERIFY(!dock(second.get(), "dockWidgetLog")->isVisible());
    QCOMPARE(second->geometry(), geometry);
    // Opening the log dock now is remembered for the third start.
    dock(second.get(), "dockWidgetLog")->show();
    second->close();
    restart();
    auto third = start();
    QVERIFY(dock(third.get(), "dockWidgetLog")->isVisible());
}

// Stores a layout with the log dock closed and a distinct position, then switches both restores
// off. The window must ignore the two values at start and leave them untouched at closing.
void TestWindowState::layoutRestoreOffRestoresAndWritesNothing()
{
    QString layout;
    {
        MainWindow probe;
        probe.setupWindow();
        dock(&probe, "dockWidgetLog")->close();
        layout = QString::fromLatin1(probe.saveState(0).toHex());
    }
    const QString geometry = geometryHexAt(QPoint(230, 170));
    // Without this the run would count as a first start, which hides the log dock and would defeat
    // the visibility check below.
    store()->set(MiscIsFirstStart, false);
    store()->set(WindowLayoutRestore, false);
    store()->set(WindowGeometryRestore, false);
    store()->set(WindowLayoutData, layout);
    store()->set(WindowGeometryData, geometry);

    auto window = start();
    QVERIFY(dock(window.get(), "dockWidgetLog")->isVisible());
    QVERIFY(window->pos() != QPoint(230, 170));
    // These two changes give the closing something new to save, so unchanged texts afterwards show
    // that it wrote neither.
    dock(window.get(), "dockWidgetLog")->close();
    window->move(90, 60);
    window->close();

    restart();
    QCOMPARE(stored(WindowLayoutData), layout);
    QCOMPARE(stored(WindowGeometryData), geometry);
    QCOMPARE(stored(WindowLayoutRestore), QStringLiteral("false"));
}

void TestWindowState::storedOpacityIsNormalised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("checked");

    // Values outside the range become fully opaque instead of moving to the nearest limit: 0.1
    // turns into 1, not 0.25.
    QTest::newRow("too small") << QStringLiteral("0.1") << 1.0 << QStringLiteral(" 100%");
    QTest::newRow("too large") << QStringLiteral("2") << 1.0 << QStringLiteral(" 100%");
    QTest::newRow("not a number") << QStringLiteral("half") << 1.0 << QStringLiteral(" 100%");
    // The value is rounded to two decimals, but 0.76 has no entry of its own, so the 75% entry
    // carries the mark.
    QTest::newRow("three decimals") << QStringLiteral("0.756") << 0.76 << QStringLiteral(" 75%");
    QTest::newRow("lowest") << QStringLiteral("0.25") << 0.25 << QStringLiteral(" 25%");
    QTest::newRow("between steps") << QStringLiteral("0.6") << 0.6 << QStringLiteral(" 50%");
}

void TestWindowState::storedOpacityIsNormalised()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(QString, checked);
    // Stored as text, the form in which a hand-edited file would supply it.
    store()->set(WindowOpacity, text);
    auto window = start();
    QCOMPARE(store()->get(WindowOpacity).toString().toDouble(), expected);
    QVERIFY(nearly(window->windowOpacity(), expected));

    QStringList marks;
    runContextMenu(this, window.get(), [&](QMenu *menu) {
        // The marks are gathered here and compared after the menu has closed, since a failing
        // check inside the callback would leave just the callback.
        marks = checkedEntries(menu);
        menu->close();
    });
    // Comparing the whole list also proves that "Stay on Top" is unticked.
    QCOMPARE(marks, QStringList{ QStringLiteral("Opacity") + checked });
}

void TestWindowState::contextMenuSetsOpacityAndStayOnTop()
{
    auto window = start();
    runContextMenu(this, window.get(), [](QMenu *menu) { choose(menu, QStringLiteral(" 50%")); });
    QVERIFY(nearly(window->windowOpacity(), 0.5));
    runContextMenu(
        this, window.get(), [](QMenu *menu) { choose(menu, QStringLiteral("Stay on Top")); });
    QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window when its flags change, so this fails unless the window is shown again
    // afterwards.
    QVERIFY(window->isVisible());
    window->close();

    restart();
    QCOMPARE(stored(WindowOpacity), QStringLiteral("0.5"));
    QCOMPARE(stored(WindowStayOnTop), QStringLiteral("true"));
    window = start();
    QVERIFY(nearly(window->windowOpacity(), 0.5));
    QStringList marks;
    runContextMenu(this, window.get(), [&](QMenu *menu) {
        marks = checkedEntries(menu);
        // Choosing the ticked entry a second time takes the flag away again.
        choose(menu, QStringLiteral("Stay on Top"));
    });
    // The extra parentheses keep the comma in the list from being read as a separator of macro
    // arguments.
    QCOMPARE(marks, (QStringList{ QStringLiteral("Opacity 50%"), QStringLiteral("Stay on Top") }));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window->close();
    restart();
    QCOMPARE(stored(WindowStayOnTop), QStringLiteral("false"));
}

void TestWindowState::dismissedContextMenuChangesNothing()
{
    store()->set(WindowOpacity, 0.75);
    auto window = start();
    const Qt::WindowFlags flags = window->windowFlags();
    // Counted before the menu opens, so actions left behind as children of the window would raise
    // the later count.
    const qsizetype actions = window->findChildren<QAction *>().size();
    runContextMenu(this, window.get(), [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    QVERIFY(nearly(window->windowOpacity(), 0.75));
    QCOMPARE(window->windowFlags(), flags);
    // The menu's actions do not pile up on the window.
    QCOMPARE(window->findChildren<QAction *>().size(), actions);
}

void TestWindowState::positionOffTheDesktop_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("expected");

    // The limits follow the actual desktop. With a width of 800, right is 736: a window at 736
    // stays, while one at 737 is moved to (64, 64).
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    const int right = desktop.width() - 64;
    const int bottom = desktop.height() - 64;
    QTest::newRow("inside") << QPoint(120, 80) << QPoint(120, 80);
    QTest::newRow("right edge, still in") << QPoint(right, 80) << QPoint(right, 80);
    QTest::newRow("bottom edge, still in") << QPoint(120, bottom) << QPoint(120, bottom);
    QTest::newRow("within 64 of the right") << QPoint(right + 1, 80) << QPoint(64, 64);
    QTest::newRow("within 64 of the bottom") << QPoint(120, bottom + 1) << QPoint(64, 64);
    // This row presumes a desktop less than 3064 wide; on a wider one, 3000 would count as inside.
    QTest::newRow("far right") << QPoint(3000, 80) << QPoint(64, 64);
    QTest::newRow("left of it") << QPoint(-300, 80) << QPoint(64, 64);
    QTest::newRow("above it") << QPoint(120, -40) << QPoint(64, 64);
}

void TestWindowState::positionOffTheDesktop()
{
    QFETCH(QPoint, position);
    QFETCH(QPoint, expected);
    store()->set(MiscIsFirstStart, false);
    store()->set(WindowGeometryRestore, true);
    store()->set(WindowGeometryData, geometryHexAt(position));
    auto window = start();
    QCOMPARE(window->pos(), expected);
}

// The setting asks for the tray, but no icon has been created, so the window must stay in the task
// bar. The hint stays unset, and closing turns the setting off.
void TestWindowState::minimiseWithoutTrayGoesToTaskBar()
{
    store()->set(MiscMinimizeToTrayIcon, true);
    auto window = start();
    // As the window system does it, so that the event is a spontaneous one.
    window->windowHandle()->showMinimized();
    // The new state arrives through the event loop, so the check is retried until it holds.
    QTRY_VERIFY(window->isMinimized());
    QVERIFY(window->isVisible());
    QVERIFY(!store()->getValue(ConfigKeys::showTrayiconHint()).isValid());
    window->close();
    restart();
    QCOMPARE(stored(MiscMinimizeToTrayIcon), QStringLiteral("false"));
}

void TestWindowState::trayHintShownOnceAcrossStarts()
{
    // The offscreen platform has no tray; the test gives the window its icon itself.
    auto window = start();
    // The icon exists but stays hidden until the window goes to the tray. Its menu has restore
    // first and quit last, and the tests pick the entries by that position.
    QSystemTrayIcon *tray = window->createTrayIcon();
    QVERIFY(!tray->isVisible());
    QCOMPARE(tray->toolTip(), AppInfo::applicationName());
    QCOMPARE(tray->contextMenu()->actions().size(), 2);
    store()->set(MiscMinimizeToTrayIcon, true);

    window->windowHandle()->showMinimized();
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(tray->isVisible());
    QCOMPARE(storedByName(ConfigKeys::showTrayiconHint()), QStringLiteral("false"));

    // A click on the icon hides it and brings the window back.
    window->onTrayIconActivated(QSystemTrayIcon::DoubleClick);
    QVERIFY(tray->isVisible());
    window->onTrayIconActivated(QSystemTrayIcon::Trigger);
    QVERIFY(!tray->isVisible());
    QTRY_VERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());

    // From the maximised state, and back through "&Restore", which leaves the icon shown.
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    window->windowHandle()->showMinimized();
    QTRY_VERIFY(!window->isVisible());
    tray->contextMenu()->actions().first()->trigger();
    QVERIFY(window->isVisible());
    // The maximised state has to survive the stay in the tray, not just the visibility.
    QVERIFY(window->isMaximized());
    QVERIFY(tray->isVisible());
    window->close();

    restart();
    QCOMPARE(storedByName(ConfigKeys::showTrayiconHint()), QStringLiteral("false"));
    // The new window is built before the assignment destroys the closed one.
    window = start();
    window->createTrayIcon();
    store()->set(MiscMinimizeToTrayIcon, true);
    window->minimizeWindow();
    QVERIFY(!window->isVisible());
    QCOMPARE(storedByName(ConfigKeys::showTrayiconHint()), QStringLiteral("false"));
}

void TestWindowState::supportNoticeOnClosing_data()
{
    QTest::addColumn<bool>("tick");
    QTest::newRow("box left clear") << false;
    QTest::newRow("box ticked") << true;
}

void TestWindowState::supportNoticeOnClosing()
{
    QFETCH(bool, tick);
    // init() switched the notice off, so it is switched on again here.
    store()->setValue(ConfigKeys::supportUsHint(), true);
    const QString url = AppInfo::contributeUrl();
    const QString message = QStringLiteral("<span style='color:#333'>Please support us if you like "
                                           "this software and want to keep our service "
                                           "alive.</span><br/><a href='")
        + url + QStringLiteral("'><b>") + AppInfo::shortUrl(url)
        + QStringLiteral("</b></a><br/><span style='color:#333'>Thank you!</span>");

    // The second round starts from the file that the first one left, which shows whether the
    // choice lasts.
    for (int closing = 1; closing <= 2; ++closing) {
        auto window = start();
        int notices = 0;
        QString text;
        // A closer that outlives the closing, so that a notice that should not come is seen.
        onNextPopup<DialogNotice>(window.get(), [&](DialogNotice *notice) {
            ++notices;
            text = notice->findChild<QLabel *>(QStringLiteral("labelAdvice"))->text();
            auto *box = notice->findChild<QCheckBox *>(QStringLiteral("checkBox"));
            // The click goes to the left edge, where the indicator is, because the middle of a
            // wide box can lie outside the clickable part.
            if (tick)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QTest::mouseClick(
                notice->findChild<QPushButton *>(QStringLiteral("buttonOkay")), Qt::LeftButton);
        });
        window->close();
        QVERIFY(!window->isVisible());
        // The first closing brings a notice in both rows. The second brings one just when the box
        // was left clear: ticked gives 1 then 0, clear gives 1 then 1.
        const int expectedNotices = closing == 1 || !tick ? 1 : 0;
        QCOMPARE(notices, expectedNotices);
        if (notices)
            QCOMPARE(text, message);
        // The choice is in the file, so it was stored before the settings were saved.
        restart();
        QCOMPARE(storedByName(ConfigKeys::supportUsHint()),
            tick ? QStringLiteral("false") : QStringLiteral("true"));
    }
}

void TestWindowState::quitClosesOnceAndEnds_data()
{
    QTest::addColumn<bool>("inTray");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("tray menu, window in the tray") << true << false;
    QTest::newRow("tray menu, window shown") << false << false;
    QTest::newRow("Ctrl+Q") << false << true;
}

// Asks for the end twice in a row and expects one notice, one closing and exit code 0.
void TestWindowState::quitClosesOnceAndEnds()
{
    QFETCH(bool, inTray);
    QFETCH(bool, byKey);
    auto window = start();
    QSystemTrayIcon *tray = window->createTrayIcon();
    store()->set(MiscMinimizeToTrayIcon, true);
    store()->setValue(ConfigKeys::supportUsHint(), true);
    if (inTray) {
        window->minimizeWindow();
        QVERIFY(!window->isVisible());
    }

    // The support notice is the first closing step: count it and close it each time it comes.
    int notices = 0;
    // A repeating timer is needed here, because onNextPopup() stops after its first find and would
    // miss a second notice.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&notices] {
        if (auto *notice = qobject_cast<DialogNotice *>(QApplication::activeModalWidget())) {
            ++notices;
            notice->findChild<QPushButton *>(QStringLiteral("buttonOkay"))->click();
        }
    });
    closer.start(10);
    QTimer stuck;
    stuck.setSingleShot(true);
    // Should the program not end by itself, this leaves the event loop after five seconds with
    // code 1, so the test fails instead of hanging.
    connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stuck.start(5000);

    QAction *quit = tray->contextMenu()->actions().last();
    // The request waits until exec() is running, since quitting before that has no effect. The
    // captured locals outlive the call because exec() returns before they go out of scope.
    QTimer::singleShot(0, window.get(), [&] {
        if (byKey) {
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
            QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        } else {
            quit->trigger();
            quit->trigger();
        }
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    stuck.stop();
    closer.stop();
    QCOMPARE(notices, 1);
    QVERIFY(!window->isVisible());
    restart();
    // The first-start mark in the file shows that quitting saved the settings as an ordinary
    // closing does.
    QCOMPARE(stored(MiscIsFirstStart), QStringLiteral("false"));
}

// This macro creates the QApplication that widgets need and runs the slots.
QTEST_MAIN(TestWindowState)
#include "tst_windowstate.moc"
