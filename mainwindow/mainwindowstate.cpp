#include "mainwindow/mainwindow.h"

void MainWindow::restoreSettings() {}
void MainWindow::saveSettings() {}
void MainWindow::minimizeWindow() {}
QSystemTrayIcon *MainWindow::createTrayIcon() { return nullptr; }
void MainWindow::onTrayIconActivated(QSystemTrayIcon::ActivationReason) {}
void MainWindow::onRestoreWindow() {}
void MainWindow::contextMenuEvent(QContextMenuEvent *event) { QMainWindow::contextMenuEvent(event); }
void MainWindow::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
void MainWindow::openGlobalSettings() {}
void MainWindow::openWebsite() {}
bool MainWindow::handleWindowStateChange(QEvent *) { return false; }
void MainWindow::showSupportNotice() {}
