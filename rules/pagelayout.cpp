/*
 * Creates and arranges the small widget groups from which rule pages are put together.
 */
#include "rules/pagelayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace Rules {

QLabel *rightAlignedLabel(QWidget *page)
{
    auto *label = new QLabel(page);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The value is set explicitly because a new spin box stays at 0 when the range includes it: with
// -5 to 5 it would start at 0, not -5.
QSpinBox *fixedSpinBox(QWidget *page, int minimum, int maximum)
{
    auto *spinBox = new QSpinBox(page);
    spinBox->setRange(minimum, maximum);
    spinBox->setValue(minimum);
    spinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return spinBox;
}

void addRow(QGridLayout *grid, int row, QLabel *label, QWidget *field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    label->setBuddy(field);
}

// The layout has no parent yet; the caller must add it to the page's layout.
QHBoxLayout *directionBox(QRadioButton *start, QRadioButton *end)
{
    auto *box = new QHBoxLayout;
    box->addWidget(start);
    box->addWidget(end);
    end->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    start->setChecked(true);
    return box;
}

} // namespace Rules
