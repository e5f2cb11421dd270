/*
 * Replaces text in a name either literally or through a regular expression that is compiled on
 * first use and cached in the entry.
 */
#include "rules/replaceentry.h"

#include <QCoreApplication>

std::unique_ptr<RuleEntry> ReplaceEntry::clone() const
{
    auto copy = std::make_unique<ReplaceEntry>(*this);
    // The copy compiles its own expression: a compiled one is not shared between threads.
    copy->compiled.reset();
    return copy;
}

QString ReplaceEntry::applyTo(QString name) const
{
    if (!isRegExp)
        return name.replace(
            searchText, replaceText, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    const QRegExp &pattern = expression();
    if (!pattern.isValid())
        return name;
    return pattern.replaceIn(name, replaceText);
}

// Writes the cache although it is const, so one entry must not serve two threads at once. The
// settings are public and may change between calls, hence the comparison of pattern and case
// before reuse.
const QRegExp &ReplaceEntry::expression() const
{
    const Qt::CaseSensitivity sensitivity = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!compiled || compiled->pattern() != searchText
        || compiled->caseSensitivity() != sensitivity)
        compiled.emplace(searchText, sensitivity, QRegExp::RegExp);
    return *compiled;
}

// With search text "%2" and replacement "x" this gives "'%2' - 'x'"; two chained arg() calls would
// give "'x' - 'x'".
QString ReplaceEntry::describe() const
{
    // One pass, so a "%2" inside the search text stays as typed.
    const QString text = QStringLiteral("'%1' - '%2'").arg(searchText, replaceText);
    if (!ignoreCase)
        return text;
    return text + QStringLiteral(" / ") + QCoreApplication::translate("Rules", "Ignore case");
}

// Case is fixed here because it has no bearing on whether a pattern compiles.
QString ReplaceEntry::expressionError(const QString &pattern)
{
    const QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    return expression.isValid() ? QString() : expression.errorString();
}
