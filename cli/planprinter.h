#pragma once

#include "engine/renameplan.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonObject>
#include <QString>

class RunReport;

// How the commands show a plan and a report: as a table for people (a line per file with its
// status, old and new name and the reason, under a line per folder, then the summary line), or
// as JSON for scripts.
class PlanPrinter
{
    Q_DECLARE_TR_FUNCTIONS(PlanPrinter)

public:
    // What rules could not do for a file, by its row.
    using Problems = QHash<int, QString>;

    // The table, every line ending in "\n".
    static QString table(const RenamePlan &plan, const Problems &problems = {});
    // "N files: N to rename, N unchanged, N conflicts".
    static QString summary(const RenamePlan &plan);
    // The plan's files with folder, old and new name, status (a fixed word: rename, unchanged,
    // invalidName, duplicateName, targetExists, missing, folderChanged) and reason, and the
    // counts; what the plan did otherwise than asked (a number added, the name kept) as "note",
    // and a file's problems as "problem", where it has any.
    static QJsonObject planJson(const RenamePlan &plan, const Problems &problems = {});

    // "Total N", done label and count, "Failed N", each on a line, then a line per failure.
    static QString reportText(const RunReport &report, const QString &doneLabel, bool cancelled);
    // The counts, whether it was cancelled and the failures.
    static QJsonObject reportJson(
        const RunReport &report, const RenamePlan &plan, bool cancelled, const QString &journal);

    static QString statusWord(RenamePlan::Status status);
};
