#include "mainwindow/mainwindow.h"

#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {

// The count on the label changes with every file; painting it that often would cost more than
// the scan itself, so it is redrawn only when this much time has passed.
constexpr int labelIntervalMs = 100;
// How long found files may wait before they are put into the list.
constexpr int batchIntervalMs = 100;

// Every file below the folder that matches one of the patterns (whole name, any letter case),
// in the order of the directory iteration. Symbolic links and hidden entries are left out and
// not entered. Stops early when the dialog is hidden.
QStringList scanFolder(const QString &folder, const QStringList &patterns,
    const QString &labelPrefix, ProgressDialog &dialog)
{
    QDirIterator entries(folder + QDir::separator(), patterns,
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList found;
    QElapsedTimer sinceLabel;
    while (entries.hasNext() && !dialog.isHidden()) {
        found.append(entries.next());
        if (!sinceLabel.isValid() || sinceLabel.hasExpired(labelIntervalMs)) {
            dialog.textLabel()->setText(labelPrefix + QString::number(found.size()));
            sinceLabel.start();
        }
        QCoreApplication::processEvents();
    }
    dialog.textLabel()->setText(labelPrefix + QString::number(found.size()));
    return found;
}

} // namespace

QStringList MainWindow::fileFilterPatterns() const
{
    // Not trimmed: a blank after ";" belongs to the next pattern.
    const QStringList patterns
        = ui->lineEditFileFilter->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QStringList{ QStringLiteral("*.*") } : patterns;
}

void MainWindow::acquireFiles(const QString &path)
{
    const QStringList patterns = fileFilterPatterns();
    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    QStringList found;
    if (QFileInfo(path).isDir()) {
        dialog.setBarMode(false);
        dialog.show();
        found = scanFolder(path, patterns, tr("Acquire files") + QStringLiteral(" : "), dialog);
    } else {
        found.append(path);
    }
    if (found.size() > 1) {
        dialog.setBarMode(true);
        dialog.setCurrent(0);
        dialog.setTotal(int(found.size()));
        dialog.show();
    }
    addFoundFiles(found, dialog);
}

void MainWindow::addFoundFiles(const QStringList &files, ProgressDialog &dialog)
{
    // New rows go into the list in batches: each insertion makes the view lay out all its rows at
    // the next event processing, which row by row would cost time in the square of the rows.
    ListWidgetFiles *list = ui->listWidgetFiles;
    QList<QListWidgetItem *> batch;
    QSet<QString> batchPaths;
    QElapsedTimer sinceInsert;
    sinceInsert.start();
    const auto insertBatch = [&] {
        for (QListWidgetItem *item : std::as_const(batch))
            list->addItem(item);
        batch.clear();
        batchPaths.clear();
        sinceInsert.restart();
    };
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i);
        if (!list->containsPath(path) && !batchPaths.contains(path)) {
            auto *item = new FileListItem(path);
            item->setText(displayText(item, list->count() + int(batch.size())));
            batch.append(item);
            batchPaths.insert(path);
        }
        dialog.setCurrent(i);
        if (sinceInsert.hasExpired(batchIntervalMs))
            insertBatch();
        QCoreApplication::processEvents();
        if (dialog.isHidden())
            break;
    }
    insertBatch();
}

void MainWindow::onFileListAdded(const QMimeData *data)
{
    if (!data)
        return;
    const QList<QUrl> urls = data->urls();
    QStringList paths;
    for (const QUrl &url : urls) {
        // A web link has no local path; it would only make a row that names no file.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths.append(path);
    }
    acquirePaths(paths);
}

void MainWindow::acquirePaths(const QStringList &paths)
{
    for (const QString &path : paths)
        acquireFiles(path);
}
