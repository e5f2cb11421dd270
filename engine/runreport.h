#pragma once

#include "engine/renameplan.h"
#include "engine/renamerun.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// What a rename run or an undo did, as its report counts it: how many files were done, and for
// each file that failed its old name, new name and why. The window's report box and the
// commands' report are made from it.
class RunReport
{
    Q_DECLARE_TR_FUNCTIONS(RunReport)

public:
    struct Failure
    {
        int item = 0;
        QString oldName;
        QString newName;
        QString reason;
        QString leftAt; // where the file is now when it has neither of its names
    };

    // total: the files the report speaks of. logFailures: each failed file gets a log line.
    explicit RunReport(int total = 0, bool logFailures = false);

    // A rename run's plan before the run: its unchanged files count as done, its conflicts as
    // failed.
    void addPlan(const RenamePlan &plan);
    // One outcome of the run of plan.
    void addOutcome(const RenamePlan &plan, const RenameRun::Outcome &outcome);

    int total() const { return totalFiles; }
    int done() const { return doneFiles; }
    // Files of the plan to rename that the run did not try (it was cancelled first).
    int notReached() const { return toRename - reached; }
    const QVector<Failure> &failures() const { return failed; }
    // One failureLine() per failed file.
    QStringList failureLines() const;

    // "old → new: reason".
    static QString failureLine(
        const QString &oldName, const QString &newName, const QString &reason);
    // Whether a plan's status makes the file fail.
    static bool isConflict(RenamePlan::Status status);

private:
    void fail(
        int item, const RenamePlan::Item &planned, const QString &reason, const QString &leftAt);

    QVector<Failure> failed;
    int totalFiles = 0;
    int doneFiles = 0;
    int toRename = 0;
    int reached = 0;
    bool logging = false;
};
