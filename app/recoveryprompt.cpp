#include "app/recoveryprompt.h"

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
    box.setEscapeButton(keep);
    box.exec();
    recovery.recover(
        box.clickedButton() == undo ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);
}
