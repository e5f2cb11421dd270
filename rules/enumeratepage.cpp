/*
 * Builds the grid in which a running number is set up: how it counts and is written above the gap,
 * where it goes in the name below. The ranges given to the spin boxes matter beyond the page,
 * because EnumerateRule copies their values into the entry without checking them again. Texts come
 * from retranslate alone, which has to follow construction.
 */
#include "rules/enumeratepage.h"

#include "rules/enumerateentry.h"
#include "rules/pagelayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

// Step is the one field that goes below zero, so numbers can turn negative: start 5 with step -2
// gives -1 in row 3. Nine leading zeros mean a number of at least ten characters, as the entry
// adds one to the value.
EnumeratePage::EnumeratePage(QWidget *parent)
    : RulePage(parent)
    , labelStartNumber(Rules::rightAlignedLabel(this))
    , labelLeadingZeros(Rules::rightAlignedLabel(this))
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , labelStep(Rules::rightAlignedLabel(this))
    , spinBoxStartNumber(Rules::fixedSpinBox(this, 0, EnumerateEntry::maxStartNumber))
    , spinBoxLeadingZeros(Rules::fixedSpinBox(this, 0, 9))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , spinBoxStep(Rules::fixedSpinBox(this, -EnumerateEntry::maxStep, EnumerateEntry::maxStep))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelStartNumber, spinBoxStartNumber);
    // Beside the start number: the rows below keep their places.
    grid->addWidget(labelStep, 0, 2);
    grid->addWidget(spinBoxStep, 0, 3);
    labelStep->setBuddy(spinBoxStep);
    // The same default as in EnumerateEntry; a step of 0 would give every file the same number.
    spinBoxStep->setValue(1);
    Rules::addRow(grid, 1, labelLeadingZeros, spinBoxLeadingZeros);
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
    Rules::addRow(grid, 3, labelPosition, spinBoxPosition);
    grid->addWidget(labelDirection, 4, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 4, 1);
    // A label has one buddy, so its shortcut leads to the first button of the pair.
    labelDirection->setBuddy(radioButtonStart);
}

void EnumeratePage::retranslate()
{
    labelStartNumber->setText(QCoreApplication::translate("Rules", "Start Number"));
    labelLeadingZeros->setText(QCoreApplication::translate("Rules", "Leading Zeros"));
    labelStep->setText(QCoreApplication::translate("Rules", "Step"));
    spinBoxStep->setToolTip(QCoreApplication::translate(
        "Rules", "Added to the number from one file to the next; negative counts down"));
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    // These two words are the ones EnumerateEntry::describe looks up, so page and description
    // agree in every language.
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));
}
