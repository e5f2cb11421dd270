/*
 * Carries the script and its tick box between the editor page and a ScriptEntry, and passes the
 * work on names to the entry. Methods given a general page or entry cast it first; one of another
 * kind yields null, false, an empty text or the unchanged name instead of an error.
 */
#include "rules/scriptrule.h"

#include "rules/scriptengine.h"
#include "rules/scriptentry.h"
#include "rules/scriptpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPlainTextEdit>

QString ScriptRule::name() const
{
    return QCoreApplication::translate("Rules", "Script");
}

RuleEntry *ScriptRule::createEntry(RulePage *page) const
{
    const auto *scriptPage = qobject_cast<const ScriptPage *>(page);
    if (!scriptPage)
        return nullptr;
    auto *entry = new ScriptEntry;
    // The text is taken as it is, even when it does not compile; problem() is what reports that.
    entry->rule = this;
    entry->code = scriptPage->plainTextEditScript->toPlainText();
    entry->withFields = scriptPage->checkBoxFields->isChecked();
    return entry;
}

QString ScriptRule::describe(const RuleEntry &entry) const
{
    const auto *script = dynamic_cast<const ScriptEntry *>(&entry);
    return script ? script->describe() : QString();
}

bool ScriptRule::showEntry(RulePage *rulePage, const RuleEntry &entry) const
{
    auto *page = qobject_cast<ScriptPage *>(rulePage);
    const auto *script = dynamic_cast<const ScriptEntry *>(&entry);
    if (!page || !script)
        return false;
    // Setting the text sets off the page's own change signal, so its example follows without a
    // call from here.
    page->plainTextEditScript->setPlainText(script->code);
    page->checkBoxFields->setChecked(script->withFields);
    return true;
}

QString ScriptRule::problem(RulePage *rulePage) const
{
    const auto *page = qobject_cast<const ScriptPage *>(rulePage);
    if (!page)
        return QString();
    // Compiles on the calling thread and waits for the answer. The script is not run, so one that
    // compiles but throws for a name counts as having no problem here.
    const ScriptEngine::Result checked
        = ScriptEngine::forThisThread().check(page->plainTextEditScript->toPlainText());
    return checked.ok ? QString() : checked.error;
}

RulePage *ScriptRule::createPage(QWidget *parent) const
{
    auto *page = new ScriptPage(parent);
    // The constructor leaves labels and tooltips empty; this fills them and starts the first
    // example.
    page->retranslate();
    return page;
}

QString ScriptRule::apply(const RuleEntry &entry, QString name, int index) const
{
    // Without a context from the caller the script runs with an empty one, and the notes it leaves
    // are dropped.
    ChainNotes notes;
    return applyWithContext(entry, std::move(name), index, RuleContext(), &notes);
}

QString ScriptRule::applyWithContext(const RuleEntry &entry, QString name, int index,
    const RuleContext &context, ChainNotes *notes) const
{
    const auto *script = dynamic_cast<const ScriptEntry *>(&entry);
    return script ? script->applyTo(name, index, context, *notes) : name;
}

bool ScriptRule::readsFileFields() const
{
    return true;
}

bool ScriptRule::readsFileFields(const RuleEntry &entry) const
{
    const auto *script = dynamic_cast<const ScriptEntry *>(&entry);
    return script && script->withFields;
}
