/*
 * Carries insert-metadata settings between an editor page, an entry object and a renamed string.
 * createEntry() reads the page's widgets into a new entry and showEntry() writes an entry back
 * into them, so a setting added to one must be added to the other. Naming and describing work
 * through the entry, whose concrete type is checked by a cast before each use.
 */
#include "rules/insertmetadatarule.h"

#include "rules/insertmetadataentry.h"
#include "rules/insertmetadatapage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <utility>

QString InsertMetadataRule::name() const
{
    return QCoreApplication::translate("Rules", "Insert Metadata");
}

// Returns null when the page is of another type. The entry points back to this rule, and nothing
// here keeps a pointer to the entry.
RuleEntry *InsertMetadataRule::createEntry(RulePage *page) const
{
    const auto *metadataPage = qobject_cast<const InsertMetadataPage *>(page);
    if (!metadataPage)
        return nullptr;
    auto *entry = new InsertMetadataEntry;
    entry->rule = this;
    entry->field = InsertMetadataEntry::Field(metadataPage->comboBoxField->currentData().toInt());
    entry->dateFormat = metadataPage->lineEditDateFormat->text();
    entry->fallback = metadataPage->lineEditFallback->text();
    // A negative value means that no fallback field was chosen, and entry->fallbackField is then
    // left as constructed.
    const int fallbackField = metadataPage->comboBoxFallbackField->currentData().toInt();
    if (fallbackField >= 0)
        entry->fallbackField = InsertMetadataEntry::Field(fallbackField);
    // Hours and minutes are added with their signs: -1 and -30 give -90. Division truncates toward
    // zero, so showEntry() gets -1 and -30 back from it.
    entry->shiftMinutes = metadataPage->spinBoxShiftHours->value() * 60
        + metadataPage->spinBoxShiftMinutes->value();
    entry->subSeconds = metadataPage->checkBoxSubSeconds->isChecked();
    entry->position = metadataPage->spinBoxPosition->value();
    entry->fromStart = metadataPage->radioButtonStart->isChecked();
    return entry;
}

QString InsertMetadataRule::describe(const RuleEntry &entry) const
{
    const auto *metadata = dynamic_cast<const InsertMetadataEntry *>(&entry);
    return metadata ? metadata->describe() : QString();
}

bool InsertMetadataRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<InsertMetadataPage *>(rulePage);
    const auto *metadata = dynamic_cast<const InsertMetadataEntry *>(&entry);
    if (!page || !metadata)
        return false;
    page->comboBoxField->setCurrentIndex(page->comboBoxField->findData(int(metadata->field)));
    page->lineEditDateFormat->setText(metadata->dateFormat);
    page->lineEditFallback->setText(metadata->fallback);
    // An entry without a fallback field looks for -1, and a value that is not in the list selects
    // row 0 instead of clearing the box.
    page->comboBoxFallbackField->setCurrentIndex(
        std::max(page->comboBoxFallbackField->findData(
                     metadata->fallbackField ? int(*metadata->fallbackField) : -1),
            0));
    // Both parts take the shift's sign, so every shift shows as it was entered.
    page->spinBoxShiftHours->setValue(metadata->shiftMinutes / 60);
    page->spinBoxShiftMinutes->setValue(metadata->shiftMinutes % 60);
    page->checkBoxSubSeconds->setChecked(metadata->subSeconds);
    page->spinBoxPosition->setValue(metadata->position);
    (metadata->fromStart ? page->radioButtonStart : page->radioButtonEnd)->setChecked(true);
    return true;
}

RulePage *InsertMetadataRule::createPage(QWidget *parent) const
{
    auto *page = new InsertMetadataPage(parent);
    page->retranslate();
    return page;
}

// Runs with an empty context; the notes collected on the way are dropped with the local object.
QString InsertMetadataRule::apply(const RuleEntry &entry, QString name, int index) const
{
    ChainNotes notes;
    return applyWithContext(entry, std::move(name), index, RuleContext(), &notes);
}

// The notes pointer must not be null for a metadata entry. An entry of another type returns the
// name unchanged.
QString InsertMetadataRule::applyWithContext(
    const RuleEntry &entry, QString name, int, const RuleContext &context, ChainNotes *notes) const
{
    const auto *metadata = dynamic_cast<const InsertMetadataEntry *>(&entry);
    return metadata ? metadata->applyTo(std::move(name), context, *notes) : name;
}

bool InsertMetadataRule::readsFileFields() const
{
    return true;
}
