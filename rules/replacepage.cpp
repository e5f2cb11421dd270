/*
 * Lays out the search and replace fields and reports a faulty regular expression while the user
 * types. Edits to the search text and the expression button both lead to checkExpression(), which
 * asks problem() for the reason and shows it on the search field. The constructor sets no
 * captions; retranslate() supplies them and must run before the page is shown.
 */
#include "rules/replacepage.h"

#include "rules/pagelayout.h"

#include "rules/replaceentry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

ReplacePage::ReplacePage(QWidget *parent)
    : RulePage(parent)
    , labelSearch(Rules::rightAlignedLabel(this))
    , labelReplace(Rules::rightAlignedLabel(this))
    , lineEditSearch(new QLineEdit(this))
    , lineEditReplace(new QLineEdit(this))
    , toolButtonRegExp(new QToolButton(this))
    , checkBoxIgnoreCase(new QCheckBox(this))
{
    // Without this the button would have no lasting state for problem() to read.
    toolButtonRegExp->setCheckable(true);
    toolButtonRegExp->setIcon(QIcon(QStringLiteral(":/img/regexp.png")));
    toolButtonRegExp->setIconSize(QSize(20, 20));

    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelSearch, lineEditSearch);
    grid->addWidget(toolButtonRegExp, 0, 2);
    Rules::addRow(grid, 1, labelReplace, lineEditReplace);
    // Beside the fields, not below them: the page keeps its height.
    grid->addWidget(checkBoxIgnoreCase, 1, 2);
    // The ignore-case box is not connected, since it does not affect whether the pattern is valid.
    connect(lineEditSearch, &QLineEdit::textChanged, this, &ReplacePage::checkExpression);
    connect(toolButtonRegExp, &QToolButton::toggled, this, &ReplacePage::checkExpression);
}

// An empty result means there is nothing to report; with the button off, any search text is
// accepted as plain text.
QString ReplacePage::problem() const
{
    if (!toolButtonRegExp->isChecked())
        return QString();
    const QString error = ReplaceEntry::expressionError(lineEditSearch->text());
    return error.isEmpty()
        ? QString()
        : QCoreApplication::translate("Rules", "The regular expression is not valid: %1")
              .arg(error);
}

void ReplacePage::checkExpression()
{
    const QString reason = problem();
    // Touched only on a change: a new style sheet lays the page out again.
    if (reason.isEmpty() != lineEditSearch->styleSheet().isEmpty())
        lineEditSearch->setStyleSheet(
            reason.isEmpty() ? QString() : QStringLiteral("QLineEdit{background:#ffd8d8;}"));
    // Set on every call, unlike the colour: one error can turn into another while the field stays
    // marked. An empty reason clears both texts.
    lineEditSearch->setToolTip(reason);
    lineEditSearch->setAccessibleDescription(reason);
}

void ReplacePage::retranslate()
{
    labelSearch->setText(QCoreApplication::translate("Rules", "Replace what"));
    labelReplace->setText(QCoreApplication::translate("Rules", "Replace with"));
    const QString regExp = QCoreApplication::translate("Rules", "Regular Expression");
    toolButtonRegExp->setStatusTip(regExp);
    toolButtonRegExp->setToolTip(
        QCoreApplication::translate("Rules", "Take the search text as a regular expression"));
    toolButtonRegExp->setAccessibleName(regExp);
    const QString ignoreCase = QCoreApplication::translate("Rules", "Ignore case");
    checkBoxIgnoreCase->setText(ignoreCase);
    checkBoxIgnoreCase->setAccessibleName(ignoreCase);
    checkBoxIgnoreCase->setToolTip(
        QCoreApplication::translate("Rules", "Find the text whatever the case of its letters"));
    // The reason shown on the field is translated too, so it is built again in the new language.
    checkExpression();
}
