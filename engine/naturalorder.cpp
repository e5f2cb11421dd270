#include "engine/naturalorder.h"

namespace {

// Only ASCII digits count as a number: other scripts' digits stay text, as in a file manager.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The letters without their accents and case: decomposed, the marks dropped, case-folded.
QString primaryText(const QString &text)
{
    QString bare = text.normalized(QString::NormalizationForm_D);
    bare.removeIf([](QChar c) { return c.isMark(); });
    return bare.toCaseFolded();
}

} // namespace

NaturalOrder::Key NaturalOrder::key(const QString &name)
{
    Key key;
    key.original = name;
    qsizetype at = 0;
    while (at < name.size()) {
        const bool number = isDigit(name.at(at));
        qsizetype end = at;
        while (end < name.size() && isDigit(name.at(end)) == number)
            ++end;
        Key::Part part;
        part.isNumber = number;
        if (number) {
            qsizetype first = at;
            while (first < end - 1 && name.at(first) == u'0')
                ++first;
            key.leadingZeros += int(first - at);
            part.text = name.mid(first, end - first);
        } else {
            part.text = primaryText(name.mid(at, end - at));
        }
        key.parts.push_back(std::move(part));
        at = end;
    }
    return key;
}

int NaturalOrder::compare(const Key &a, const Key &b)
{
    const size_t common = std::min(a.parts.size(), b.parts.size());
    for (size_t i = 0; i < common; ++i) {
        const Key::Part &left = a.parts[i];
        const Key::Part &right = b.parts[i];
        if (left.isNumber != right.isNumber)
            return left.isNumber ? -1 : 1; // digits before letters, as in a sorted word list
        // Without leading zeros, a longer number is a larger one.
        if (left.isNumber && left.text.size() != right.text.size())
            return sign(left.text.size() - right.text.size());
        if (const int order = left.text.compare(right.text))
            return sign(order);
    }
    if (a.parts.size() != b.parts.size())
        return a.parts.size() < b.parts.size() ? -1 : 1;
    if (a.leadingZeros != b.leadingZeros)
        return a.leadingZeros < b.leadingZeros ? -1 : 1;
    return sign(a.original.compare(b.original));
}

int NaturalOrder::compare(const QString &a, const QString &b)
{
    return compare(key(a), key(b));
}
