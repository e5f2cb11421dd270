/*
 * Splits a pattern around its first run of digits once, so that apply() can write number after
 * number between the two kept texts.
 */
#include "engine/numberpattern.h"

#include <algorithm>

namespace {

// More digits would only make a number that never ends.
constexpr int widthAtMost = 9;

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

NumberPattern::NumberPattern(const QString &pattern)
{
    // One of the two holds a digit, so the search below stops before text.at() runs past the end.
    const QString &text = isValid(pattern) ? pattern : defaultPattern();
    qsizetype start = 0;
    while (!isAsciiDigit(text.at(start)))
        ++start;
    qsizetype end = start;
    while (end < text.size() && isAsciiDigit(text.at(end)))
        ++end;
    before = text.left(start);
    after = text.mid(end);
    const QStringView digits
        = QStringView(text).mid(start, std::min<qsizetype>(end - start, widthAtMost));
    width = int(digits.size());
    // A pattern such as "_000" starts at 1 but keeps its three digits: _001, _002.
    firstNumber = std::max(1, digits.toInt());
}

bool NumberPattern::isValid(const QString &pattern)
{
    return std::any_of(pattern.begin(), pattern.end(), isAsciiDigit);
}

QString NumberPattern::apply(const QString &name, qint64 number) const
{
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();
    return name.left(dot) + before + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'))
        + after + name.mid(dot);
}
