#pragma once

#include "rules/rulechainoptions.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class RizevaVule;
class RuleEntry;

// Reads a rule chain for a command: a saved chain of the window by its name, or a chain file,
// within the limits of the chain reader, as a chain this version knows; its entries then get
// their kinds from the table the program gives.
class ChainLoader
{
    Q_DECLARE_TR_FUNCTIONS(ChainLoader)

public:
    using Kinds = QMap<QString, const RizevaVule *>;

    explicit ChainLoader(Kinds kinds);

    // The saved chain's file in the data directory's "presets" folder; empty for a name that
    // cannot be one.
    static QString presetPath(const QString &name);

    // True with the chain in entries and its options in options; false with a translated
    // sentence in error.
    bool load(const QString &path, std::vector<std::unique_ptr<RuleEntry>> &entries,
        RuleChainOptions &options, QString *error) const;

private:
    Kinds kinds;
};
