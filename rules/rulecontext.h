#pragma once

#include <QString>
#include <QStringList>

class MetadataSource;

// What a rule may know about the file besides its name and row: its path, where its fields
// come from, its name before the chain and its place among the files of its folder. Rules that
// only change the name ignore it; without a source the fields count as missing.
struct RuleContext
{
    QString path;
    MetadataSource *metadata = nullptr;
    // The file's name before the first rule; Rules::applyChain fills it in when it is null.
    QString originalName = {};
    // The row's place among the listed files of its folder, in list order, counted from 0; -1
    // when unknown, and the row stands in for it.
    int folderRow = -1;
};

// What the chain tells its caller about one name besides the name itself.
struct ChainNotes
{
    // A rule still waits for the file's fields and put a placeholder in their place: the name is
    // not final, and arrives again with the fields (MetadataCache::fieldsChanged).
    bool pending = false;
    // The translated names of fields the file lacks, each once; their rules put their fallback
    // texts in.
    QStringList missing;
    // What rules could not do for the file, each a translated sentence for the user (a name
    // that does not match an expression, an expression that gave up); each once.
    QStringList problems;
};
