/*
 * Asks what to do with an interrupted renaming, has RunRecovery carry out the answer and shows the
 * result. Both boxes are modal, so the caller waits until the report is closed.
 */
#include "app/recoveryprompt.h"

#include "dialogs/reportbox.h"
#include "engine/runrecovery.h"

#include <QMessageBox>
#include <QPushButton>

void RecoveryPrompt::settleInterruptedRuns(QWidget *parent)
{
    RunRecovery recovery;
    if (!recovery.findInterrupted())
        return;
    QMessageBox box(QMessageBox::Question, tr("Renaming interrupted"), recovery.question(),
        QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("recoveryBox"));
    QPushButton *undo = box.addButton(RunRecovery::undoText(), QMessageBox::AcceptRole);
    undo->setObjectName(QStringLiteral("buttonRecoveryUndo"));
    undo->setToolTip(tr("Takes every file of the interrupted renaming back to its old name"));
    QPushButton *keep = box.addButton(RunRecovery::keepText(), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("buttonRecoveryKeep"));
    keep->setToolTip(tr("Leaves the files renamed so far under their new names"));
    box.setDefaultButton(undo);
    // Enter takes the renames back, while Escape or closing the box keeps them, so dismissing the
    // question undoes nothing.
    box.setEscapeButton(keep);
    box.exec();
    const bool undone = box.clickedButton() == undo;
    const RunRecovery::Report report
        = recovery.recover(undone ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);

    // The same report as a run's: what was settled, what failed, and what the run never reached.
    const int notReached = report.files - report.settled - int(report.failures.size());
    // Stays empty after an undo or when every file was reached; one file has a sentence of its own
    // for the singular.
    QString note;
    if (!undone && notReached > 0) {
        note = notReached == 1
            ? tr("1 file was not reached by the interrupted renaming and keeps its old name.")
            : tr("%1 files were not reached by the interrupted renaming and keep their old names.")
                  .arg(notReached);
    }
    ReportBox result({ report.files, undone ? tr("Renamed back") : tr("Kept"), report.settled,
                         report.failures, note },
        parent);
    result.exec();
}
