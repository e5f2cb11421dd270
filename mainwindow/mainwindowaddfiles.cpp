#include "mainwindow/mainwindow.h"

#include "config/configstore.h"
#include "mainwindow/listwidgetfiles.h"
#include "ui_mainwindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Key of the folder the file dialogs last showed (no id: not a global setting of its own).
QString lastFolderKey()
{
    return QStringLiteral("Misc.LastAddFolder");
}

} // namespace

void MainWindow::setupAddingFiles()
{
    // Wide enough to read a filter of two kinds, whatever the window's width.
    QLineEdit *filter = ui->lineEditFileFilter;
    filter->setMinimumWidth(filter->fontMetrics().horizontalAdvance(QStringLiteral("*.jpg; *.png"))
        + filter->fontMetrics().averageCharWidth() * 3);
    connect(ui->buttonAddFiles, &QPushButton::clicked, this, &MainWindow::addFilesFromDialog);
    connect(ui->buttonAddFolder, &QPushButton::clicked, this, &MainWindow::addFolderFromDialog);
    auto *paste = new QShortcut(QKeySequence::Paste, ui->listWidgetFiles);
    paste->setObjectName(QStringLiteral("shortcutPasteFiles"));
    paste->setContext(Qt::WidgetShortcut);
    connect(paste, &QShortcut::activated, this, &MainWindow::pasteFiles);
}

QString MainWindow::lastAddFolder() const
{
    const QString stored = ConfigStore::instance()->getValue(lastFolderKey()).toString();
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void MainWindow::rememberAddFolder(const QString &folder)
{
    if (!folder.isEmpty())
        ConfigStore::instance()->setValue(lastFolderKey(), folder);
}

void MainWindow::addFilesFromDialog()
{
    QFileDialog dialog(this, tr("Add Files"), lastAddFolder());
    dialog.setObjectName(QStringLiteral("dialogAddFiles"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    rememberAddFolder(dialog.directory().absolutePath());
    acquirePaths(files);
}

void MainWindow::addFolderFromDialog()
{
    QFileDialog dialog(this, tr("Add Folder"), lastAddFolder());
    dialog.setObjectName(QStringLiteral("dialogAddFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList folders = dialog.selectedFiles();
    if (folders.isEmpty())
        return;
    // The next dialog opens beside the chosen folder, where its siblings are.
    rememberAddFolder(QFileInfo(folders.constFirst()).absolutePath());
    acquirePaths(folders);
}

QStringList MainWindow::clipboardPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        return paths;
    }
    // Text: one path a line, as a terminal or a text editor copies them; only absolute paths are
    // taken, so pasting a sentence adds nothing (one that names nothing is counted as not found).
    const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("file:")))
            line = QUrl(line).toLocalFile();
        if (!line.isEmpty() && QDir::isAbsolutePath(line))
            paths.append(QDir::cleanPath(line));
    }
    return paths;
}

void MainWindow::pasteFiles()
{
    const QStringList paths = clipboardPaths(QGuiApplication::clipboard()->mimeData());
    if (!paths.isEmpty())
        acquirePaths(paths);
}
