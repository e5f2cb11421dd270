/*
 * Builds the form for inserting a metadata field into a name, lays it out in a grid and gives it
 * its texts. The constructor adds the choosers' items without text, and retranslate() fills them
 * in by index, so it has to run before the page can be read and again when the language changes.
 * Each item's data holds its field's number, which keeps the choice independent of the
 * translation. followField() reads that number when another field is picked and enables the
 * settings that apply to it.
 */
#include "rules/insertmetadatapage.h"

#include "rules/insertmetadataentry.h"
#include "rules/pagelayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>

// The date format starts with the default of a fresh InsertMetadataEntry, so that default is
// written down in one place. The hours reach from -9999 to 9999, as maxShiftMinutes / 60 drops the
// remainder of 59; with the 59 of the minutes box, the two together come to exactly
// maxShiftMinutes.
InsertMetadataPage::InsertMetadataPage(QWidget *parent)
    : RulePage(parent)
    , labelField(Rules::rightAlignedLabel(this))
    , labelDateFormat(Rules::rightAlignedLabel(this))
    , labelFallbackField(Rules::rightAlignedLabel(this))
    , labelFallback(Rules::rightAlignedLabel(this))
    , labelShift(Rules::rightAlignedLabel(this))
    , labelPosition(Rules::rightAlignedLabel(this))
    , labelDirection(Rules::rightAlignedLabel(this))
    , comboBoxField(new QComboBox(this))
    , lineEditDateFormat(new QLineEdit(InsertMetadataEntry().dateFormat, this))
    , comboBoxFallbackField(new QComboBox(this))
    , lineEditFallback(new QLineEdit(this))
    , spinBoxShiftHours(Rules::fixedSpinBox(this, -InsertMetadataEntry::maxShiftMinutes / 60,
          InsertMetadataEntry::maxShiftMinutes / 60))
    , spinBoxShiftMinutes(Rules::fixedSpinBox(this, -59, 59))
    , checkBoxSubSeconds(new QCheckBox(this))
    , spinBoxPosition(Rules::fixedSpinBox(this, 0, 512))
    , radioButtonStart(new QRadioButton(this))
    , radioButtonEnd(new QRadioButton(this))
{
    // Added in the order of the enum, so an item's index equals its field's number. retranslate()
    // relies on this.
    for (int field = 0; field < InsertMetadataEntry::fieldCount; ++field)
        comboBoxField->addItem(QString(), field);
    // The data -1 matches no Field and stands for no other date. The other two items are the
    // fields for which isDate() is true.
    comboBoxFallbackField->addItem(QString(), -1);
    comboBoxFallbackField->addItem(QString(), int(InsertMetadataEntry::Field::DateTaken));
    comboBoxFallbackField->addItem(QString(), int(InsertMetadataEntry::Field::Modified));
    // A new page starts without a clock shift.
    spinBoxShiftHours->setValue(0);
    spinBoxShiftMinutes->setValue(0);
    auto *shift = new QHBoxLayout;
    shift->addWidget(spinBoxShiftHours);
    shift->addWidget(spinBoxShiftMinutes);
    shift->addWidget(checkBoxSubSeconds, 1);
    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelField, comboBoxField);
    Rules::addRow(grid, 1, labelDateFormat, lineEditDateFormat);
    Rules::addRow(grid, 2, labelFallbackField, comboBoxFallbackField);
    Rules::addRow(grid, 3, labelFallback, lineEditFallback);
    // This row holds several widgets in a layout, and a label's buddy must be a single widget, so
    // the hours box is made the buddy by hand. The direction row below does the same with its
    // first button.
    grid->addWidget(labelShift, 4, 0);
    grid->addLayout(shift, 4, 1);
    labelShift->setBuddy(spinBoxShiftHours);
    // A fixed gap that sets the choice of the field apart from the place where it is inserted.
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Fixed, QSizePolicy::Fixed), 5, 0);
    Rules::addRow(grid, 6, labelPosition, spinBoxPosition);
    grid->addWidget(labelDirection, 7, 0);
    grid->addLayout(Rules::directionBox(radioButtonStart, radioButtonEnd), 7, 1);
    labelDirection->setBuddy(radioButtonStart);
    // Connected after the choosers are filled, so adding the items does not call followField(). No
    // first call is needed: the chooser starts on its first item, the date taken, for which all
    // the settings apply and the widgets are enabled by default.
    connect(comboBoxField, &QComboBox::currentIndexChanged, this, &InsertMetadataPage::followField);
}

void InsertMetadataPage::followField()
{
    // Only dates have a format, another date and a clock.
    const auto field = InsertMetadataEntry::Field(comboBoxField->currentData().toInt());
    // The fallback text is left out of the list below, since a file can lack any kind of field.
    // Disabling a widget keeps its value, so a format or shift already entered is still there when
    // the user returns to a date.
    const bool isDate = InsertMetadataEntry::isDate(field);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             lineEditDateFormat, comboBoxFallbackField, spinBoxShiftHours, spinBoxShiftMinutes })
        widget->setEnabled(isDate);
    // Narrower than the other date settings, because InsertMetadataEntry::dateOf() uses the
    // fractions only for the date taken.
    checkBoxSubSeconds->setEnabled(field == InsertMetadataEntry::Field::DateTaken);
}

// Sets texts, names and tooltips only. The entered values and the selected items stay as they are,
// so it can run again while the page is in use.
void InsertMetadataPage::retranslate()
{
    // Changing an item's text does not change the current index, so followField() is not called
    // from here.
    for (int field = 0; field < InsertMetadataEntry::fieldCount; ++field)
        comboBoxField->setItemText(
            field, InsertMetadataEntry::fieldName(InsertMetadataEntry::Field(field)));
    labelField->setText(QCoreApplication::translate("Rules", "Field"));
    labelDateFormat->setText(QCoreApplication::translate("Rules", "Date format"));
    // The indexes 0, 1 and 2 follow the order in which the constructor added the items.
    comboBoxFallbackField->setItemText(0, QCoreApplication::translate("Rules", "No other date"));
    comboBoxFallbackField->setItemText(
        1, InsertMetadataEntry::fieldName(InsertMetadataEntry::Field::DateTaken));
    comboBoxFallbackField->setItemText(
        2, InsertMetadataEntry::fieldName(InsertMetadataEntry::Field::Modified));
    labelFallbackField->setText(QCoreApplication::translate("Rules", "Else date"));
    labelFallback->setText(QCoreApplication::translate("Rules", "If missing"));
    labelShift->setText(QCoreApplication::translate("Rules", "Clock shift"));
    // The suffixes start with a space because the spin box puts them directly after the number.
    // They also tell the two boxes apart, which share one label.
    spinBoxShiftHours->setSuffix(QCoreApplication::translate("Rules", " h"));
    spinBoxShiftMinutes->setSuffix(QCoreApplication::translate("Rules", " min"));
    checkBoxSubSeconds->setText(QCoreApplication::translate("Rules", "Sub-seconds"));
    labelPosition->setText(QCoreApplication::translate("Rules", "Position"));
    labelDirection->setText(QCoreApplication::translate("Rules", "Direction"));
    radioButtonStart->setText(QCoreApplication::translate("Rules", "Start"));
    radioButtonEnd->setText(QCoreApplication::translate("Rules", "End"));

    comboBoxField->setAccessibleName(QCoreApplication::translate("Rules", "Field"));
    comboBoxField->setToolTip(
        QCoreApplication::translate("Rules", "The field of the file that goes into the new name"));
    lineEditDateFormat->setAccessibleName(QCoreApplication::translate("Rules", "Date format"));
    // The letters are part of QDateTime's syntax and are the same in every language, so a
    // translation has to keep them and translate only the words beside them.
    lineEditDateFormat->setToolTip(QCoreApplication::translate("Rules",
        "How dates are written: yyyy year, MM month, dd day, HH hour, mm minute, ss second"));
    comboBoxFallbackField->setAccessibleName(QCoreApplication::translate("Rules", "Else date"));
    comboBoxFallbackField->setToolTip(QCoreApplication::translate(
        "Rules", "The date written instead when the file lacks the chosen date"));
    // The visible label belongs to the whole row, so each of the two boxes needs a name of its own
    // for a screen reader.
    spinBoxShiftHours->setAccessibleName(
        QCoreApplication::translate("Rules", "Clock shift in hours"));
    spinBoxShiftHours->setToolTip(QCoreApplication::translate(
        "Rules", "Hours added to the dates, for a camera whose clock was wrong (may be negative)"));
    spinBoxShiftMinutes->setAccessibleName(
        QCoreApplication::translate("Rules", "Clock shift in minutes"));
    spinBoxShiftMinutes->setToolTip(QCoreApplication::translate(
        "Rules", "Minutes added to the dates, besides the hours (may be negative)"));
    checkBoxSubSeconds->setAccessibleName(QCoreApplication::translate("Rules", "Sub-seconds"));
    // The fractions reach the name only through zzz. With the default format, which ends in
    // seconds, ticking the box changes nothing in the name.
    checkBoxSubSeconds->setToolTip(QCoreApplication::translate("Rules",
        "Write the camera's fractions of a second where the date format has zzz, so the photos "
        "of a burst get names of their own"));
    lineEditFallback->setAccessibleName(QCoreApplication::translate("Rules", "If missing"));
    lineEditFallback->setToolTip(QCoreApplication::translate(
        "Rules", "The text for files that lack the field (may be empty)"));
    spinBoxPosition->setAccessibleName(QCoreApplication::translate("Rules", "Position"));
    spinBoxPosition->setToolTip(QCoreApplication::translate(
        "Rules", "Where the field goes, in characters from the start or the end"));
    // "Start" says little when read out alone, so the accessible name tells what is counted from
    // there.
    radioButtonStart->setAccessibleName(
        QCoreApplication::translate("Rules", "Count from the start"));
    radioButtonStart->setToolTip(
        QCoreApplication::translate("Rules", "Count the position from the start of the name"));
    radioButtonEnd->setAccessibleName(QCoreApplication::translate("Rules", "Count from the end"));
    radioButtonEnd->setToolTip(
        QCoreApplication::translate("Rules", "Count the position from the end of the name"));
}
