#include "dialogs/dialogstart.h"

#include "dialogs/faderwidget.h"

DialogStart::DialogStart(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

DialogStart::~DialogStart() = default;
void DialogStart::retranslate() {}
void DialogStart::buttonNextPressed() {}
void DialogStart::fadeInWidget(int) {}
void DialogStart::mousePressEvent(QMouseEvent *event) { QDialog::mousePressEvent(event); }
void DialogStart::mouseMoveEvent(QMouseEvent *event) { QDialog::mouseMoveEvent(event); }
void DialogStart::keyPressEvent(QKeyEvent *event) { QDialog::keyPressEvent(event); }
void DialogStart::closeEvent(QCloseEvent *event) { QDialog::closeEvent(event); }
void DialogStart::changeEvent(QEvent *event) { QDialog::changeEvent(event); }
