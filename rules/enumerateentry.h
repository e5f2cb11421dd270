#pragma once

#include "rules/ruleentry.h"

#include <QString>

// Inserts a running number, the start number plus the file's row, into the name.
class EnumerateEntry final : public RuleEntry
{
public:
    // The number is written with at least leadingZeros + 1 digits (zero-filled, never cut) and
    // inserted like the Insert Text rule inserts its text.
    QString applyTo(QString name, int row) const;
    // "Start Number s / Position p / " and the direction, translated in context "Rules".
    QString describe() const;

    int leadingZeros = 0;
    int startNumber = 0;
    int position = 0;
    bool fromStart = true;
};
