#include "mainwindow/mainwindow.h"

#include "base/applog.h"
#include "dialogs/reportbox.h"
#include "engine/filerenamer.h"
#include "engine/journalstore.h"
#include "engine/undorun.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QHash>
#include <QToolButton>

#include <algorithm>

void MainWindow::setupUndo()
{
    // A focused text field takes Ctrl+Z first (its shortcut override): it keeps undoing typing.
    connect(ui->actionUndoLastRun, &QAction::triggered, this, &MainWindow::undoLastRun);
    // Also the window's own: Ctrl+Z works while the toolbar's button is out of sight.
    addAction(ui->actionUndoLastRun);
    if (QWidget *button = ui->toolBar->widgetForAction(ui->actionUndoLastRun)) {
        button->setObjectName(QStringLiteral("toolButtonUndoLastRun"));
        button->setAccessibleName(tr("Undo Last Run"));
    }
    updateUndoAction();
}

void MainWindow::updateUndoAction()
{
    const JournalStore::Summary last = JournalStore().lastUndoable();
    QAction *action = ui->actionUndoLastRun;
    action->setEnabled(!last.name.isEmpty());
    if (last.name.isEmpty()) {
        action->setToolTip(tr("Nothing to undo"));
        return;
    }
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(last.startedMs);
    // Hours and minutes, as the locale writes them; the date too for a run of another day.
    QString format = locale().timeFormat(QLocale::ShortFormat);
    format.remove(QLatin1String(":ss"));
    if (started.date() != QDate::currentDate())
        format = locale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + format;
    const QString when = locale().toString(started, format);
    action->setToolTip(last.renamedFiles == 1
            ? tr("Undo the renaming of 1 file at %1").arg(when)
            : tr("Undo the renaming of %1 files at %2").arg(last.renamedFiles).arg(when));
}

void MainWindow::undoLastRun()
{
    if (!ui->actionUndoLastRun->isEnabled())
        return;
    UndoRun undo;
    QString error;
    if (!undo.prepare(&error)) {
        updateUndoAction();
        showRunError(error);
        return;
    }
    const RenamePlan &plan = undo.plan();
    ListWidgetFiles *list = ui->listWidgetFiles;
    // The rows that show a file of the run, by their path: they get the old path back.
    QHash<QString, int> rowOf;
    leavePreviewForRun();

    int renamedBack = 0;
    int reached = 0;
    QStringList failures;
    connect(&undo, &UndoRun::outcomesReady, this, [&](const QVector<RenameRun::Outcome> &batch) {
        for (const RenameRun::Outcome &outcome : batch) {
            const RenamePlan::Item &item = plan.items().at(outcome.item);
            ++reached;
            if (!outcome.renamed) {
                failures.append(failureLine(item.oldName, item.newName, outcome.reason));
                continue;
            }
            ++renamedBack;
            const int row = rowOf.value(FileRenamer::joinPath(item.folder, item.oldName), -1);
            if (row >= 0)
                list->item(row)->setData(
                    Qt::UserRole, FileRenamer::joinPath(item.folder, item.newName));
        }
    });

    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setTotal(int(plan.steps().size()));
    QString startError;
    bool cancelled = false;
    connect(&undo, &UndoRun::finished, &dialog, [&](bool wasCancelled, const QString &runError) {
        cancelled = wasCancelled;
        startError = runError;
        dialog.workerEnded();
    });
    undo.start();
    // While the worker writes its journal; its outcomes wait for the dialog's event loop.
    rowOf.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        rowOf.insert(list->storedPath(row), row);
    dialog.runWorker([&undo] { return undo.stepsTaken(); }, [&undo] { undo.cancel(); });
    on_buttonPreview_clicked();
    updateUndoAction();

    if (!startError.isEmpty()) {
        showRunError(startError);
        return;
    }
    const auto toReach = std::count_if(plan.items().cbegin(), plan.items().cend(),
        [](const RenamePlan::Item &item) { return item.status == RenamePlan::Status::Rename; });
    const int notReached = int(toReach) - reached;
    showRenameReport(undo.reverted().renamedFiles, tr("Renamed back"), renamedBack, failures,
        cancelled && notReached > 0 ? ReportBox::cancelledUndoNote(notReached) : QString());
}
