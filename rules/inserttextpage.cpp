/*
 * Builds the form for a text, a position and a direction, and fills in its captions separately.
 * The constructor creates and places the widgets without any wording, so retranslate() has to run
 * once before the page is shown and can run again when the language changes.
 */
#include "rules/inserttextpage.h"

#include "rules/pagelayout.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

// The range 0 to 512 keeps a position entered here from being negative.
InsertTextPage::InsertTextPage(QWidget *parent)
    : RulePage(parent)
    , labelText(Rules::rightAlignedLabel(this))
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , lineEditText(new QLineEdit(this))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelText, lineEditText);
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 1, 0);
    Rules::addRow(grid, 2, labelPosition, spinBoxPosition);
    // The direction row holds a layout instead of a single widget, so addRow() does not fit and
    // the buddy is set by hand.
    grid->addWidget(labelDirection, 3, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 3, 1);
    labelDirection->setBuddy(radioButtonStart);
}

void InsertTextPage::retranslate()
{
    labelText->setText(QCoreApplication::translate("Rules", "Text"));
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));
}
