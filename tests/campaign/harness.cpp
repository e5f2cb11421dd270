// parlevo-killharness: one journaled operation for the kill campaign to interrupt.
//
//   parlevo-killharness run FOLDER PAIRS JOURNAL [KILL]
//   parlevo-killharness undo JOURNAL [KILL]
//   parlevo-killharness recover JOURNAL undo|keep [KILL]
//
// run renames the files of FOLDER as PAIRS says (one "old<TAB>new" a line); undo takes back the
// last run; recover settles what a kill left, as the program's start does. KILL is "step:N"
// (SIGKILL before the rename run's step N is considered, counted across every run of the process)
// or "write:N" (SIGKILL before the journal store's change N), counted from 0; without it the
// operation runs to its end. Prints "undo NAME" when an undo has found its run, "complete" when
// the operation ran to its end, and "asked" when recovery found an interrupted run.
#include "engine/foldercontents.h"
#include "engine/journalstore.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "engine/runrecovery.h"
#include "engine/undorun.h"
#include "pairsfile.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

std::atomic<int> counted{ 0 };

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool armKill(const QString &killPoint)
{
    const int colon = int(killPoint.indexOf(u':'));
    bool ok = false;
    const int at = killPoint.mid(colon + 1).toInt(&ok);
    if (colon < 0 || !ok || at < 0)
        return false;
    const auto tick = [at] {
        if (counted.fetch_add(1) >= at)
            std::raise(SIGKILL);
    };
    if (killPoint.startsWith(QLatin1String("step:")))
        RenameRun::setBeforeStepHook([tick](int) { tick(); });
    else if (killPoint.startsWith(QLatin1String("write:")))
        JournalStore::setWriteHook([tick](const QString &) {
            tick();
            return true;
        });
    else
        return false;
    return true;
}

int run(const QString &folder, const QString &pairsPath, const JournalStore &store)
{
    const std::optional<QVector<RenameRequest>> requests = PairsFile::read(pairsPath, folder);
    if (!requests)
        return 2;
    DiskFolderContents contents;
    RunJournal journal(store);
    RenameRun rename(RenamePlan::build(*requests, contents));
    rename.setObserver(&journal);
    rename.start();
    rename.wait();
    say("complete");
    return 0;
}

int undo(const JournalStore &store)
{
    UndoRun undoRun(store);
    if (!undoRun.prepare(nullptr)) {
        say("complete");
        return 0;
    }
    say("undo " + undoRun.reverted().name.toUtf8());
    QEventLoop loop;
    QObject::connect(&undoRun, &UndoRun::finished, &loop, &QEventLoop::quit);
    undoRun.start();
    loop.exec();
    say("complete");
    return 0;
}

int recover(const JournalStore &store, const QString &choice)
{
    RunRecovery recovery(store);
    if (recovery.findInterrupted()) {
        say("asked");
        recovery.recover(choice == QLatin1String("undo") ? RunRecovery::Choice::Undo
                                                         : RunRecovery::Choice::Keep);
    }
    say("complete");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int arity = args.value(0) == QLatin1String("run") ? 4
        : args.value(0) == QLatin1String("undo")            ? 2
                                                            : 3;
    if (args.size() == arity + 1 && !armKill(args.takeLast()))
        return 2;
    if (args.size() == 4 && args.at(0) == QLatin1String("run"))
        return run(args.at(1), args.at(2), JournalStore(args.at(3)));
    if (args.size() == 2 && args.at(0) == QLatin1String("undo"))
        return undo(JournalStore(args.at(1)));
    if (args.size() == 3 && args.at(0) == QLatin1String("recover"))
        return recover(JournalStore(args.at(1)), args.at(2));
    std::fputs("usage: parlevo-killharness run FOLDER PAIRS JOURNAL [KILL] | undo JOURNAL [KILL] | "
               "recover JOURNAL undo|keep [KILL]\n",
        stderr);
    return 2;
}
