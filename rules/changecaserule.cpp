/*
 * Carries the letter case settings between the page and the entry: createEntry reads the controls
 * into a new entry, showEntry writes an entry back to them, and describe and apply leave the work
 * to the entry. Pages and entries arrive as base types and are cast first; one of another kind
 * gives null, false, an empty text or the unchanged name.
 */
#include "rules/changecaserule.h"

#include "rules/changecaseentry.h"
#include "rules/changecasepage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

#include <utility>

QString ChangeCaseRule::name() const
{
    return QCoreApplication::translate("Rules", "Change Case");
}

RuleEntry *ChangeCaseRule::createEntry(RulePage *page) const
{
    const auto *casePage = qobject_cast<const ChangeCasePage *>(page);
    if (!casePage)
        return nullptr;
    // Nothing owns the entry yet when it is returned: the caller has to take it over.
    auto *entry = new ChangeCaseEntry;
    entry->rule = this;
    entry->firstLetters = casePage->radioButtonFirstLetters->isChecked();
    entry->upperCase = casePage->radioButtonUpperCase->isChecked();
    entry->lowerCase = casePage->radioButtonLowerCase->isChecked();
    entry->ignoreExtension = casePage->checkBoxIgnoreExtension->isChecked();
    return entry;
}

QString ChangeCaseRule::describe(const RuleEntry &entry) const
{
    const auto *changeCase = dynamic_cast<const ChangeCaseEntry *>(&entry);
    return changeCase ? changeCase->describe() : QString();
}

bool ChangeCaseRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<ChangeCasePage *>(rulePage);
    const auto *changeCase = dynamic_cast<const ChangeCaseEntry *>(&entry);
    if (!page || !changeCase)
        return false;
    // First letters are tested first, as in applyTo, so the page shows the mode that takes effect.
    // An entry with no mode set shows as lower case.
    QRadioButton *mode = changeCase->firstLetters ? page->radioButtonFirstLetters
        : changeCase->upperCase                   ? page->radioButtonUpperCase
                                                  : page->radioButtonLowerCase;
    mode->setChecked(true);
    page->checkBoxIgnoreExtension->setChecked(changeCase->ignoreExtension);
    return true;
}

RulePage *ChangeCaseRule::createPage(QWidget *parent) const
{
    auto *page = new ChangeCasePage(parent);
    page->retranslate();
    return page;
}

QString ChangeCaseRule::apply(const RuleEntry &entry, QString name, int) const
{
    // The row is ignored, since the case of a name does not depend on its place in the list.
    const auto *changeCase = dynamic_cast<const ChangeCaseEntry *>(&entry);
    return changeCase ? changeCase->applyTo(std::move(name)) : name;
}
