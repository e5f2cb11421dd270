#pragma once

#include <QString>

#include <vector>

// Orders names as people count: runs of digits compare by their value (IMG_2 before IMG_10),
// the text between them without regard to letter case and accents (é beside e, Ä beside a), by
// the characters' code points otherwise, whatever the locale. Names that are equal that way are
// told apart by fewer leading zeros first, then by their exact characters, so the order is total
// and the same on every run and every system.
class NaturalOrder
{
public:
    // A name prepared for many comparisons (a sort compares each name about log n times).
    class Key
    {
    public:
        const QString &text() const { return original; }

    private:
        friend class NaturalOrder;
        // The name's runs of digits and of text in one sequence that compares element by element
        // as the runs do: a number as numberMark, its count of digits and its digits without
        // leading zeros; text as textMark and its UTF-16 units without case and accents, each
        // shifted above the marks. One flat array compares far faster than a list of strings.
        std::vector<char32_t> flat;
        int leadingZeros = 0;
        QString original;
    };

    static Key key(const QString &name);
    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const Key &a, const Key &b);
    static int compare(const QString &a, const QString &b);
};
