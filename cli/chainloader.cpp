/*
 * Maps a saved chain's name to its file and reads a chain file into entries whose rule pointers
 * come from the kind table. load works on a local result and hands it to the caller only after the
 * last lookup has succeeded, so a failed load changes nothing but error.
 */
#include "cli/chainloader.h"

#include "rules/rizevavule.h"
#include "rules/rulechainxml.h"
#include "rules/ruleentry.h"

#include <QDir>
#include <QFileInfo>

ChainLoader::ChainLoader(Kinds kindTable)
    : kinds(std::move(kindTable))
{ }

QString ChainLoader::presetPath(const QString &name)
{
    // A name that would leave the folder or hide the file is no saved chain's.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return QString();
    // Relative to the current directory, so the data directory must already be the current one;
    // "Holidays" then gives presets/Holidays.xml inside it.
    return QDir::currentPath() + QStringLiteral("/presets/") + name + QStringLiteral(".xml");
}

bool ChainLoader::load(const QString &path, std::vector<std::unique_ptr<RuleEntry>> &entries,
    RuleChainOptions &options, QString *error) const
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = tr("The chain file %1 does not exist.").arg(shown);
        return false;
    }
    RuleChainXml::ReadResult result = RuleChainXml::readFile(path);
    if (result.status != RuleChainXml::ReadResult::Ok) {
        *error = tr("The chain file %1 cannot be used: %2").arg(shown, result.message);
        return false;
    }
    for (const std::unique_ptr<RuleEntry> &entry : result.entries) {
        // value gives null for a kind the table lacks, and one such entry refuses the whole chain.
        const RizevaVule *kind = kinds.value(RuleChainXml::kindOf(*entry));
        if (!kind) {
            *error = tr("The chain file %1 holds a rule this version does not have.").arg(shown);
            return false;
        }
        entry->rule = kind;
    }
    entries = std::move(result.entries);
    options = result.options;
    return true;
}
