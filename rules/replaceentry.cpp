#include "rules/replaceentry.h"

#include <QRegExp>

QString ReplaceEntry::applyTo(QString name) const
{
    if (!isRegExp)
        return name.replace(searchText, replaceText, Qt::CaseSensitive);
    const QRegExp pattern(searchText, Qt::CaseSensitive, QRegExp::RegExp);
    if (!pattern.isValid())
        return name;
    return pattern.replaceIn(name, replaceText);
}

QString ReplaceEntry::describe() const
{
    // One pass, so a "%2" inside the search text stays as typed.
    return QStringLiteral("'%1' - '%2'").arg(searchText, replaceText);
}
