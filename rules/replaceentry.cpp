#include "rules/replaceentry.h"

QString ReplaceEntry::applyTo(QString name) const
{
    if (!isRegExp)
        return name.replace(searchText, replaceText, Qt::CaseSensitive);
    const QRegExp &pattern = expression();
    if (!pattern.isValid())
        return name;
    return pattern.replaceIn(name, replaceText);
}

const QRegExp &ReplaceEntry::expression() const
{
    if (!compiled || compiled->pattern() != searchText)
        compiled.emplace(searchText, Qt::CaseSensitive, QRegExp::RegExp);
    return *compiled;
}

QString ReplaceEntry::describe() const
{
    // One pass, so a "%2" inside the search text stays as typed.
    return QStringLiteral("'%1' - '%2'").arg(searchText, replaceText);
}
