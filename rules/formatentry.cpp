/*
 * Builds new names from a template, which can draw on the groups of an optional match expression.
 * setTemplate compiles both into one Compiled object, and the methods that run or query the entry
 * read from it. An error found there is kept as a text with its position, and from then on applyTo
 * returns names unchanged.
 */
#include "rules/formatentry.h"

#include "rules/formattemplate.h"
#include "rules/matchexpression.h"

#include <QCoreApplication>

// An empty problem means the entry can run. Otherwise position is a zero-based index into the
// expression when inMatch is set, and into the template when it is not.
struct FormatEntry::Compiled
{
    FormatTemplate format;
    std::unique_ptr<MatchExpression> match; // null without an expression
    QString problem;
    qsizetype position = -1;
    bool inMatch = false;
};

FormatEntry::FormatEntry()
{
    // The other methods use compiled without a null check, so it has to be set from the start.
    setTemplate(defaultTemplate());
}

FormatEntry::~FormatEntry() = default;

std::unique_ptr<RuleEntry> FormatEntry::clone() const
{
    // The compiled template and expression are never changed once made: the copy shares them.
    return std::make_unique<FormatEntry>(*this);
}

QString FormatEntry::defaultTemplate()
{
    return QStringLiteral("{name}{ext}");
}

void FormatEntry::setTemplate(const QString &templateText, const QString &match)
{
    text = templateText;
    expression = match;
    // A new object is filled and put in place at the end, never the current one changed: clones
    // may still share that.
    auto made = std::make_shared<Compiled>();
    made->format = FormatTemplate(text);
    if (!expression.isEmpty()) {
        made->match = std::make_unique<MatchExpression>(expression);
        if (!made->match->isValid()) {
            // The expression is reported first, and a faulty template shows up only once it is
            // mended. The message counts from 1: offset 4 reads as character 5, while the stored
            // position stays 4.
            made->problem = QCoreApplication::translate(
                "Rules", "The Match expression is not valid at character %1: %2")
                                .arg(made->match->errorOffset() + 1)
                                .arg(made->match->errorText());
            made->position = made->match->errorOffset();
            made->inMatch = true;
            compiled = std::move(made);
            return;
        }
    }
    // Validity is tested again after binding, so that an error in the use of groups is reported
    // like one in the template itself. Without an expression the pointer is null.
    if (made->format.isValid())
        made->format.bindGroups(made->match.get());
    if (!made->format.isValid()) {
        made->problem
            = QCoreApplication::translate("Rules", "The template is not valid at character %1: %2")
                  .arg(made->format.errorPosition() + 1)
                  .arg(made->format.errorText());
        made->position = made->format.errorPosition();
    }
    compiled = std::move(made);
}

QString FormatEntry::problem() const
{
    return compiled->problem;
}

qsizetype FormatEntry::problemPosition() const
{
    return compiled->position;
}

bool FormatEntry::problemInMatch() const
{
    return compiled->inMatch;
}

QString FormatEntry::applyTo(
    const QString &name, int row, const RuleContext &context, ChainNotes &notes) const
{
    const Compiled &made = *compiled;
    if (!made.problem.isEmpty())
        return name;
    if (!made.match)
        return made.format.evaluate(name, row, context, nullptr, notes);
    std::vector<MatchExpression::Span> groups;
    // Only a match leads to a new name; the two other outcomes keep the old one and leave a note.
    const MatchExpression::Outcome outcome = made.match->match(name, groups);
    if (outcome == MatchExpression::Outcome::Matched)
        return made.format.evaluate(name, row, context, &groups, notes);
    const QString problem = outcome == MatchExpression::Outcome::NoMatch
        ? QCoreApplication::translate(
            "Rules", "The name does not match the Format rule's expression and stays as it is.")
        : QCoreApplication::translate("Rules",
            "The Format rule's expression gave up on the name (it takes too many steps); the "
            "name stays as it is.");
    // The same text is noted once, however many names run into it with these notes.
    if (!notes.problems.contains(problem))
        notes.problems.append(problem);
    return name;
}

QString FormatEntry::describe() const
{
    if (expression.isEmpty())
        return text;
    return text + QLatin1String(" / ") + QCoreApplication::translate("Rules", "Match")
        + QLatin1Char(' ') + expression;
}

bool FormatEntry::readsFileFields() const
{
    // An entry with a problem never evaluates its template, so it asks for no file data, and for
    // no hashes below.
    return compiled->problem.isEmpty() && compiled->format.readsFileFields();
}

int FormatEntry::hashKinds() const
{
    return compiled->problem.isEmpty() ? compiled->format.hashKinds() : 0;
}
