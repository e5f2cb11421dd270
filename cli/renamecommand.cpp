/*
 * Takes a rename command from its options to an exit status: run() loads the chain, checks the
 * paths, scans them into rows, has the rows named and planned, shows the plan, and hands it to
 * carryOut(), where the renaming starts. Each long stage works while a local QEventLoop waits for
 * its end, and a timer in that loop draws the progress and polls Terminal::stopRequested(). That
 * flag is not cleared here, so a stop during one stage also ends the later ones. A file's position
 * in Found is its row in the name request and in the problems map.
 */
#include "cli/renamecommand.h"

#include "base/applog.h"
#include "cli/planprinter.h"
#include "cli/terminal.h"
#include "engine/folderscan.h"
#include "engine/nameworker.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "engine/runrecovery.h"
#include "engine/runreport.h"
#include "metadata/metadatacache.h"
#include "rules/ruleentry.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Progress limits its own redraws, so this mainly sets how soon a stop is noticed: within about 50
// ms while a loop runs.
constexpr int tickMs = 50;

enum ExitStatus { AllDone = 0, NotAllDone = 1, Usage = 2, Error = 3 };

void printJson(const QJsonObject &object)
{
    Terminal::print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

} // namespace

RenameCommand::RenameCommand(const CommandOptions &commandOptions, ChainLoader::Kinds kinds)
    : options(commandOptions)
    , loader(std::move(kinds))
{ }

// With --json a real run leaves standard output empty until the report, so that a script reads one
// JSON document; the question and the errors go to standard error.
int RenameCommand::run()
{
    // 1. The chain, then the paths: a mistake in either renames nothing.
    QString chainPath = options.chainFile;
    if (chainPath.isEmpty()) {
        chainPath = ChainLoader::presetPath(options.preset);
        if (chainPath.isEmpty() || !QFileInfo::exists(chainPath)) {
            Terminal::printError(tr("There is no saved chain named \"%1\".").arg(options.preset));
            return Error;
        }
    }
    std::vector<std::unique_ptr<RuleEntry>> chain;
    RuleChainOptions chainOptions;
    QString error;
    if (!loader.load(chainPath, chain, chainOptions, &error)) {
        Terminal::printError(error);
        return Error;
    }
    if (!checkPaths())
        return Error;

    // 2. A run that was cut off may have left files under temporary names: settle it first.
    {
        RunRecovery recovery;
        if (recovery.findInterrupted()) {
            Terminal::printError(
                tr("A renaming was interrupted and is not settled yet. Open "
                   "Parlevo to settle it, or take it back with \"parlevo undo\"."));
            return Error;
        }
    }

    // 3. The files, then their plan.
    const Found found = scan();
    if (found.stopped) {
        Terminal::printError(tr("Stopped: nothing was renamed."));
        return NotAllDone;
    }
    const Planned planned = makePlan(found, chain, chainOptions);
    if (!planned.plan) {
        Terminal::printError(tr("Stopped: nothing was renamed."));
        return NotAllDone;
    }
    const RenamePlan &plan = *planned.plan;
    const QHash<int, QString> &problems = planned.problems;
    // Every status but Rename and Unchanged is a conflict: with 10 items, 7 to rename and 2
    // unchanged, 9 != 10. It decides only the exit status of a dry run; a real run goes on
    // regardless.
    const bool conflicts
        = plan.count(RenamePlan::Status::Rename) + plan.count(RenamePlan::Status::Unchanged)
        != plan.items().size();

    // 4. The plan, and for a dry run nothing more.
    if (options.dryRun) {
        if (options.json)
            printJson({ { QStringLiteral("plan"), PlanPrinter::planJson(plan, problems) } });
        else
            Terminal::print(PlanPrinter::table(plan, problems));
        Terminal::flush();
        return conflicts ? NotAllDone : AllDone;
    }
    if (!options.json)
        Terminal::print(PlanPrinter::table(plan, problems));
    // Writing the table can itself find the reader gone and set the stop flag, so the flush comes
    // before the test: nobody who missed the plan gets a renaming.
    Terminal::flush();
    if (Terminal::stopRequested()) {
        Terminal::printError(tr("Stopped: nothing was renamed."));
        return NotAllDone;
    }
    // With nothing to rename there is no question, but carryOut() still runs and reports.
    if (plan.count(RenamePlan::Status::Rename) > 0 && !options.yes) {
        if (!Terminal::inputIsTerminal()) {
            Terminal::printError(tr("Nobody can be asked whether to rename: add --yes to rename "
                                    "without asking, or --dry-run to see the plan only."));
            return Usage;
        }
        const int count = plan.count(RenamePlan::Status::Rename);
        const QString question
            = count == 1 ? tr("Rename 1 file? [y/N]") : tr("Rename %1 files? [y/N]").arg(count);
        if (!Terminal::confirm(question)) {
            Terminal::printError(tr("Nothing was renamed."));
            return NotAllDone;
        }
    }
    return carryOut(plan, problems);
}

bool RenameCommand::checkPaths() const
{
    bool allThere = true;
    for (const QString &path : options.paths) {
        const QFileInfo info(path);
        const QString shown = QDir::toNativeSeparators(path);
        // exists() follows links and is false for a dangling one; isSymLink() lets such a link
        // pass, since the link itself is there.
        if (!info.exists() && !info.isSymLink()) {
            Terminal::printError(tr("%1: there is no such file or folder.").arg(shown));
            allThere = false;
        } else if (info.isDir() && (!info.isReadable() || !info.isExecutable())) {
            Terminal::printError(tr("%1: the folder cannot be read.").arg(shown));
            allThere = false;
        }
    }
    return allThere;
}

RenameCommand::Found RenameCommand::scan() const
{
    QList<QByteArray> native;
    for (const QString &path : options.paths)
        native.append(FolderScan::nativePath(path));
    FolderScan folderScan(native, options.patterns);
    folderScan.setRecursive(options.recursive);
    Found found;
    // No two rows hold one path, as in the window's list.
    QSet<QString> seen;
    QEventLoop loop;
    // The scan emits from the worker thread while loop lives in this one, so the batches are
    // queued and handled here: seen and found need no lock.
    QObject::connect(&folderScan, &FolderScan::filesFound, &loop, [&](const FoundFiles &files) {
        // The first find keeps its row: batches (a, b) and (b, c) give a, b, c as rows 0, 1, 2.
        // Paths and folders are appended together, so one index serves both.
        for (qsizetype i = 0; i < files.paths.size(); ++i) {
            if (seen.contains(files.paths.at(i)))
                continue;
            seen.insert(files.paths.at(i));
            found.paths.append(files.paths.at(i));
            found.folders.append(files.folders.at(i));
        }
    });
    // Queued, so that a scan that ends before exec() starts still ends the loop: a direct quit()
    // then would have no effect.
    QObject::connect(
        &folderScan, &FolderScan::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    Terminal::Progress progress(tr("Files found"));
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.show(folderScan.foundCount());
        // The loop is not left here: cancel() only asks, and finished ends the wait.
        if (Terminal::stopRequested())
            folderScan.cancel();
    });
    tick.start(tickMs);
    const std::unique_ptr<QThread> worker(QThread::create([&folderScan] { folderScan.run(); }));
    worker->start();
    loop.exec();
    // The thread's function refers to the local folderScan, so it must have returned before this
    // scope ends.
    worker->wait();
    // The batches queued before the end are delivered before it.
    QCoreApplication::sendPostedEvents(&loop);
    found.stopped = Terminal::stopRequested();
    return found;
}

bool RenameCommand::readFields(const QStringList &paths, int hashKinds, MetadataCache &cache) const
{
    cache.recheck(paths, hashKinds);
    // With nothing left to read there may be no settled signal, and the loop below would then wait
    // until a stop.
    if (cache.isSettled(paths, hashKinds))
        return true;
    QEventLoop loop;
    QObject::connect(&cache, &MetadataCache::settled, &loop, &QEventLoop::quit);
    Terminal::Progress progress(tr("Reading the files' fields"));
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.show(cache.filesRead() + cache.filesHashed());
        if (Terminal::stopRequested())
            loop.quit();
    });
    tick.start(tickMs);
    loop.exec();
    return !Terminal::stopRequested();
}

RenameCommand::Planned RenameCommand::makePlan(const Found &found,
    const std::vector<std::unique_ptr<RuleEntry>> &chain,
    const RuleChainOptions &chainOptions) const
{
    // The same request as the window's preview makes, so a chain and its options name and plan
    // the files alike in both.
    NameRequest request;
    QList<RuleEntry *> entries;
    for (const std::unique_ptr<RuleEntry> &entry : chain) {
        // The worker gets clones, as the request is moved away while the caller keeps its chain;
        // entries only borrows the originals for the two queries below.
        request.chain.push_back(entry->clone());
        entries.append(entry.get());
    }
    request.withPlan = true;
    request.options = chainOptions;
    const bool readsFields = Rules::chainReadsFileFields(entries);
    const int hashKinds = Rules::chainContentHashes(entries);
    MetadataCache cache;
    // The files are read only if a rule uses their fields or content hashes; other chains skip
    // this wait. The empty result has a null plan, which run() takes as a stop.
    if ((readsFields || hashKinds != 0) && !readFields(found.paths, hashKinds, cache))
        return {};
    const int rows = int(found.paths.size());
    request.rows.resize(rows);
    for (int row = 0; row < rows; ++row) {
        NameRow &named = request.rows[row];
        named.path = found.paths.at(row);
        named.row = row;
        if (row < found.folders.size())
            named.folderIdentity = found.folders.at(row);
        if (readsFields) {
            // A file the cache has nothing for stays in the request without fields; the others get
            // a copy, which does not depend on the cache.
            if (const FileMetadata *fields = cache.fields(named.path))
                named.fields = std::make_shared<const FileMetadata>(*fields);
        }
        if (hashKinds != 0) {
            if (const FileHashes *hashes = cache.hashes(named.path, hashKinds))
                named.hashes = std::make_shared<const FileHashes>(*hashes);
        }
    }

    Planned planned;
    NameWorker worker;
    QEventLoop loop;
    QObject::connect(&worker, &NameWorker::rowsNamed, &loop,
        [&](quint64, int first, const QVector<NamedRow> &names) {
            for (qsizetype i = 0; i < names.size(); ++i) {
                const NamedRow &named = names.at(i);
                QString note;
                // One note per row: too slow or left out wins over the rules' own problems, which
                // are joined with spaces.
                if (named.source == NamedRow::Source::TooSlow)
                    note = NameWorker::tooSlowNote();
                else if (named.source == NamedRow::Source::LeftOut)
                    note = NameWorker::leftOutNote();
                else if (!named.problems.isEmpty())
                    note = named.problems.join(QLatin1Char(' '));
                // first is the row of the batch's first name: with first 200, index 3 is row 203.
                // Rows without a note get no entry.
                if (!note.isEmpty())
                    planned.problems.insert(first + int(i), note);
            }
        });
    QObject::connect(&worker, &NameWorker::planned, &loop,
        [&](quint64, const std::shared_ptr<const RenamePlan> &plan) { planned.plan = plan; });
    QObject::connect(&worker, &NameWorker::finished, &loop, &QEventLoop::quit);
    Terminal::Progress progress(tr("Planning"));
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.show(worker.rowsDone(), rows);
        if (Terminal::stopRequested()) {
            // Unlike scan(), this does not wait for finished. The loop is the context of the
            // connections and is destroyed before worker and planned, so a late signal cannot
            // reach the captures.
            worker.cancel();
            loop.quit();
        }
    });
    tick.start(tickMs);
    worker.start(std::move(request));
    loop.exec();
    progress.end();
    if (Terminal::stopRequested())
        return {};
    return planned;
}

int RenameCommand::carryOut(const RenamePlan &planned, const QHash<int, QString> &problems)
{
    AppLog::instance()->write(tr("File renaming started by a command"));
    // Declared before the run, which is given a pointer to it, and so destroyed after it.
    RunJournal journal;
    RenameRun run(planned);
    run.setObserver(&journal);
    const RenamePlan &plan = run.plan();
    RunReport report(int(plan.items().size()), true);
    report.addPlan(plan);

    QEventLoop loop;
    bool cancelled = false;
    QString startError;
    QObject::connect(
        &run, &RenameRun::outcomesReady, &loop, [&](const QVector<RenameRun::Outcome> &batch) {
            for (const RenameRun::Outcome &outcome : batch)
                report.addOutcome(plan, outcome);
        });
    QObject::connect(&run, &RenameRun::finished, &loop, [&](bool wasCancelled, const QString &why) {
        cancelled = wasCancelled;
        startError = why;
        loop.quit();
    });
    Terminal::Progress progress(tr("Renamed"));
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.show(run.stepsTaken(), plan.steps().size());
        // The step in progress ends, and a cycle is closed, before the run stops.
        if (Terminal::stopRequested())
            run.cancel();
    });
    tick.start(tickMs);
    run.start();
    loop.exec();
    progress.end();

    // A text that comes with finished stands for the whole run and ends it without a report;
    // trouble with single files comes through the outcomes instead.
    if (!startError.isEmpty()) {
        AppLog::instance()->write(startError);
        Terminal::printError(startError);
        return Error;
    }
    const QString text = PlanPrinter::reportText(report, RunReport::tr("Processed"), cancelled);
    // Logs the counts only, the first three lines put on one, such as "Total 5 Processed 4 Failed
    // 1".
    AppLog::instance()->write(
        text.section(QLatin1Char('\n'), 0, 2).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    if (options.json)
        printJson({ { QStringLiteral("plan"), PlanPrinter::planJson(plan, problems) },
            { QStringLiteral("report"),
                PlanPrinter::reportJson(report, plan, cancelled, journal.fileName()) } });
    else
        Terminal::print(text);
    Terminal::flush();
    return cancelled || !report.failures().isEmpty() ? NotAllDone : AllDone;
}
