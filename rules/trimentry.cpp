/*
 * Cuts one run of characters out of a name and words the same settings as a line of text.
 */
#include "rules/trimentry.h"

#include <QCoreApplication>

#include <algorithm>

std::unique_ptr<RuleEntry> TrimEntry::clone() const
{
    return std::make_unique<TrimEntry>(*this);
}

QString TrimEntry::applyTo(QString name) const
{
    const qsizetype size = name.size();
    qsizetype from = position;
    qsizetype count = length;
    if (!fromStart) {
        from = size - std::min<qsizetype>(length, size);
        count = size - position;
    }
    // An empty name always returns here, as does a start position at or past the end.
    if (from < 0 || from >= size || count <= 0)
        return name;
    // Counted from the start, position 2 and length 5 on "abcd" give min(5, 2) = 2, leaving "ab".
    return name.remove(from, std::min(count, size - from));
}

QString TrimEntry::describe() const
{
    const QString direction = fromStart ? QCoreApplication::translate("Rules", "Start")
                                        : QCoreApplication::translate("Rules", "End");
    return QStringLiteral("%1 - %2 / ").arg(QString::number(position), QString::number(length))
        + direction;
}
