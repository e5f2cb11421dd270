/*
 * Carries one set of search-and-replace values between an editor page and an entry, and leaves the
 * renaming itself to that entry. createEntry copies the widgets into a new ReplaceEntry, and
 * showEntry copies an entry back into the widgets. Pages and entries arrive as base types, so
 * every method that is given one casts it first and answers a mismatch with a null, false, empty
 * or unchanged result.
 */
#include "rules/replacerule.h"

#include "rules/replaceentry.h"
#include "rules/replacepage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

QString ReplaceRule::name() const
{
    return QCoreApplication::translate("Rules", "Replace");
}

RuleEntry *ReplaceRule::createEntry(RulePage *page) const
{
    const auto *replacePage = qobject_cast<const ReplacePage *>(page);
    if (!replacePage)
        return nullptr;
    // problem() is not consulted here: an expression it rejects is still copied into the entry.
    auto *entry = new ReplaceEntry;
    entry->rule = this;
    entry->searchText = replacePage->lineEditSearch->text();
    entry->replaceText = replacePage->lineEditReplace->text();
    entry->isRegExp = replacePage->toolButtonRegExp->isChecked();
    entry->ignoreCase = replacePage->checkBoxIgnoreCase->isChecked();
    return entry;
}

QString ReplaceRule::describe(const RuleEntry &entry) const
{
    const auto *replace = dynamic_cast<const ReplaceEntry *>(&entry);
    return replace ? replace->describe() : QString();
}

bool ReplaceRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<ReplacePage *>(rulePage);
    const auto *replace = dynamic_cast<const ReplaceEntry *>(&entry);
    // Both casts are tested before the first setter, so a false result leaves the page untouched.
    if (!page || !replace)
        return false;
    page->lineEditSearch->setText(replace->searchText);
    page->lineEditReplace->setText(replace->replaceText);
    page->toolButtonRegExp->setChecked(replace->isRegExp);
    page->checkBoxIgnoreCase->setChecked(replace->ignoreCase);
    return true;
}

QString ReplaceRule::problem(RulePage *rulePage) const
{
    const auto *page = qobject_cast<const ReplacePage *>(rulePage);
    return page ? page->problem() : QString();
}

RulePage *ReplaceRule::createPage(QWidget *parent) const
{
    auto *page = new ReplacePage(parent);
    page->retranslate();
    return page;
}

QString ReplaceRule::apply(const RuleEntry &entry, QString name, int) const
{
    const auto *replace = dynamic_cast<const ReplaceEntry *>(&entry);
    // Only the chosen branch runs, so name is still intact when it is returned unchanged.
    return replace ? replace->applyTo(std::move(name)) : name;
}
