#pragma once

#include "cli/chainloader.h"
#include "cli/commandoptions.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class MetadataCache;
class RenamePlan;
class RuleEntry;
struct RuleChainOptions;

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
    struct Planned
    {
        std::shared_ptr<const RenamePlan> plan; // null when stopped
        // What rules could not do for a file, by its row: the table shows it beside the file.
        QHash<int, QString> problems;
    };
    bool checkPaths() const;
    Found scan() const;
    bool readFields(const QStringList &paths, int hashKinds, MetadataCache &cache) const;
    Planned makePlan(const Found &found, const std::vector<std::unique_ptr<RuleEntry>> &chain,
        const RuleChainOptions &chainOptions) const;
    int carryOut(const RenamePlan &plan, const QHash<int, QString> &problems);

    CommandOptions options;
    ChainLoader loader;
};
