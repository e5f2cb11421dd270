#include "rules/enumerateentry.h"

#include "rules/inserttextentry.h"

#include <QCoreApplication>

#include <utility>

std::unique_ptr<RuleEntry> EnumerateEntry::clone() const
{
    return std::make_unique<EnumerateEntry>(*this);
}

namespace {

// The number with zeros after its sign up to width characters in all, as QString::arg writes it
// with the fill '0', at a quarter of the cost: the rename run asks for it once per file.
QString zeroFilled(qint64 number, int width)
{
    QString digits = QString::number(number);
    if (digits.size() < width)
        digits.insert(number < 0 ? 1 : 0, QString(width - digits.size(), QLatin1Char('0')));
    return digits;
}

} // namespace

QString EnumerateEntry::applyTo(QString name, int row) const
{
    // In 64 bits: a large start and step over millions of rows pass the range of int.
    const QString digits = zeroFilled(qint64(row) * step + startNumber, leadingZeros + 1);
    return InsertTextEntry::insertInto(std::move(name), digits, position, fromStart);
}

QString EnumerateEntry::describe() const
{
    const QString direction = fromStart ? QCoreApplication::translate("Rules", "Start")
                                        : QCoreApplication::translate("Rules", "End");
    QString text = QCoreApplication::translate("Rules", "Start Number")
        + QStringLiteral(" %1 / ").arg(startNumber);
    if (step != 1)
        text += QCoreApplication::translate("Rules", "Step") + QStringLiteral(" %1 / ").arg(step);
    return text + QCoreApplication::translate("Rules", "Position")
        + QStringLiteral(" %1 / ").arg(position) + direction;
}
