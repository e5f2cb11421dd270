#include "rules/enumeratepage.h"

#include "rules/pagelayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

EnumeratePage::EnumeratePage(QWidget *parent)
    : RulePage(parent)
    , labelStartNumber(Rules::rightAlignedLabel(this))
    , labelLeadingZeros(Rules::rightAlignedLabel(this))
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , spinBoxStartNumber(Rules::fixedSpinBox(this, 0, 512))
    , spinBoxLeadingZeros(Rules::fixedSpinBox(this, 0, 9))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelStartNumber, spinBoxStartNumber);
    Rules::addRow(grid, 1, labelLeadingZeros, spinBoxLeadingZeros);
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 2, 0);
    Rules::addRow(grid, 3, labelPosition, spinBoxPosition);
    grid->addWidget(labelDirection, 4, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 4, 1);
    labelDirection->setBuddy(radioButtonStart);
}

void EnumeratePage::retranslate()
{
    labelStartNumber->setText(QCoreApplication::translate("Rules", "Start Number"));
    labelLeadingZeros->setText(QCoreApplication::translate("Rules", "Leading Zeros"));
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));
}
