#include "engine/naturalorder.h"

#include <algorithm>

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

// Numbers sort before text, and both before any unit of text (shifted by unitShift).
constexpr char32_t numberMark = 1;
constexpr char32_t textMark = 2;
constexpr char32_t unitShift = 3;

// The letters without their accents and case: decomposed, the marks dropped, case-folded.
QString primaryText(QStringView text)
{
    QString bare = text.toString().normalized(QString::NormalizationForm_D);
    bare.removeIf([](QChar c) { return c.isMark(); });
    return bare.toCaseFolded();
}

void appendText(std::vector<char32_t> &flat, QStringView text)
{
    flat.push_back(textMark);
    // ASCII has no accents, and folds to lower case: most names need no normalisation.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            flat.push_back(
                (unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit) + unitShift);
        }
        return;
    }
    for (const QChar c : primaryText(text))
        flat.push_back(c.unicode() + unitShift);
}

} // namespace

NaturalOrder::Key NaturalOrder::key(const QString &name)
{
    Key key;
    key.original = name;
    key.flat.reserve(size_t(name.size()) + 4);
    qsizetype at = 0;
    while (at < name.size()) {
        const bool number = isDigit(name.at(at));
        qsizetype end = at;
        while (end < name.size() && isDigit(name.at(end)) == number)
            ++end;
        if (number) {
            qsizetype first = at;
            while (first < end - 1 && name.at(first) == u'0')
                ++first;
            key.leadingZeros += int(first - at);
            // Without leading zeros, a longer number is a larger one.
            key.flat.push_back(numberMark);
            key.flat.push_back(char32_t(end - first));
            for (qsizetype i = first; i < end; ++i)
                key.flat.push_back(name.at(i).unicode());
        } else {
            appendText(key.flat, QStringView(name).mid(at, end - at));
        }
        at = end;
    }
    return key;
}

int NaturalOrder::compare(const Key &a, const Key &b)
{
    const auto [left, right]
        = std::mismatch(a.flat.begin(), a.flat.end(), b.flat.begin(), b.flat.end());
    if (left != a.flat.end() && right != b.flat.end())
        return *left < *right ? -1 : 1;
    // One is the start of the other: the shorter first.
    if (a.flat.size() != b.flat.size())
        return a.flat.size() < b.flat.size() ? -1 : 1;
    if (a.leadingZeros != b.leadingZeros)
        return a.leadingZeros < b.leadingZeros ? -1 : 1;
    return sign(a.original.compare(b.original));
}

int NaturalOrder::compare(const QString &a, const QString &b)
{
    return compare(key(a), key(b));
}
