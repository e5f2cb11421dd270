/*
 * Carries the main window's state from one session to the next and handles its minimising, tray
 * icon, context menu and closing. restoreSettings() reads the ConfigStore and saveSettings()
 * writes it back when closeEvent() runs, with the geometry and layout blobs kept as hex text. A
 * minimise from the window system goes through handleWindowStateChange() to minimizeWindow(),
 * which either minimises normally or hides the window behind the tray icon; a click on the icon or
 * its menu leads back through onRestoreWindow(). The tray path depends on trayIcon, which
 * createTrayIcon() sets.
 */
#include "mainwindow/mainwindow.h"

#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/dialognotice.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/settingsnotice.h"

#include "ui_dialognotice.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <optional>

namespace {

// Two decimals, rounded half up: 0.756 gives 0.76.
double roundedOpacity(double opacity)
{
    // The cast cuts off the fraction, so adding 0.5 first rounds correctly only for values that
    // are not negative.
    return static_cast<int>(opacity * 100 + 0.5) / 100.0;
}

QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A missing value becomes an empty array, which restoreState() and restoreGeometry() reject by
// returning false, so the window keeps its defaults.
QByteArray fromHexText(const QVariant &value)
{
    return QByteArray::fromHex(value.toByteArray());
}

// The frame position that a geometry blob was saved with. Restoring already pulls a window that
// lies partly off the screen back onto it, and before the first show the window reports its
// position without the frame, so neither tells where the window was stored.
std::optional<QPoint> storedPosition(const QByteArray &geometry)
{
    QDataStream stream(geometry);
    // The blob is read with the stream version that saveGeometry() writes; its fields must be
    // taken in this order to reach the frame.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 majorVersion = 0;
    quint16 minorVersion = 0;
    QRect frame;
    stream >> magic >> majorVersion >> minorVersion >> frame;
    // A blob that is too short sets the stream status, and one that starts with another number has
    // a different format; in both cases the caller falls back to pos().
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB)
        return std::nullopt;
    return frame.topLeft();
}

// A window counts as off the desktop unless at least 64 pixels remain to the right of and below
// its top left corner. On a 1920 x 1080 desktop, x = 1856 is still accepted and x = 1857 is not.
bool isOffDesktop(const QPoint &position)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The virtual size spans all screens joined into one desktop, so a window on a second screen
    // to the right is not taken for a lost one.
    const QSize desktop = screen->virtualSize();
    return position.x() < 0 || position.y() < 0 || position.x() > desktop.width() - 64
        || position.y() > desktop.height() - 64;
}

} // namespace

void MainWindow::restoreSettings()
{
    ConfigStore *store = ConfigStore::instance();
    ui->checkBoxDebug->setChecked(store->getBool(LogIncludeDebugInfo, false));
    ui->checkBoxSaveLog->setChecked(store->getBool(LogSave, false));

    bool isNumber = false;
    double opacity = store->get(WindowOpacity, 1.0).toDouble(&isNumber);
    // The negated range test also catches NaN, for which both comparisons are false. A stored 0.1
    // is out of range and becomes 1.0.
    if (!isNumber || !(opacity >= 0.25 && opacity <= 1.0))
        opacity = 1.0;
    store->set(WindowOpacity, roundedOpacity(opacity));

    if (store->getBool(WindowLayoutRestore, false))
        restoreState(fromHexText(store->get(WindowLayoutData)), 0);

    if (store->getBool(WindowGeometryRestore, false)) {
        const QByteArray geometry = fromHexText(store->get(WindowGeometryData));
        // The position is checked only after a successful restore; a rejected blob leaves the
        // window where it is.
        if (restoreGeometry(geometry)) {
            if (isOffDesktop(storedPosition(geometry).value_or(pos())))
                move(64, 64);
        }
    }

    // This comes after the layout restore, which could otherwise show the dock again.
    // saveSettings() clears the flag.
    if (store->getBool(MiscIsFirstStart, true))
        ui->dockWidgetLog->close();
}

void MainWindow::saveSettings()
{
    {
        // Builds the dialog unseen: it loads the six options, so saving writes them (and the
        // defaults of missing ones) back.
        DialogSettings dialog(this, Qt::Dialog);
        dialog.saveOptions();
    }
    ConfigStore *store = ConfigStore::instance();
    store->set(LogIncludeDebugInfo, ui->checkBoxDebug->isChecked());
    store->set(LogSave, ui->checkBoxSaveLog->isChecked());
    store->set(WindowStayOnTop, windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    store->set(WindowOpacity, roundedOpacity(windowOpacity()));
    // With the option off, the blob already stored is left as it is rather than overwritten.
    if (store->getBool(WindowGeometryRestore, false))
        store->set(WindowGeometryData, hexText(saveGeometry()));
    if (store->getBool(WindowLayoutRestore, false))
        store->set(WindowLayoutData, hexText(saveState(0)));
    store->set(MiscIsFirstStart, false);
    store->save();
}

void MainWindow::minimizeWindow()
{
    // Without a tray icon the window must not be hidden, since nothing would be left to bring it
    // back.
    if (!ConfigStore::instance()->getBool(MiscMinimizeToTrayIcon, false) || !trayIcon) {
        showMinimized();
        return;
    }
    // Hiding takes the window off the screen and the task bar; it keeps its frame for later.
    hide();
    trayIcon->show();
    ConfigStore *store = ConfigStore::instance();
    // The hint appears once: the flag defaults to true and is cleared as soon as the message has
    // been shown.
    if (store->getValue(ConfigKeys::showTrayiconHint(), true).toBool()) {
        trayIcon->showMessage(AppInfo::applicationName(),
            tr("Application has been minimized.") + QLatin1Char('\n')
                + tr("Click the tray icon to show."),
            QSystemTrayIcon::Information, 60000);
        store->setValue(ConfigKeys::showTrayiconHint(), false);
    }
}

QSystemTrayIcon *MainWindow::createTrayIcon()
{
    auto *icon = new QSystemTrayIcon(QIcon(QStringLiteral(":/img/custom/tray_icon.png")), this);
    icon->setToolTip(AppInfo::applicationName());

    // setContextMenu() does not take ownership, so the menu gets the window as its parent.
    auto *menu = new QMenu(this);
    menu->setWindowFlags(menu->windowFlags() | Qt::WindowStaysOnTopHint);
    QAction *restore = menu->addAction(QIcon(QStringLiteral(":/img/refresh.png")),
        QCoreApplication::translate("TrayIcon", "&Restore"));
    connect(restore, &QAction::triggered, this, &MainWindow::onRestoreWindow);
    QAction *quit = menu->addAction(QIcon(QStringLiteral(":/img/cancel.png")),
        QCoreApplication::translate("TrayIcon", "&Quit"));
    connect(quit, &QAction::triggered, this, &MainWindow::quitApplication);
    icon->setContextMenu(menu);

    connect(icon, &QSystemTrayIcon::activated, this, &MainWindow::onTrayIconActivated);
    icon->hide();
    trayIcon = icon;
    return icon;
}

void MainWindow::onTrayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click restores the window; the context click is left to the icon's menu.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (trayIcon)
        trayIcon->hide();
    // Let the tray finish its own handling of the click before the window comes back.
    QTimer::singleShot(0, this, &MainWindow::onRestoreWindow);
}

void MainWindow::onRestoreWindow()
{
    hide();
    // The maximised state survives hiding, so it can still be read here and the window returns at
    // the size it had.
    if (isMaximized())
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QString opacityText = tr("Opacity");
    const QString texts[] = {
        opacityText + QStringLiteral(" 25%"),
        opacityText + QStringLiteral(" 50%"),
        opacityText + QStringLiteral(" 75%"),
        opacityText + QStringLiteral(" 100%"),
        tr("Stay on Top"),
    };
    QList<QAction *> actions;
    for (int i = 0; i < 5; ++i) {
        auto *action = new QAction(texts[i], this);
        action->setCheckable(true);
        // The index identifies the choice later: 0 to 3 are the opacity steps, 4 is the
        // stay-on-top entry.
        action->setData(i);
        actions.append(action);
    }
    menu.addActions(actions.mid(0, 4));
    menu.addSeparator();
    menu.addAction(actions[4]);

    const int percent = static_cast<int>(windowOpacity() * 100 + 0.5);
    // Turns the percentage into an index, rounding down: 75 gives 75 * 4 / 100 - 1 = 2, the 75%
    // entry, and 60 gives 1.4, so 50% is ticked.
    int step = static_cast<int>(percent * 4 / 100.0 - 1);
    if (step < 0 || step > 3)
        step = 3;
    actions[step]->setChecked(true);
    actions[4]->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // exec() returns null when the menu is dismissed, and then nothing changes.
    if (const QAction *chosen = menu.exec(event->globalPos())) {
        const int n = chosen->data().toInt() + 1;
        if (n > 4) {
            // The XOR toggles the one flag. Changing window flags hides the window, so it has to
            // be shown again.
            setWindowFlags(windowFlags() ^ Qt::WindowStaysOnTopHint);
            show();
        } else {
            // n runs from 1 to 4 here, so the third entry sets 3 * 0.25 = 0.75.
            setWindowOpacity(n * 0.25);
        }
    }
    // The actions belong to the window, not to the menu, and would pile up with each right click.
    // They must outlive the use of the chosen one above.
    qDeleteAll(actions);
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    qDebug() << "close event call";
    // Comes before saveSettings(), so a hint switched off in the notice is already set when the
    // store is saved.
    showSupportNotice();
    saveSettings();
    SettingsNotice::showPending(this);
    event->accept();
}

void MainWindow::addShortcutActions()
{
    auto *quit = new QAction(this);
    quit->setObjectName(QStringLiteral("actionQuit"));
    // Spelt out: the standard Quit key is empty on some platforms and desktops.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    connect(quit, &QAction::triggered, this, &MainWindow::quitApplication);
    // Adding the action to the window makes its shortcut work without any menu showing it.
    addAction(quit);

    auto *info = new QAction(this);
    info->setObjectName(QStringLiteral("actionInfo"));
    info->setShortcut(QKeySequence(Qt::Key_F1));
    info->setShortcutContext(Qt::WindowShortcut);
    connect(
        info, &QAction::triggered, this, [this] { openGlobalSettings(DialogSettings::InfoPage); });
    addAction(info);
}

void MainWindow::quitApplication()
{
    // A window hidden in the tray is not the last window to close, so closing it alone leaves the
    // process running; a second Quit before the loop ends must not save again.
    if (quitRequested)
        return;
    quitRequested = true;
    // close() runs closeEvent() before it returns, so the settings are saved before the event loop
    // is told to end.
    close();
    QCoreApplication::quit();
}

void MainWindow::openGlobalSettings(int page)
{
    DialogSettings dialog(this, Qt::Dialog);
    // A negative page leaves the dialog on the page it opens with.
    if (page >= 0)
        dialog.showPage(page);
    if (dialog.exec() == QDialog::Accepted)
        dialog.saveOptions();
}

void MainWindow::openWebsite()
{
    QDesktopServices::openUrl(QUrl(AppInfo::websiteUrl()));
}

bool MainWindow::handleWindowStateChange(QEvent *event)
{
    // Only a minimise from the window system; the program's own showMinimized() is not
    // spontaneous, so minimizeWindow() cannot start itself again.
    if (event->type() != QEvent::WindowStateChange || !event->spontaneous() || !isMinimized())
        return false;
    minimizeWindow();
    event->accept();
    return true;
}

void MainWindow::showSupportNotice()
{
    ConfigStore *store = ConfigStore::instance();
    if (!store->getValue(ConfigKeys::supportUsHint(), true).toBool())
        return;
    DialogNotice notice(this, QPixmap(QStringLiteral(":/img/contribute.png")));
    const QString url = AppInfo::contributeUrl();
    // The label text is HTML, so the address is escaped both in the link target and in its visible
    // short form.
    notice.ui->labelAdvice->setText(QStringLiteral("<span style='color:#333'>")
        + tr("Please support us if you like this software and want to keep our service alive.")
        + QStringLiteral("</span><br/><a href='") + url.toHtmlEscaped() + QStringLiteral("'><b>")
        + AppInfo::shortUrl(url).toHtmlEscaped()
        + QStringLiteral("</b></a><br/><span style='color:#333'>") + tr("Thank you!")
        + QStringLiteral("</span>"));
    notice.exec();
    // The box is read however the notice was closed.
    if (notice.ui->checkBox->isChecked())
        store->setValue(ConfigKeys::supportUsHint(), false);
}
