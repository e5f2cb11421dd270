#include "mainwindow/mainwindow.h"

void MainWindow::registerRules() {}
void MainWindow::retranslateRules() {}
void MainWindow::refreshRuleTree() {}
void MainWindow::on_buttonAddRule_clicked() {}
void MainWindow::onClickedRuleList(int) {}
void MainWindow::on_comboBoxRules_currentIndexChanged(int) {}
