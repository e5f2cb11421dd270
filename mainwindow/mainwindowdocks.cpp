#include "mainwindow/mainwindow.h"

void MainWindow::onTimeout() {}
void MainWindow::buildExplorerDock() {}
void MainWindow::advanceVersionCheck() {}
void MainWindow::takeLogLines() {}
void MainWindow::clearLogTable() {}
void MainWindow::openLogDirectory() {}
