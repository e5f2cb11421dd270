/*
 * One tick of the window's timer does two jobs here: it counts towards the next automatic update
 * check and moves the pending log lines into the log table. The rest serves the docks. The
 * explorer dock is built around a file system model that fills in later, so its view is placed on
 * the home folder twice. The log table can be emptied, and the log's folder opened on the desktop.
 */
#include "mainwindow/mainwindow.h"

#include "base/appinfo.h"
#include "base/applog.h"
#include "config/configstore.h"
#include "platform/desktop.h"
#include "ui_mainwindow.h"

#include "buildconfig.h"
#if PARLEVO_VERSION_CHECK
#include "update/versioncheck.h"
#endif

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int defaultTickInterval = 250;
constexpr int firstCheckDelaySeconds = 8;
constexpr int maxLogRows = 99;

// With ItemIsEnabled alone, a cell can be neither selected nor edited.
QTableWidgetItem *logItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

void MainWindow::onTimeout()
{
    // Call this once per tick: it measures time by counting its own calls.
    advanceVersionCheck();
    takeLogLines();
}

void MainWindow::buildExplorerDock()
{
    dockWidgetExplorer = new QDockWidget(this);
    dockWidgetExplorer->setObjectName(QStringLiteral("dockWidgetExplorer"));
    dockWidgetExplorer->setMinimumWidth(180);
    // Without the floatable feature the dock can change sides but cannot become a window of its
    // own.
    dockWidgetExplorer->setFeatures(
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dockWidgetExplorer->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *contents = new QWidget(dockWidgetExplorer);
    auto *layout = new QVBoxLayout(contents);
    treeViewExplorer = new QTreeView(contents);
    treeViewExplorer->setObjectName(QStringLiteral("treeViewExplorer"));
    layout->addWidget(treeViewExplorer);
    dockWidgetExplorer->setWidget(contents);

    // An empty root path makes the top level list the drives ("/" on Unix).
    auto *explorerModel = new QFileSystemModel(this);
    explorerModel->setRootPath(QString());
    treeViewExplorer->setModel(explorerModel);
    // Only column 0, the name, stays visible.
    for (int column = 1; column < explorerModel->columnCount(); ++column)
        treeViewExplorer->hideColumn(column);
    treeViewExplorer->sortByColumn(0, Qt::AscendingOrder);
    treeViewExplorer->setDragEnabled(true);
    treeViewExplorer->setAcceptDrops(false);
    treeViewExplorer->setDragDropMode(QAbstractItemView::DragOnly);
    // A drop target that answers "move" must never make the view remove anything.
    treeViewExplorer->setDefaultDropAction(Qt::CopyAction);
    treeViewExplorer->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Opened at the user's home folder, where their files are; the top stays reachable above it.
    const QModelIndex home = explorerModel->index(QDir::homePath());
    // Starts at the parent, so the home folder itself stays closed, and ends at the invalid index
    // above the top level.
    for (QModelIndex above = home.parent(); above.isValid(); above = above.parent())
        treeViewExplorer->expand(above);
    treeViewExplorer->setCurrentIndex(home);
    treeViewExplorer->scrollTo(home, QAbstractItemView::PositionAtTop);
    // The model reads the folders on a thread of its own, so the rows above the home folder are
    // not there yet: once its folder has been read, the view goes to it again, once.
    const QString homeFolder = QFileInfo(QDir::homePath()).absolutePath();
    // The handler needs the handle that connect returns only after the handler is made; both share
    // this object, so the handler finds the handle there when it runs.
    auto showHome = std::make_shared<QMetaObject::Connection>();
    *showHome = connect(explorerModel, &QFileSystemModel::directoryLoaded, treeViewExplorer,
        [this, explorerModel, homeFolder, showHome](const QString &folder) {
            // The signal comes for each folder the model reads; only the one that holds the home
            // folder counts. Both paths are cleaned so that spelling does not make them differ.
            if (QDir::cleanPath(folder) != QDir::cleanPath(homeFolder))
                return;
            disconnect(*showHome);
            treeViewExplorer->scrollTo(
                explorerModel->index(QDir::homePath()), QAbstractItemView::PositionAtTop);
        });
}

void MainWindow::advanceVersionCheck()
{
#if PARLEVO_VERSION_CHECK
    // At 250 ms this gives 4 ticks a second and 345600 a day. The count then starts at 345600 - 8
    // * 4 = 345568, so 32 ticks, about 8 seconds, fill it and the next tick checks. qMax keeps an
    // interval above 1000 ms from giving 0 ticks a second.
    const int interval = timer && timer->interval() > 0 ? timer->interval() : defaultTickInterval;
    const int ticksPerSecond = qMax(1, 1000 / interval);
    const int ticksPerDay = ticksPerSecond * 86400;
    if (!versionCheckCounterStarted) {
        versionCheckTicks = ticksPerDay - firstCheckDelaySeconds * ticksPerSecond;
        versionCheckCounterStarted = true;
    }
    if (versionCheckTicks < ticksPerDay) {
        ++versionCheckTicks;
        return;
    }
    // The count restarts before the setting is read, so with the check switched off the setting is
    // looked at again only a day later.
    versionCheckTicks = 0;
    if (ConfigStore::instance()->getBool(VersionCheckAuto, AppInfo::versionCheckByDefault())) {
        auto *versionCheck = new VersionCheck(this, updateUrl());
        versionCheck->check(false);
    }
#endif
}

void MainWindow::takeLogLines()
{
    const QStringList lines = AppLog::instance()->takePending();
    if (lines.isEmpty())
        return;

    QTableWidget *table = ui->tableWidgetLog;
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        // The first two parts fill the two columns; a line without a bar has only one part and is
        // left out.
        if (parts.size() < 2)
            continue;
        // Each line goes in at the top, so the last one taken ends up first.
        table->insertRow(0);
        table->setItem(0, 0, logItem(parts.at(0)));
        table->setItem(0, 1, logItem(parts.at(1)));
        // One row in, at most one out: the 100th row pushes out the bottom one, which has been
        // there longest, and the table stays at 99.
        if (table->rowCount() > maxLogRows)
            table->removeRow(table->rowCount() - 1);
    }
}

void MainWindow::clearLogTable()
{
    // Removes the rows and their items but keeps the columns and headers.
    ui->tableWidgetLog->setRowCount(0);
}

void MainWindow::openLogDirectory()
{
    // canonicalPath is empty for a folder that does not exist, which makes it the test for
    // existence too.
    const QString canonicalPath = QDir(AppLog::logFolder()).canonicalPath();
    if (canonicalPath.isEmpty()) {
        qDebug("log folder could not be created");
        return;
    }
    Desktop::shellOpen(canonicalPath, QString());
}
