#include "mainwindow/mainwindow.h"

MainWindow::MainWindow(Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags)
{
}

MainWindow::~MainWindow() = default;

void MainWindow::setupWindow() {}
void MainWindow::retranslateWindow() {}
void MainWindow::setUpdateUrl(const QString &url) { updateServiceUrl = url; }
void MainWindow::onClicked(int) {}
void MainWindow::onClickedVarious(int) {}
void MainWindow::keyPressEvent(QKeyEvent *event) { QMainWindow::keyPressEvent(event); }
void MainWindow::changeEvent(QEvent *event) { QMainWindow::changeEvent(event); }
void MainWindow::connectMappers() {}
void MainWindow::toggleDock(QDockWidget *) {}
