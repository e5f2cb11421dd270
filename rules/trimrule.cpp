/*
 * Moves trim settings between the editor page and an entry, and hands describing and applying to
 * the entry itself. Pages and entries arrive as base types, so they are cast first, and one of
 * another kind gives an empty result, false or the unchanged name.
 */
#include "rules/trimrule.h"

#include "rules/trimentry.h"
#include "rules/trimpage.h"

#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>

#include <utility>

QString TrimRule::name() const
{
    return QCoreApplication::translate("Rules", "Trim");
}

RuleEntry *TrimRule::createEntry(RulePage *page) const
{
    const auto *trimPage = qobject_cast<const TrimPage *>(page);
    if (!trimPage)
        return nullptr;
    // Nothing here keeps the new entry, so it passes to the caller.
    auto *entry = new TrimEntry;
    entry->rule = this;
    entry->position = trimPage->spinBoxPosition->value();
    entry->length = trimPage->spinBoxLength->value();
    entry->fromStart = trimPage->radioButtonStart->isChecked();
    return entry;
}

QString TrimRule::describe(const RuleEntry &entry) const
{
    const auto *trim = dynamic_cast<const TrimEntry *>(&entry);
    return trim ? trim->describe() : QString();
}

bool TrimRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<TrimPage *>(rulePage);
    const auto *trim = dynamic_cast<const TrimEntry *>(&entry);
    // Both casts are tested before a widget is touched, so a false return leaves the page as it
    // was.
    if (!page || !trim)
        return false;
    page->spinBoxPosition->setValue(trim->position);
    page->spinBoxLength->setValue(trim->length);
    (trim->fromStart ? page->radioButtonStart : page->radioButtonEnd)->setChecked(true);
    return true;
}

RulePage *TrimRule::createPage(QWidget *parent) const
{
    // The constructor sets no texts, hence the retranslate() call before the page is handed out.
    auto *page = new TrimPage(parent);
    page->retranslate();
    return page;
}

QString TrimRule::apply(const RuleEntry &entry, QString name, int) const
{
    const auto *trim = dynamic_cast<const TrimEntry *>(&entry);
    // The name is moved only when the cast succeeded; otherwise it is still intact to return.
    return trim ? trim->applyTo(std::move(name)) : name;
}
