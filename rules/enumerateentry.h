#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>

// Inserts a running number, the start number plus step times the file's row, into the name.
class EnumerateEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    // The number is written with at least leadingZeros + 1 digits (zero-filled, never cut) and
    // inserted like the Insert Text rule inserts its text.
    QString applyTo(QString name, int row) const;
    // "Start Number s / Position p / " and the direction, translated in context "Rules"; with
    // "Step k / " after the start number when the step is not 1.
    QString describe() const;

    // The limits of the page (and of a stored chain).
    static constexpr int maxStartNumber = 999'999'999;
    static constexpr int maxStep = 1'000'000;

    int leadingZeros = 0;
    int startNumber = 0;
    int step = 1;
    int position = 0;
    bool fromStart = true;
};
