#include "mainwindow/mainwindow.h"

void MainWindow::on_buttonRename_clicked() {}
