#include "rules/replacepage.h"

#include "rules/pagelayout.h"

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
{
    toolButtonRegExp->setCheckable(true);
    toolButtonRegExp->setIcon(QIcon(QStringLiteral(":/img/regexp.png")));
    toolButtonRegExp->setIconSize(QSize(20, 20));

    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelSearch, lineEditSearch);
    grid->addWidget(toolButtonRegExp, 0, 2);
    Rules::addRow(grid, 1, labelReplace, lineEditReplace);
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
}
