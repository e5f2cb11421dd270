#pragma once

#include <QString>
#include <QStringList>

class MetadataSource;

// What a rule may know about the file besides its name and row: its path, and where its fields
// come from. Rules that only change the name ignore it; without a source the fields count as
// missing.
struct RuleContext
{
    QString path;
    MetadataSource *metadata = nullptr;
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
};
