/*
 * Moves insert-text settings between the editor page, an entry and the name being changed.
 * createEntry() and showEntry() are mirror images over the same three widgets, and apply() leaves
 * the insertion itself to the entry.
 */
#include "rules/inserttextrule.h"

#include "rules/inserttextentry.h"
#include "rules/inserttextpage.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>

QString InsertTextRule::name() const
{
    return QCoreApplication::translate("Rules", "Insert Text");
}

// Returns null for a page of another type; otherwise the caller receives a new entry that points
// back to this rule.
RuleEntry *InsertTextRule::createEntry(RulePage *page) const
{
    const auto *insertPage = qobject_cast<const InsertTextPage *>(page);
    if (!insertPage)
        return nullptr;
    auto *entry = new InsertTextEntry;
    entry->rule = this;
    entry->text = insertPage->lineEditText->text();
    entry->position = insertPage->spinBoxPosition->value();
    entry->fromStart = insertPage->radioButtonStart->isChecked();
    return entry;
}

QString InsertTextRule::describe(const RuleEntry &entry) const
{
    const auto *insert = dynamic_cast<const InsertTextEntry *>(&entry);
    return insert ? insert->describe() : QString();
}

// Both casts are checked before any widget is touched, so a false result leaves the page as it
// was. Checking one radio button unchecks the other, as they share a parent.
bool InsertTextRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<InsertTextPage *>(rulePage);
    const auto *insert = dynamic_cast<const InsertTextEntry *>(&entry);
    if (!page || !insert)
        return false;
    page->lineEditText->setText(insert->text);
    page->spinBoxPosition->setValue(insert->position);
    (insert->fromStart ? page->radioButtonStart : page->radioButtonEnd)->setChecked(true);
    return true;
}

RulePage *InsertTextRule::createPage(QWidget *parent) const
{
    auto *page = new InsertTextPage(parent);
    page->retranslate();
    return page;
}

// The name is moved only when the cast succeeds, so an entry of another type gives it back
// unchanged.
QString InsertTextRule::apply(const RuleEntry &entry, QString name, int) const
{
    const auto *insert = dynamic_cast<const InsertTextEntry *>(&entry);
    return insert ? insert->applyTo(std::move(name)) : name;
}
