#include "mainwindow/mainwindow.h"

#include "base/applog.h"
#include "dialogs/messageboxes.h"
#include "dialogs/reportbox.h"
#include "engine/filerenamer.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "engine/runreport.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QMessageBox>

namespace {

// Rows below a folder that was moved during the run get the folder's new path.
void followMovedFolder(ListWidgetFiles *list, const QString &before, const QString &now)
{
    const QString below = before.endsWith(QLatin1Char('/')) ? before : before + QLatin1Char('/');
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const QString path = FileListItem::pathOf(item);
        if (path.startsWith(below))
            item->setData(Qt::UserRole, FileRenamer::joinPath(now, path.mid(below.size())));
    }
}

} // namespace

void MainWindow::on_buttonRename_clicked()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int total = list->count();
    if (total == 0 || !waitForFileFields())
        return;
    AppLog::instance()->write(tr("File renaming started"));
    RunJournal journal;
    // The plan the preview shows is the one the run carries out, when nothing has changed since.
    std::shared_ptr<const RenamePlan> planned = currentPreviewPlan();
    if (!planned)
        planned = planForRun();
    if (!planned)
        return; // the user cancelled while the names were worked out
    RenameRun run(*planned);
    run.setObserver(&journal);
    const RenamePlan &plan = run.plan();
    leavePreviewForRun();

    // Unlisted companion files are files of the run too.
    RunReport report(int(plan.items().size()), true);
    report.addPlan(plan);
    connect(&run, &RenameRun::outcomesReady, this, [&](const QVector<RenameRun::Outcome> &batch) {
        for (const RenameRun::Outcome &outcome : batch) {
            report.addOutcome(plan, outcome);
            const RenamePlan::Item &item = plan.items().at(outcome.item);
            // The row follows the file: to its new name, or where it was left. Companion files
            // that are not listed come after the rows and have none.
            const QString &now = outcome.renamed ? item.newName : outcome.leftAt;
            if (QListWidgetItem *row = list->item(outcome.item); row && !now.isEmpty())
                row->setData(Qt::UserRole, FileRenamer::joinPath(item.folder, now));
        }
    });
    connect(&run, &RenameRun::folderMoved, this, [list](const QString &before, const QString &now) {
        followMovedFolder(list, before, now);
    });

    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setTotal(int(plan.steps().size()));
    QString startError;
    bool cancelled = false;
    connect(&run, &RenameRun::finished, &dialog, [&](bool wasCancelled, const QString &error) {
        cancelled = wasCancelled;
        startError = error;
        dialog.workerEnded();
    });
    run.start();
    dialog.runWorker([&run] { return run.stepsTaken(); }, [&run] { run.cancel(); });
    on_buttonPreview_clicked();
    updateUndoAction();

    if (!startError.isEmpty()) {
        showRunError(startError);
        return;
    }
    showRenameReport(total, tr("Processed"), report.done(), report.failureLines(),
        cancelled && report.notReached() > 0 ? ReportBox::cancelledRunNote(report.notReached())
                                             : QString());
}

void MainWindow::leavePreviewForRun()
{
    // Unchecked without the click handler, which would plan the preview again.
    ui->buttonPreview->setChecked(false);
    keepPreviewPlan(nullptr);
    ui->listWidgetFiles->releasePathIndex();
}

QString MainWindow::failureLine(
    const QString &oldName, const QString &newName, const QString &reason)
{
    return RunReport::failureLine(oldName, newName, reason);
}

void MainWindow::showRunError(const QString &error)
{
    AppLog::instance()->write(error);
    QMessageBox box(QMessageBox::Warning, tr("Report"), error, QMessageBox::NoButton, this);
    MessageBoxes::addCloseButton(box, tr("Close"));
    box.exec();
}

void MainWindow::showRenameReport(
    int total, const QString &doneLabel, int done, const QStringList &failures, const QString &note)
{
    ReportBox box({ total, doneLabel, done, failures, note }, this);
    box.exec();
}
