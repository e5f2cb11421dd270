#include "rules/insertmetadatapage.h"

#include "rules/insertmetadataentry.h"
#include "rules/pagelayout.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

InsertMetadataPage::InsertMetadataPage(QWidget *parent)
    : RulePage(parent)
    , labelField(Rules::rightAlignedLabel(this))
    , labelDateFormat(Rules::rightAlignedLabel(this))
    , labelFallback(Rules::rightAlignedLabel(this))
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , comboBoxField(new QComboBox(this))
    , lineEditDateFormat(new QLineEdit(InsertMetadataEntry().dateFormat, this))
    , lineEditFallback(new QLineEdit(this))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    for (int field = 0; field < InsertMetadataEntry::fieldCount; ++field)
        comboBoxField->addItem(QString(), field);
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelField, comboBoxField);
    Rules::addRow(grid, 1, labelDateFormat, lineEditDateFormat);
    Rules::addRow(grid, 2, labelFallback, lineEditFallback);
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 3, 0);
    Rules::addRow(grid, 4, labelPosition, spinBoxPosition);
    grid->addWidget(labelDirection, 5, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 5, 1);
    labelDirection->setBuddy(radioButtonStart);
    connect(comboBoxField, &QComboBox::currentIndexChanged, this, &InsertMetadataPage::followField);
}

void InsertMetadataPage::followField()
{
    // Only dates have a format.
    const auto field = InsertMetadataEntry::Field(comboBoxField->currentData().toInt());
    lineEditDateFormat->setEnabled(InsertMetadataEntry::isDate(field));
}

void InsertMetadataPage::retranslate()
{
    for (int field = 0; field < InsertMetadataEntry::fieldCount; ++field)
        comboBoxField->setItemText(
            field, InsertMetadataEntry::fieldName(InsertMetadataEntry::Field(field)));
    labelField->setText(QCoreApplication::translate("Rules", "Field"));
    labelDateFormat->setText(QCoreApplication::translate("Rules", "Date format"));
    labelFallback->setText(QCoreApplication::translate("Rules", "If missing"));
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));

    comboBoxField->setAccessibleName(QCoreApplication::translate("Rules", "Field"));
    comboBoxField->setToolTip(
        QCoreApplication::translate("Rules", "The field of the file that goes into the new name"));
    lineEditDateFormat->setAccessibleName(QCoreApplication::translate("Rules", "Date format"));
    lineEditDateFormat->setToolTip(QCoreApplication::translate("Rules",
        "How dates are written: yyyy year, MM month, dd day, HH hour, mm minute, ss second"));
    lineEditFallback->setAccessibleName(QCoreApplication::translate("Rules", "If missing"));
    lineEditFallback->setToolTip(QCoreApplication::translate(
        "Rules", "The text for files that lack the field (may be empty)"));
    spinBoxPosition->setAccessibleName(QCoreApplication::translate("Rules", "Position"));
    spinBoxPosition->setToolTip(QCoreApplication::translate(
        "Rules", "Where the field goes, in characters from the start or the end"));
    radioButtonStart->setAccessibleName(
        QCoreApplication::translate("Rules", "Count from the start"));
    radioButtonStart->setToolTip(
        QCoreApplication::translate("Rules", "Count the position from the start of the name"));
    radioButtonEnd->setAccessibleName(QCoreApplication::translate("Rules", "Count from the end"));
    radioButtonEnd->setToolTip(
        QCoreApplication::translate("Rules", "Count the position from the end of the name"));
}
