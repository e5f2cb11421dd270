/*
 * Lists the renamings that can be undone, or takes the last one back, and returns an exit status.
 * undoLast() settles an interrupted run first; only without one does it prepare an UndoRun, whose
 * outcome batches fill a RunReport while a local event loop waits for finished. A timer in that
 * loop draws the progress and passes a stop on as cancel(). Standard output is buffered, so each
 * path that prints to it flushes before it returns.
 */
#include "cli/undocommand.h"

#include "cli/planprinter.h"
#include "cli/terminal.h"
#include "engine/journalstore.h"
#include "engine/runrecovery.h"
#include "engine/runreport.h"
#include "engine/undorun.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int tickMs = 50;

// No 2 here: this command asks no question.
enum ExitStatus { AllDone = 0, NotAllDone = 1, Error = 3 };

void printJson(const QJsonObject &object)
{
    Terminal::print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

} // namespace

UndoCommand::UndoCommand(const CommandOptions &commandOptions)
    : options(commandOptions)
{ }

int UndoCommand::run()
{
    return options.list ? list() : undoLast();
}

int UndoCommand::list() const
{
    QVector<JournalStore::Summary> runs;
    for (const JournalStore::Summary &summary : JournalStore().list()) {
        // Runs of another kind, unfinished ones and those that renamed no file are left out;
        // unreadable journals too.
        if (summary.readable && summary.kind == RenameJournal::Kind::Run
            && summary.state == RenameJournal::State::Finished && summary.renamedFiles > 0)
            runs.append(summary);
    }
    // Turns the store's order round, A, B, C to C, B, A: the closing line promises that the first
    // one listed is the one taken back.
    std::reverse(runs.begin(), runs.end());
    if (options.json) {
        QJsonArray array;
        for (const JournalStore::Summary &summary : runs)
            array.append(QJsonObject{ { QStringLiteral("journal"), summary.name },
                { QStringLiteral("started"),
                    QDateTime::fromMSecsSinceEpoch(summary.startedMs).toString(Qt::ISODate) },
                { QStringLiteral("renamedFiles"), summary.renamedFiles } });
        // With no runs this is an empty array, and the status is still AllDone.
        printJson({ { QStringLiteral("runs"), array } });
    } else if (runs.isEmpty()) {
        Terminal::print(tr("There is no renaming to undo.") + QLatin1Char('\n'));
    } else {
        const QLocale locale;
        for (const JournalStore::Summary &summary : runs) {
            const QString when = locale.toString(
                QDateTime::fromMSecsSinceEpoch(summary.startedMs), QLocale::ShortFormat);
            const QString files = summary.renamedFiles == 1
                ? tr("1 file renamed")
                : tr("%1 files renamed").arg(summary.renamedFiles);
            Terminal::print(when + QStringLiteral("  ") + files + QLatin1Char('\n'));
        }
        Terminal::print(tr("\"parlevo undo\" takes back the first of them.") + QLatin1Char('\n'));
    }
    Terminal::flush();
    return AllDone;
}

int UndoCommand::undoLast()
{
    // A renaming that was cut off is the one to take back before any other.
    {
        RunRecovery recovery;
        if (recovery.findInterrupted()) {
            // The command ends after this, so an earlier finished renaming stays as it is until
            // the next call.
            recovery.recover(RunRecovery::Choice::Undo);
            Terminal::print(tr("An interrupted renaming was taken back.") + QLatin1Char('\n'));
            Terminal::flush();
            return AllDone;
        }
    }
    UndoRun undo;
    QString error;
    // Comes before plan() and reverted(), which are read for the run it has prepared.
    if (!undo.prepare(&error)) {
        Terminal::printError(error);
        return Error;
    }
    const RenamePlan &plan = undo.plan();
    // The total is the number of files the reverted run renamed, not the steps of the undo plan.
    RunReport report(undo.reverted().renamedFiles);
    QEventLoop loop;
    bool cancelled = false;
    QString startError;
    QObject::connect(
        &undo, &UndoRun::outcomesReady, &loop, [&](const QVector<RenameRun::Outcome> &batch) {
            for (const RenameRun::Outcome &outcome : batch)
                report.addOutcome(plan, outcome);
        });
    QObject::connect(&undo, &UndoRun::finished, &loop, [&](bool wasCancelled, const QString &why) {
        cancelled = wasCancelled;
        startError = why;
        loop.quit();
    });
    Terminal::Progress progress(tr("Renamed back"));
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.show(undo.stepsTaken(), plan.steps().size());
        // The loop stays until finished, so what was undone before the stop is still reported.
        if (Terminal::stopRequested())
            undo.cancel();
    });
    tick.start(tickMs);
    undo.start();
    loop.exec();
    progress.end();

    if (!startError.isEmpty()) {
        Terminal::printError(startError);
        return Error;
    }
    if (options.json)
        printJson({ { QStringLiteral("report"),
            PlanPrinter::reportJson(report, plan, cancelled, undo.reverted().name) } });
    else
        Terminal::print(PlanPrinter::reportText(report, tr("Renamed back"), cancelled));
    Terminal::flush();
    return cancelled || !report.failures().isEmpty() ? NotAllDone : AllDone;
}
