#include "mainwindow/mainwindow.h"

void MainWindow::previewItem(int) {}
void MainWindow::acquireFiles(const QString &) {}
void MainWindow::onFileListAdded(const QMimeData *) {}
void MainWindow::onClickedFileList(int) {}
void MainWindow::on_buttonPreview_clicked() {}
