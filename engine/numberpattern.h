#pragma once

#include <QString>

// How "Add a number" writes a number into a taken name, given as it reads for the number 2:
// " (2)" makes photo (2).jpg, photo (3).jpg, ...; "_02" makes photo_02.jpg, photo_03.jpg, ....
// The first run of digits is the number: its value the first number tried, its length the least
// number of digits. The text around it is kept as it is. The number goes before the extension
// (the part from the last dot on, unless that dot starts the name).
class NumberPattern
{
public:
    // A pattern without digits is no pattern: the default one stands in.
    explicit NumberPattern(const QString &pattern);

    static QString defaultPattern() { return QStringLiteral(" (2)"); }
    // True for a pattern that holds a number.
    static bool isValid(const QString &pattern);

    int first() const { return firstNumber; }
    // The name with the number written in, for number >= 1.
    QString apply(const QString &name, qint64 number) const;

private:
    QString before;
    QString after;
    int firstNumber = 2;
    int width = 1;
};
