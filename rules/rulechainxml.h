#pragma once

#include "rules/rulechainoptions.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class RuleEntry;

// A rule chain as an XML file: <RuleChain version="2"> with the chain's options as one
// <Options> element, then one <Rule kind="..."> element per entry, its parameters as attributes. The stored parameters are exactly the entries' fields;
// an entry's kind object (RuleEntry::rule) is not stored and is set again by whoever reads.
namespace RuleChainXml {

// The version this program writes; it reads this one and older ones.
constexpr int currentVersion = 2;

// The kind names a file uses for the entry types: "Trim", "Replace", "InsertText", "Enumerate",
// "ChangeCase", "InsertMetadata", "Format", "Script". Empty for an entry type without one (it cannot be stored).
QString kindOf(const RuleEntry &entry);

// The whole file, UTF-8. Entries without a kind name are left out.
QByteArray write(const QList<RuleEntry *> &chain, const RuleChainOptions &options = {});

struct ReadResult
{
    enum Status {
        Ok,
        Broken, // not well-formed XML, or an element or value this version cannot use
        Foreign, // well-formed, but not a rule chain
        Newer, // a chain of a later version
    };
    Status status = Broken;
    // For the user, translated in context "RuleChainXml"; empty when Ok.
    QString message;
    // The entries in order, without their kind objects; empty unless Ok.
    std::vector<std::unique_ptr<RuleEntry>> entries;
    // The chain's options; the defaults for a file of version 1 or without them.
    RuleChainOptions options;
};

// Reads a whole file. Nothing of a file that is not Ok is taken: one bad rule refuses the chain,
// so a half-read chain never replaces a good one. Bytes beyond the limits of RuleChainBounds are
// Broken before any of them is parsed into a tree.
ReadResult read(const QByteArray &bytes);

// Reads the file at path (see RuleChainBounds::readFile); a file that cannot be read is Broken,
// with the reason as the message.
ReadResult readFile(const QString &path);

} // namespace RuleChainXml
