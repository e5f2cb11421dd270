/*
 * Writes a rename plan and the report of a run, either as text for the terminal or as JSON
 * objects. Problems are looked up by an item's index in the plan, as are its reason and note, so
 * they must belong to the same plan. Text and JSON count alike: whatever is neither to be renamed
 * nor unchanged is a conflict. The text is translated, while the JSON keys and status words are
 * fixed.
 */
#include "cli/planprinter.h"

#include "engine/runreport.h"

#include <QDir>
#include <QJsonArray>
#include <QStringList>

namespace {

// Old names are padded to the longest, up to this: one very long name would push every other
// line's new name off the screen.
constexpr qsizetype widestOldName = 40;

// Unlike statusWord, this keeps the kinds of conflict apart and is not translated, so a program
// reading the JSON sees the same words in any language. The switch has no default, which lets a
// compiler warn when a new status has no word here.
const char *jsonStatus(RenamePlan::Status status)
{
    switch (status) {
    case RenamePlan::Status::Rename:
        return "rename";
    case RenamePlan::Status::Unchanged:
        return "unchanged";
    case RenamePlan::Status::InvalidName:
        return "invalidName";
    case RenamePlan::Status::DuplicateName:
        return "duplicateName";
    case RenamePlan::Status::TargetExists:
        return "targetExists";
    case RenamePlan::Status::Missing:
        return "missing";
    case RenamePlan::Status::FolderChanged:
        return "folderChanged";
    case RenamePlan::Status::CompanionFailed:
        return "companionFailed";
    }
    return "unknown";
}

} // namespace

// A status without a case of its own reads as a conflict, which agrees with the way summary
// counts.
QString PlanPrinter::statusWord(RenamePlan::Status status)
{
    switch (status) {
    case RenamePlan::Status::Rename:
        return tr("rename");
    case RenamePlan::Status::Unchanged:
        return tr("unchanged");
    default:
        return tr("conflict");
    }
}

// Goes over the items twice, first to measure the columns and then to write. A folder's heading is
// written when the folder differs from the previous item's, so items of one folder get a single
// heading only if they stand together in the plan.
QString PlanPrinter::table(const RenamePlan &plan, const Problems &problems)
{
    const QVector<RenamePlan::Item> &items = plan.items();
    qsizetype statusWidth = 0;
    // Missing stands in for all the conflicts, since they share one word. The words are measured
    // as translated, so the column fits the language in use.
    for (RenamePlan::Status status :
        { RenamePlan::Status::Rename, RenamePlan::Status::Unchanged, RenamePlan::Status::Missing })
        statusWidth = std::max(statusWidth, statusWord(status).size());
    qsizetype nameWidth = 0;
    // Old names of 12, 25 and 70 characters give a width of 40. leftJustified does not cut, so the
    // longest is still shown whole and only its own arrow moves to the right.
    for (const RenamePlan::Item &item : items)
        nameWidth = std::max(nameWidth, std::min(item.oldName.size(), widestOldName));

    QString text;
    // An estimate that saves reallocations, not a limit. The 8 covers a line's two indents of two,
    // the arrow with its spaces and the line feed; headings and reasons come on top.
    text.reserve(items.size() * (statusWidth + 2 * nameWidth + 8));
    // Points into the plan's items, which stay unchanged during the loop. Null marks the start, so
    // the first item gets a heading even if its folder is empty.
    const QString *folder = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        if (!folder || *folder != item.folder) {
            folder = &item.folder;
            text += QDir::toNativeSeparators(item.folder) + QLatin1Char('\n');
        }
        text += QStringLiteral("  ") + statusWord(item.status).leftJustified(statusWidth)
            + QStringLiteral("  ") + item.oldName.leftJustified(nameWidth)
            + QStringLiteral(" \u2192 ") + item.newName;
        // A numbered or kept name says why, as the window's row does.
        QStringList said{ plan.reason(int(i)), plan.note(int(i)), problems.value(int(i)) };
        // Dropping the empty parts keeps stray spaces out of the joined text and leaves out the
        // brackets when there is nothing to say.
        said.removeAll(QString());
        const QString reason = said.join(QLatin1Char(' '));
        if (!reason.isEmpty())
            text += QStringLiteral("  (") + reason + QLatin1Char(')');
        text += QLatin1Char('\n');
    }
    text += summary(plan) + QLatin1Char('\n');
    return text;
}

QString PlanPrinter::summary(const RenamePlan &plan)
{
    const int total = int(plan.items().size());
    const int renamed = plan.count(RenamePlan::Status::Rename);
    const int unchanged = plan.count(RenamePlan::Status::Unchanged);
    // Taken as the remainder, so the three numbers add up to the total whatever the conflicts are:
    // 10 items with 6 to rename and 3 unchanged leave 1.
    const int conflicts = total - renamed - unchanged;
    const QString files = total == 1 ? tr("1 file") : tr("%1 files").arg(total);
    const QString failing = conflicts == 1 ? tr("1 conflict") : tr("%1 conflicts").arg(conflicts);
    return tr("%1: %2 to rename, %3 unchanged, %4")
        .arg(files, QString::number(renamed), QString::number(unchanged), failing);
}

// Files keep the plan's order, and folders are written as the plan holds them, not with native
// separators as in the table. "reason" is present for each file, if need be empty, while "note"
// and "problem" are optional keys.
QJsonObject PlanPrinter::planJson(const RenamePlan &plan, const Problems &problems)
{
    const QVector<RenamePlan::Item> &items = plan.items();
    QJsonArray files;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        QJsonObject file{ { QStringLiteral("folder"), item.folder },
            { QStringLiteral("oldName"), item.oldName },
            { QStringLiteral("newName"), item.newName },
            { QStringLiteral("status"), QLatin1String(jsonStatus(item.status)) },
            { QStringLiteral("reason"), plan.reason(int(i)) } };
        if (const QString note = plan.note(int(i)); !note.isEmpty())
            file.insert(QStringLiteral("note"), note);
        // Present when the map has an entry for this index, even one with an empty text; the note
        // above depends on its text instead.
        if (const auto problem = problems.constFind(int(i)); problem != problems.cend())
            file.insert(QStringLiteral("problem"), *problem);
        files.append(file);
    }
    const int renamed = plan.count(RenamePlan::Status::Rename);
    const int unchanged = plan.count(RenamePlan::Status::Unchanged);
    return QJsonObject{ { QStringLiteral("files"), files },
        { QStringLiteral("total"), int(items.size()) }, { QStringLiteral("toRename"), renamed },
        { QStringLiteral("unchanged"), unchanged },
        { QStringLiteral("conflicts"), int(items.size()) - renamed - unchanged } };
}

// The caller words the line for the finished files, so one layout can serve different commands.
// "Total" and "Failed" are looked up among RunReport's translations, not this class's.
QString PlanPrinter::reportText(const RunReport &report, const QString &doneLabel, bool cancelled)
{
    QString text = RunReport::tr("Total") + QLatin1Char(' ') + QString::number(report.total())
        + QLatin1Char('\n') + doneLabel + QLatin1Char(' ') + QString::number(report.done())
        + QLatin1Char('\n') + RunReport::tr("Failed") + QLatin1Char(' ')
        + QString::number(report.failures().size()) + QLatin1Char('\n');
    // The text mentions files not reached only after a cancelled run; the JSON report gives that
    // number in either case.
    if (cancelled) {
        text += tr("Cancelled: %1 files were not reached.").arg(report.notReached())
            + QLatin1Char('\n');
    }
    for (const QString &line : report.failureLines())
        text += line + QLatin1Char('\n');
    return text;
}

// plan must be the one the report's item indexes refer to: each failure's folder is taken from it,
// and an index outside its items would break at's precondition.
QJsonObject PlanPrinter::reportJson(
    const RunReport &report, const RenamePlan &plan, bool cancelled, const QString &journal)
{
    QJsonArray failures;
    for (const RunReport::Failure &failure : report.failures()) {
        QJsonObject entry{ { QStringLiteral("folder"), plan.items().at(failure.item).folder },
            { QStringLiteral("oldName"), failure.oldName },
            { QStringLiteral("newName"), failure.newName },
            { QStringLiteral("reason"), failure.reason } };
        // Left out when empty, so a reader should test for the key before using it.
        if (!failure.leftAt.isEmpty())
            entry.insert(QStringLiteral("leftAt"), failure.leftAt);
        failures.append(entry);
    }
    return QJsonObject{ { QStringLiteral("total"), report.total() },
        { QStringLiteral("done"), report.done() },
        { QStringLiteral("failed"), int(report.failures().size()) },
        { QStringLiteral("cancelled"), cancelled },
        { QStringLiteral("notReached"), report.notReached() },
        { QStringLiteral("failures"), failures }, { QStringLiteral("journal"), journal } };
}
