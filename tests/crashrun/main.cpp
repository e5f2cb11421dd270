// parlevo-crashrun: a rename run with its journal, for the crash test to kill.
//
//   parlevo-crashrun FOLDER PAIRS JOURNAL STEPS
//
// Renames the files of FOLDER as the file PAIRS says (one "old<TAB>new" a line), with the
// journal in the folder JOURNAL, through the same plan, run and journal as the program. Once
// STEPS steps are taken it kills itself with SIGKILL; a negative STEPS lets the run end (the
// test may kill it from outside). Prints "started" when the run has begun.
#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "pairsfile.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: parlevo-crashrun FOLDER PAIRS JOURNAL STEPS\n", stderr);
        return 2;
    }
    const QString folder = args.at(1);
    const std::optional<QVector<RenameRequest>> requests = PairsFile::read(args.at(2), folder);
    if (!requests)
        return 2;
    DiskFolderContents contents;
    RunJournal journal{ JournalStore(args.at(3)) };
    RenameRun run(RenamePlan::build(*requests, contents));
    run.setObserver(&journal);
    const int killAt = args.at(4).toInt();
    run.start();
    std::puts("started");
    std::fflush(stdout);
    if (killAt >= 0) {
        while (run.stepsTaken() < killAt) { }
        std::raise(SIGKILL);
    }
    run.wait();
    return 0;
}
