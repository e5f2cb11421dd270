/*
 * Tallies a run's files into done ones and failures with their reasons, and logs the failures when
 * asked to. The plan is added first: it settles the unchanged and conflicting files and counts
 * those to rename. Each outcome then raises the count reached and adds to one of the two results.
 * With one file unchanged, one in conflict and three to rename, one good and one bad outcome give
 * done 2, two failures and notReached 1.
 */
#include "engine/runreport.h"

#include "base/applog.h"

#include <QDebug>

RunReport::RunReport(int total, bool logFailures)
    : totalFiles(total)
    , logging(logFailures)
{ }

void RunReport::addPlan(const RenamePlan &plan)
{
    const QVector<RenamePlan::Item> &items = plan.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        if (item.status == RenamePlan::Status::Unchanged)
            ++doneFiles;
        else if (item.status == RenamePlan::Status::Rename)
            ++toRename;
        else if (isConflict(item.status))
            fail(int(i), item, plan.reason(int(i)), QString());
    }
}

void RunReport::addOutcome(const RenamePlan &plan, const RenameRun::Outcome &outcome)
{
    ++reached;
    if (outcome.renamed) {
        ++doneFiles;
        return;
    }
    const RenamePlan::Item &item = plan.items().at(outcome.item);
    fail(outcome.item, item, outcome.reason, outcome.leftAt);
    // Neither name could be had: the log says where the file is now.
    if (logging && !outcome.leftAt.isEmpty())
        AppLog::instance()->write(
            tr("The file '%1' is now named '%2'").arg(item.oldName, outcome.leftAt));
}

QStringList RunReport::failureLines() const
{
    QStringList lines;
    lines.reserve(failed.size());
    for (const Failure &failure : failed)
        lines.append(failureLine(failure.oldName, failure.newName, failure.reason));
    return lines;
}

QString RunReport::failureLine(
    const QString &oldName, const QString &newName, const QString &reason)
{
    // This arg() fills all three places in one pass, so a file name that itself holds %2 is left
    // as it is.
    return tr("%1 \u2192 %2: %3").arg(oldName, newName, reason);
}

bool RunReport::isConflict(RenamePlan::Status status)
{
    // Written as an exclusion, so a status added to the enum counts as a failure until it is named
    // here.
    return status != RenamePlan::Status::Rename && status != RenamePlan::Status::Unchanged;
}

void RunReport::fail(
    int item, const RenamePlan::Item &planned, const QString &reason, const QString &leftAt)
{
    // Kept whether or not logging is on, so failures() does not depend on the log.
    failed.append({ item, planned.oldName, planned.newName, reason, leftAt });
    if (!logging)
        return;
    AppLog::instance()->write(
        tr("Could not rename file") + QStringLiteral(" '%1'").arg(planned.oldName));
    qDebug() << "rename of" << planned.oldName << "to" << planned.newName << "failed:" << reason;
}
