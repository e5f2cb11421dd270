#include "cli/chainloader.h"

#include "rules/rizevavule.h"
#include "rules/rulechainxml.h"
#include "rules/ruleentry.h"

#include <QDir>
#include <QFile>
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
    return QDir::currentPath() + QStringLiteral("/presets/") + name + QStringLiteral(".xml");
}

bool ChainLoader::load(
    const QString &path, std::vector<std::unique_ptr<RuleEntry>> &entries, QString *error) const
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = tr("The chain file %1 does not exist.").arg(shown);
        return false;
    }
    if (!info.isFile()) {
        *error = tr("The chain file %1 is not a regular file.").arg(shown);
        return false;
    }
    if (info.size() > maxFileSize) {
        *error = tr("The chain file %1 is too large to be a rule chain.").arg(shown);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The chain file %1 cannot be read: %2").arg(shown, file.errorString());
        return false;
    }
    // Read no further than the limit, in case the file grew since it was looked at.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize) {
        *error = tr("The chain file %1 is too large to be a rule chain.").arg(shown);
        return false;
    }
    RuleChainXml::ReadResult result = RuleChainXml::read(bytes);
    if (result.status != RuleChainXml::ReadResult::Ok) {
        *error = tr("The chain file %1 cannot be used: %2").arg(shown, result.message);
        return false;
    }
    for (const std::unique_ptr<RuleEntry> &entry : result.entries) {
        const RizevaVule *kind = kinds.value(RuleChainXml::kindOf(*entry));
        if (!kind) {
            *error = tr("The chain file %1 holds a rule this version does not have.").arg(shown);
            return false;
        }
        entry->rule = kind;
    }
    entries = std::move(result.entries);
    return true;
}
