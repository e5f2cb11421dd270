/*
 * Computes one insertion place from a position and a direction, then puts a fixed text there.
 */
#include "rules/inserttextentry.h"

#include <QCoreApplication>

#include <utility>

std::unique_ptr<RuleEntry> InsertTextEntry::clone() const
{
    return std::make_unique<InsertTextEntry>(*this);
}

QString InsertTextEntry::applyTo(QString name) const
{
    return insertInto(std::move(name), text, position, fromStart);
}

QString InsertTextEntry::describe() const
{
    const QString direction = fromStart ? QCoreApplication::translate("Rules", "Start")
                                        : QCoreApplication::translate("Rules", "End");
    // Only the text goes through arg() and the rest is appended, so a "%1" typed by the user stays
    // as it is.
    return QStringLiteral("'%1' / ").arg(text) + QCoreApplication::translate("Rules", "Position")
        + QLatin1Char(' ') + QString::number(position) + QLatin1String(" / ") + direction;
}

// With "abc.txt" and position 4 from the end, the index is 7 - 4 = 3 and the text lands before the
// dot. Position 9 from the start adds two blanks first; position 8 from the end gives -1 and
// changes nothing.
QString InsertTextEntry::insertInto(QString name, const QString &text, int position, bool fromStart)
{
    const qsizetype index = fromStart ? qsizetype(position) : name.size() - position;
    if (text.isEmpty() || index < 0)
        return name;
    if (index > name.size())
        return name.leftJustified(index, QLatin1Char(' ')) + text;
    return name.insert(index, text);
}
