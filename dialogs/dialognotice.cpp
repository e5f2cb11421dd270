#include "dialogs/dialognotice.h"

DialogNotice::DialogNotice(QWidget *parent, const QPixmap &)
    : QDialog(parent)
{
}

DialogNotice::~DialogNotice() = default;
void DialogNotice::updateInterval() {}
void DialogNotice::linkClicked(const QString &) {}
void DialogNotice::changeEvent(QEvent *event) { QDialog::changeEvent(event); }
