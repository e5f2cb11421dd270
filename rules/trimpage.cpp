/*
 * Lays out the trim settings as a small form: two labelled spin boxes, then a pair of radio
 * buttons for the direction. Building the widgets and giving them their texts are separate steps,
 * so retranslate() has to follow construction before the page is shown.
 */
#include "rules/trimpage.h"

#include "rules/pagelayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

TrimPage::TrimPage(QWidget *parent)
    : RulePage(parent)
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelLength(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , spinBoxLength(Rules::fixedSpinBox(this, 1, 512))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelPosition, spinBoxPosition);
    Rules::addRow(grid, 1, labelLength, spinBoxLength);
    grid->addWidget(labelDirection, 2, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 2, 1);
    // The expanding spacer takes the spare height, which keeps the rows above it together at the
    // top.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    labelDirection->setBuddy(radioButtonStart);
}

// Changes texts only, so it can run again after a change of language without losing the values
// entered.
void TrimPage::retranslate()
{
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelLength->setText(QCoreApplication::translate("Rules", "Length"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));
}
