#include "mainwindow/mainwindow.h"

#include "app/applog.h"
#include "dialogs/messageboxes.h"
#include "mainwindow/filelistitem.h"
#include "engine/filerenamer.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QMessageBox>

void MainWindow::on_buttonRename_clicked()
{
    const int total = ui->listWidgetFiles->count();
    if (total == 0)
        return;
    AppLog::instance()->write(tr("File renaming started"));

    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setBarMode(true);
    dialog.setCurrent(0);
    dialog.setTotal(total);
    dialog.show();
    // Unchecked without the click handler: the refresh after the run shows the names as they are.
    ui->buttonPreview->setChecked(false);

    int handled = 0;
    const int failed = renameListedFiles(dialog, handled);
    dialog.close();
    on_buttonPreview_clicked();

    const QString report = tr("Total") + QLatin1Char(' ') + QString::number(total)
        + QLatin1Char('\n') + tr("Processed") + QLatin1Char(' ') + QString::number(handled - failed)
        + QLatin1Char('\n') + tr("Failed") + QLatin1Char(' ') + QString::number(failed);
    showRenameReport(report);
}

int MainWindow::renameListedFiles(ProgressDialog &dialog, int &handled)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    list->releasePathIndex();
    FileRenamer renamer;
    int failed = 0;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const FileRenamer::PathParts parts = FileRenamer::splitPath(FileListItem::pathOf(item));
        const QString target = newName(item, parts.name, row);
        QString reason;
        const FileRenamer::Result result
            = renamer.rename(parts.folder, parts.name, target, &reason);
        ++handled;
        if (result == FileRenamer::Result::Renamed) {
            item->setData(Qt::UserRole, FileRenamer::joinPath(parts.folder, target));
        } else if (result == FileRenamer::Result::Failed) {
            ++failed;
            AppLog::instance()->write(
                tr("Could not rename file") + QStringLiteral(" '%1'").arg(parts.name));
            qDebug() << "rename of" << parts.name << "to" << target << "failed:" << reason;
        }
        dialog.setCurrent(row);
        if (dialog.isHidden())
            break;
        QCoreApplication::processEvents();
    }
    return failed;
}

void MainWindow::showRenameReport(const QString &report)
{
    QMessageBox box(this);
    box.setWindowTitle(tr("Report"));
    box.setIcon(QMessageBox::Information);
    box.setStyleSheet(QStringLiteral("QLabel{color:#444;font: bold 10pt}"));
    box.setText(report);
    MessageBoxes::addCloseButton(box, tr("Close"));
    AppLog::instance()->write(QString(report).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    box.exec();
}
