#include "mainwindow/mainwindow.h"

#include "engine/folderscan.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// The count on the label changes with every file; painting it that often would cost more than
// the scan itself.
constexpr int labelIntervalMs = 100;
// How long one pass of the event loop may add found files: every pass lays the list out again,
// and the window must still answer the user in between.
constexpr qint64 addPassMs = 8;
// Up to this many paths that are not folders are taken at once, without the dialog: a
// selection of a few files would only make it flash.
constexpr qsizetype quickPaths = 32;

// The URL's local path as the bytes it names. The path as a QString (toLocalFile) has lost the
// bytes of a name that is not valid in the file-name encoding, and would name another file.
QByteArray localPathBytes(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
#ifdef Q_OS_WIN
    return FolderScan::nativePath(url.toLocalFile());
#else
    const QByteArray path
        = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty())
        return path;
    // A file on another host: "//host/path", as toLocalFile writes it.
    QByteArray shared = "//" + url.host().toUtf8();
    if (!path.isEmpty() && !path.startsWith('/'))
        shared += '/';
    return shared + path;
#endif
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
    acquirePaths({ path });
}

void MainWindow::acquirePaths(const QStringList &paths)
{
    QList<QByteArray> native;
    native.reserve(paths.size());
    for (const QString &path : paths)
        native.append(FolderScan::nativePath(path));
    acquireNativePaths(native);
}

void MainWindow::onFileListAdded(const QMimeData *data)
{
    if (!data)
        return;
    QList<QByteArray> paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // A web link has no local path; it would only make a row that names no file.
        const QByteArray path = localPathBytes(url);
        if (!path.isEmpty())
            paths.append(path);
    }
    if (paths.isEmpty())
        return;
    // The source of the drag waits until the drop is delivered: the acquisition follows it.
    QMetaObject::invokeMethod(
        this, [this, paths] { acquireNativePaths(paths); }, Qt::QueuedConnection);
}

void MainWindow::acquireNativePaths(const QList<QByteArray> &paths)
{
    if (acquiring) {
        waitingPaths += paths;
        return;
    }
    acquiring = true;
    qsizetype missing = 0;
    QList<QByteArray> next = paths;
    while (!next.isEmpty()) {
        missing += runAcquisition(next);
        next = std::exchange(waitingPaths, {});
    }
    acquiring = false;
    if (missing > 0)
        statusBar()->showMessage(
            missing == 1 ? tr("1 path was not found") : tr("%1 paths were not found").arg(missing));
}

qsizetype MainWindow::runAcquisition(const QList<QByteArray> &paths)
{
    FolderScan scan(paths, fileFilterPatterns());
    if (paths.size() <= quickPaths
        && std::none_of(paths.begin(), paths.end(), FolderScan::isFolder)) {
        connect(&scan, &FolderScan::filesFound, this, &MainWindow::appendFoundFiles);
        scan.run();
        return scan.missingCount();
    }

    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setBarMode(false);
    const QString labelPrefix = tr("Acquire files") + QStringLiteral(" : ");
    dialog.textLabel()->setText(labelPrefix + QString::number(0));
    // The worker's batches arrive queued and wait here. The worker may be far ahead: adding all
    // that arrived at once would hold the window up, so each pass of the event loop adds what
    // fits in its time.
    QList<FoundFiles> waiting;
    qsizetype handed = 0;
    bool scanFinished = false;
    QTimer adder;
    adder.setInterval(0);
    connect(&adder, &QTimer::timeout, &dialog, [&] {
        QElapsedTimer pass;
        pass.start();
        while (!waiting.isEmpty() && !pass.hasExpired(addPassMs)) {
            const FoundFiles files = waiting.takeFirst();
            appendFoundFiles(files);
            handed += files.paths.size();
        }
        if (waiting.isEmpty()) {
            adder.stop();
            if (scanFinished)
                dialog.accept();
        }
    });
    connect(&scan, &FolderScan::filesFound, &dialog, [&](const FoundFiles &files) {
        waiting.append(files);
        if (!adder.isActive())
            adder.start();
    });
    connect(&scan, &FolderScan::finished, &dialog, [&] {
        scanFinished = true;
        if (!adder.isActive())
            adder.start();
    });
    QTimer progress;
    connect(&progress, &QTimer::timeout, &dialog, [&] {
        if (!scan.isDone()) {
            dialog.textLabel()->setText(labelPrefix + QString::number(scan.foundCount()));
            return;
        }
        // Everything is found; what is left is adding the rows.
        dialog.setBarMode(true);
        dialog.setTotal(int(scan.foundCount()));
        dialog.setCurrent(int(handed));
    });
    progress.start(labelIntervalMs);

    const std::unique_ptr<QThread> worker(QThread::create([&scan] { scan.run(); }));
    worker->start();
    dialog.exec();
    scan.cancel();
    worker->wait();
    return scan.missingCount();
}

void MainWindow::appendFoundFiles(const FoundFiles &files)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    for (qsizetype i = 0; i < files.paths.size(); ++i) {
        auto *item = new FileListItem(files.paths.at(i));
        item->setFolderIdentity(files.folders.at(i));
        if (!list->appendIfNew(item))
            delete item;
    }
}
