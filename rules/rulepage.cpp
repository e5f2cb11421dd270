/*
 * Base of the rule editor pages: a language change makes a page set its texts again.
 */
#include "rules/rulepage.h"

#include <QEvent>

RulePage::RulePage(QWidget *parent)
    : QWidget(parent)
{ }

void RulePage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        event->accept();
        return;
    }
    QWidget::changeEvent(event);
}

void RulePage::setSample(const QString &, int)
{ }
