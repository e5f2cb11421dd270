#pragma once

#include "cli/chainloader.h"
#include "cli/commandoptions.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringList>

#include "platform/platform.h"

class RenamePlan;

// parlevo rename: takes the files of the paths as the window's list would (a folder's files
// through the name filter, below it too unless told not to), plans them with the chain, shows
// the plan, and unless it is a dry run asks (or is told --yes) and carries it out with the
// journal, as the window's Rename does, then shows the report.
class RenameCommand
{
    Q_DECLARE_TR_FUNCTIONS(RenameCommand)

public:
    RenameCommand(const CommandOptions &options, ChainLoader::Kinds kinds);

    // The exit status: 0 all done, 1 some files failed or were not reached, or a dry run with
    // conflicts, 2 --yes missing where nobody can be asked, 3 nothing done because of an error.
    int run();

private:
    struct Found
    {
        QStringList paths;
        QList<Platform::FileIdentity> folders;
        bool stopped = false;
    };
    bool checkPaths() const;
    Found scan() const;
    int carryOut(const RenamePlan &plan, const QHash<int, QString> &problems);

    CommandOptions options;
    ChainLoader loader;
};
