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
        struct Part
        {
            QString text; // a number without its leading zeros, or text without case and accents
            bool isNumber = false;
        };
        std::vector<Part> parts;
        int leadingZeros = 0;
        QString original;
    };

    static Key key(const QString &name);
    // Negative, zero or positive as a sorts before, with or after b.
    static int compare(const Key &a, const Key &b);
    static int compare(const QString &a, const QString &b);
};
