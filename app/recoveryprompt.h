#pragma once

#include <QCoreApplication>

class QWidget;

// Start-up's side of the run journal: a run that a crash or a kill interrupted is settled before
// the main window takes input. The user is asked whether to take its renames back or keep them;
// either way no file stays under a temporary name, and the answer goes to the log.
class RecoveryPrompt
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryPrompt)

public:
    // Looks in the data directory's journal; asks with a modal box and carries out the answer.
    // Returns at once when no run was interrupted.
    static void settleInterruptedRuns(QWidget *parent = nullptr);
};
