/*
 * Connects the Format rule to the rest of the program: it turns a FormatPage into a FormatEntry
 * and back, and passes questions about an entry on to that entry. It holds no state itself. Pages
 * and entries arrive as base types and are cast first; one of another kind gives a neutral answer,
 * such as null, false or the unchanged name.
 */
#include "rules/formatrule.h"

#include "rules/formatentry.h"
#include "rules/formatpage.h"

#include <QCoreApplication>
#include <QLineEdit>

QString FormatRule::name() const
{
    return QCoreApplication::translate("Rules", "Format");
}

RuleEntry *FormatRule::createEntry(RulePage *page) const
{
    const auto *formatPage = qobject_cast<const FormatPage *>(page);
    if (!formatPage)
        return nullptr;
    // An entry is made even when the template has a problem; problem() has to be asked separately.
    // Nothing here keeps the entry, so the caller takes it over.
    auto *entry = new FormatEntry;
    entry->rule = this;
    entry->setTemplate(formatPage->lineEditTemplate->text(), formatPage->lineEditMatch->text());
    return entry;
}

QString FormatRule::describe(const RuleEntry &entry) const
{
    const auto *format = dynamic_cast<const FormatEntry *>(&entry);
    return format ? format->describe() : QString();
}

bool FormatRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<FormatPage *>(rulePage);
    const auto *format = dynamic_cast<const FormatEntry *>(&entry);
    if (!page || !format)
        return false;
    // Each setText() that changes a field runs the page's check(), so the example is right once
    // both are set.
    page->lineEditTemplate->setText(format->templateText());
    page->lineEditMatch->setText(format->matchText());
    return true;
}

QString FormatRule::problem(RulePage *rulePage) const
{
    const auto *page = qobject_cast<const FormatPage *>(rulePage);
    return page ? page->problem() : QString();
}

RulePage *FormatRule::createPage(QWidget *parent) const
{
    auto *page = new FormatPage(parent);
    page->retranslate();
    return page;
}

QString FormatRule::apply(const RuleEntry &entry, QString name, int index) const
{
    // applyWithContext() dereferences its notes, so they must exist even though they are dropped
    // here.
    ChainNotes notes;
    return applyWithContext(entry, std::move(name), index, RuleContext(), &notes);
}

QString FormatRule::applyWithContext(const RuleEntry &entry, QString name, int index,
    const RuleContext &context, ChainNotes *notes) const
{
    const auto *format = dynamic_cast<const FormatEntry *>(&entry);
    return format ? format->applyTo(name, index, context, *notes) : name;
}

bool FormatRule::readsFileFields() const
{
    // Answers for the rule kind, as some templates read fields; the overload below answers for one
    // entry.
    return true;
}

bool FormatRule::readsFileFields(const RuleEntry &entry) const
{
    const auto *format = dynamic_cast<const FormatEntry *>(&entry);
    return format && format->readsFileFields();
}

int FormatRule::contentHashes(const RuleEntry &entry) const
{
    const auto *format = dynamic_cast<const FormatEntry *>(&entry);
    return format ? format->hashKinds() : 0;
}
