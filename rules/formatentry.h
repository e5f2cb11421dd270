#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>

class FormatTemplate;
class MatchExpression;

// Makes the whole new name from a template (FormatTemplate), optionally with the groups of a
// Match expression found in the name so far. Both are compiled when they are set; a file whose
// name does not match keeps its name, and its row learns why.
class FormatEntry final : public RuleEntry
{
public:
    FormatEntry();
    ~FormatEntry() override;

    std::unique_ptr<RuleEntry> clone() const override;

    // Sets and compiles the template and the expression (empty: none).
    void setTemplate(const QString &text, const QString &match = QString());
    const QString &templateText() const { return text; }
    const QString &matchText() const { return expression; }

    // Why the template or the expression cannot be used, for the user, translated in context
    // "Rules"; empty when both can. problemPosition is the character offset (from 0) in the one
    // at fault, and problemInMatch says which it is.
    QString problem() const;
    qsizetype problemPosition() const;
    bool problemInMatch() const;

    // The new name; an entry with a problem leaves the name as it is.
    QString applyTo(
        const QString &name, int row, const RuleContext &context, ChainNotes &notes) const;
    // The template, and the Match expression after it when there is one.
    QString describe() const;
    bool readsFileFields() const;
    // The content hashes the template needs (ContentHashes::Kind flags).
    int hashKinds() const;

    // The template that stands for an entry made without one.
    static QString defaultTemplate();

private:
    struct Compiled;
    QString text;
    QString expression;
    // Shared by copies of the entry; never changed once made.
    std::shared_ptr<const Compiled> compiled;
};
