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

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: parlevo-crashrun FOLDER PAIRS JOURNAL STEPS\n", stderr);
        return 2;
    }
    const QString folder = args.at(1);
    QFile pairs(args.at(2));
    if (!pairs.open(QIODevice::ReadOnly))
        return 2;
    QVector<RenameRequest> requests;
    const Platform::FileIdentity identity = Platform::fileIdentity(folder);
    for (const QByteArray &line : pairs.readAll().split('\n')) {
        const QList<QByteArray> names = line.split('\t');
        if (names.size() == 2)
            requests.append({ folder, QString::fromUtf8(names.at(0)),
                QString::fromUtf8(names.at(1)), identity });
    }
    DiskFolderContents contents;
    RunJournal journal{ JournalStore(args.at(3)) };
    RenameRun run(RenamePlan::build(requests, contents));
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
