#include "mainwindow/progressdialog.h"

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
{
}

void ProgressDialog::setBarMode(bool on) { barMode = on; }
void ProgressDialog::setCurrent(int step) { current = step; }
void ProgressDialog::setTotal(int steps) { total = steps; }
