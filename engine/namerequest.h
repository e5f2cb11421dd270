#pragma once

#include "metadata/contenthashes.h"
#include "metadata/filemetadata.h"
#include "platform/platform.h"
#include "rules/rulechainoptions.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

class RuleEntry;

// One listed file as the chain sees it on a worker: plain values only, copied from the row on the
// window's thread, so that the worker never touches a row or a widget.
//
// Whatever else a rule or a feature needs to know about a file goes here as one more plain field
// (and, for the rules, into RuleContext, which the worker fills from it): a folder's counter, the
// original name, a content hash, a name typed by hand, the row a companion file follows. The
// worker copies nothing of the row it is not given.
struct NameRow
{
    QString path; // the stored path; the worker splits it into folder and name
    Platform::FileIdentity folderIdentity; // the folder as listed; invalid: not checked
    int row = 0; // the file's row, counted from 0, as the chain numbers it
    // Its place among the listed files of its folder (RuleContext::folderRow); -1: the worker
    // counts it from the rows' paths in order.
    int folderRow = -1;
    // Given: the row's new name without the chain (a name kept from an earlier request for the
    // same chain and row, or one typed by hand).
    std::optional<QString> fixedName;
    // The fixed name holds only where the row's place in its folder is this one (-1: anywhere).
    int fixedFolderRow = -1;
    // The user's own name for the row (RenameRequest::handName): the chain is skipped, the plan
    // takes it.
    QString handName;
    // The file's fields for rules that read them; null while they are still being read.
    std::shared_ptr<const FileMetadata> fields;
    // Its content hashes for rules that read them; null while they are still being worked out.
    std::shared_ptr<const FileHashes> hashes;
};

// The chain's names for many rows, and on request the rename plan made of them.
struct NameRequest
{
    // The worker's own copies of the entries (RuleEntry::clone), in order.
    std::vector<std::unique_ptr<RuleEntry>> chain;
    QVector<NameRow> rows;
    bool withPlan = false; // also build the plan of renaming every row to its new name
    RuleChainOptions options; // the plan's choice for a taken name
};

// The chain's result for one row of a request.
struct NamedRow
{
    enum class Source : quint8 {
        Chain, // the chain made the name
        Fixed, // the row's fixed name
        TooSlow, // the chain took too long on this name: the row keeps its name
        LeftOut // the chain took too long on other names: this one keeps its name untried
    };

    QString newName;
    // The translated names of fields the file lacks, each once, and what rules could not do for
    // the file (ChainNotes; Chain only).
    QStringList missing;
    QStringList problems;
    int folderRow = -1; // the row's place in its folder, as the chain saw it
    Source source = Source::Chain;
    bool pending = false; // a rule still waits for the file's fields: the name is not final
};
