/*
 * Connects the numbering page with its entries: createEntry turns the controls into an entry,
 * showEntry does the reverse, and apply passes each name with its row to the entry. The two
 * copying methods have to cover the same five fields, or a setting is lost when an entry is
 * edited.
 */
#include "rules/enumeraterule.h"

#include "rules/enumerateentry.h"
#include "rules/enumeratepage.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>

QString EnumerateRule::name() const
{
    return QCoreApplication::translate("Rules", "Enumerate");
}

RuleEntry *EnumerateRule::createEntry(RulePage *page) const
{
    // The cast gives null for a null page as well as for a page of another rule.
    const auto *enumeratePage = qobject_cast<const EnumeratePage *>(page);
    if (!enumeratePage)
        return nullptr;
    // The caller takes over the new entry, which points back to this rule.
    auto *entry = new EnumerateEntry;
    entry->rule = this;
    entry->leadingZeros = enumeratePage->spinBoxLeadingZeros->value();
    entry->startNumber = enumeratePage->spinBoxStartNumber->value();
    entry->step = enumeratePage->spinBoxStep->value();
    entry->position = enumeratePage->spinBoxPosition->value();
    entry->fromStart = enumeratePage->radioButtonStart->isChecked();
    return entry;
}

QString EnumerateRule::describe(const RuleEntry &entry) const
{
    const auto *enumerate = dynamic_cast<const EnumerateEntry *>(&entry);
    return enumerate ? enumerate->describe() : QString();
}

bool EnumerateRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<EnumeratePage *>(rulePage);
    const auto *enumerate = dynamic_cast<const EnumerateEntry *>(&entry);
    if (!page || !enumerate)
        return false;
    // A spin box pulls a value outside its range to the nearest limit, so an entry beyond the
    // limits would show, and be read back, with other numbers.
    page->spinBoxStartNumber->setValue(enumerate->startNumber);
    page->spinBoxStep->setValue(enumerate->step);
    page->spinBoxLeadingZeros->setValue(enumerate->leadingZeros);
    page->spinBoxPosition->setValue(enumerate->position);
    (enumerate->fromStart ? page->radioButtonStart : page->radioButtonEnd)->setChecked(true);
    return true;
}

RulePage *EnumerateRule::createPage(QWidget *parent) const
{
    auto *page = new EnumeratePage(parent);
    page->retranslate();
    return page;
}

QString EnumerateRule::apply(const RuleEntry &entry, QString name, int index) const
{
    // The index counts as the row: start 10, step 5 and index 2 give 20, written "0020" with three
    // leading zeros. The name is moved only when the cast succeeds, so otherwise it is returned
    // intact.
    const auto *enumerate = dynamic_cast<const EnumerateEntry *>(&entry);
    return enumerate ? enumerate->applyTo(std::move(name), index) : name;
}
