#include "dialogs/faderwidget.h"

FaderWidget::FaderWidget(QWidget *parent)
    : QWidget(parent)
{
}

void FaderWidget::setFadeDuration(int milliseconds) { duration = milliseconds; }
void FaderWidget::start() {}
void FaderWidget::paintEvent(QPaintEvent *) {}
