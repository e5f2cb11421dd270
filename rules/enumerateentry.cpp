#include "rules/enumerateentry.h"

#include "rules/inserttextentry.h"

#include <QCoreApplication>

#include <utility>

QString EnumerateEntry::applyTo(QString name, int row) const
{
    const qint64 number = qint64(row) + startNumber;
    const QString digits = QStringLiteral("%1").arg(number, leadingZeros + 1, 10, QLatin1Char('0'));
    return InsertTextEntry::insertInto(std::move(name), digits, position, fromStart);
}

QString EnumerateEntry::describe() const
{
    const QString direction = fromStart ? QCoreApplication::translate("Rules", "Start")
                                        : QCoreApplication::translate("Rules", "End");
    return QCoreApplication::translate("Rules", "Start Number")
        + QStringLiteral(" %1 / ").arg(startNumber)
        + QCoreApplication::translate("Rules", "Position") + QStringLiteral(" %1 / ").arg(position)
        + direction;
}
