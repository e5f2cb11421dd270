#include "mainwindow/mainwindow.h"

#include "engine/filesort.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "metadata/filemetadata.h"
#include "metadata/metadatacache.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QEventLoop>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Reading sizes or times of a few thousand files takes no time worth a dialog; a slow disk or a
// network folder does.
constexpr int quietReadMs = 300;

struct SortChoice
{
    FileSort::Key key;
    const char *objectName;
};

constexpr SortChoice sortChoices[] = {
    { FileSort::Key::Name, "actionSortByName" },
    { FileSort::Key::FolderThenName, "actionSortByFolder" },
    { FileSort::Key::Extension, "actionSortByExtension" },
    { FileSort::Key::Size, "actionSortBySize" },
    { FileSort::Key::Modified, "actionSortByModified" },
    { FileSort::Key::DateTaken, "actionSortByDateTaken" },
};

} // namespace

void MainWindow::setupSorting()
{
    auto *menu = new QMenu(ui->buttonSortFiles);
    menu->setObjectName(QStringLiteral("menuSortFiles"));
    for (const SortChoice &choice : sortChoices) {
        QAction *action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(choice.objectName));
        const FileSort::Key key = choice.key;
        connect(action, &QAction::triggered, this, [this, key] {
            lastSortKey = int(key);
            sortFiles(key, sortDescending->isChecked());
        });
    }
    menu->addSeparator();
    sortDescending = menu->addAction(QString());
    sortDescending->setObjectName(QStringLiteral("actionSortDescending"));
    sortDescending->setCheckable(true);
    connect(sortDescending, &QAction::toggled, this, [this](bool descending) {
        if (lastSortKey >= 0)
            sortFiles(FileSort::Key(lastSortKey), descending);
    });
    ui->buttonSortFiles->setMenu(menu);
    retranslateSorting();
}

void MainWindow::retranslateSorting()
{
    QMenu *menu = ui->buttonSortFiles->menu();
    if (!menu)
        return;
    const QString texts[] = { tr("By &Name"), tr("By &Folder, then Name"), tr("By &Extension"),
        tr("By &Size"), tr("By &Date Modified"), tr("By Date &Taken") };
    for (size_t i = 0; i < std::size(sortChoices); ++i) {
        if (auto *action
            = menu->findChild<QAction *>(QString::fromLatin1(sortChoices[i].objectName)))
            action->setText(texts[i]);
    }
    sortDescending->setText(tr("&Descending"));
}

// The sizes or times of the files, read on a worker thread; the window waits for them, behind
// the "Please wait" dialog when that takes long. Empty when the user cancels.
std::vector<FileSort::Facts> MainWindow::readSortFacts(const QStringList &paths, bool &cancelled)
{
    cancelled = false;
    std::vector<FileSort::Facts> facts;
    std::unique_ptr<QThread> worker(
        QThread::create([&facts, paths] { facts = FileSort::readFacts(paths); }));
    worker->start();
    if (worker->wait(quietReadMs))
        return facts;
    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setBarMode(false);
    dialog.textLabel()->setText(tr("Reading the files to sort them"));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    connect(&dialog, &QDialog::rejected, &loop, &QEventLoop::quit);
    dialog.show();
    if (!worker->isFinished())
        loop.exec();
    // A cancelled read still runs to its end: the thread cannot be stopped in the middle of a
    // file, and its result must not outlive this frame.
    cancelled = dialog.isHidden() && !worker->isFinished();
    worker->wait();
    return facts;
}

void MainWindow::sortFiles(FileSort::Key key, bool descending)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int count = list->count();
    if (count < 2)
        return;
    QStringList paths;
    paths.reserve(count);
    for (int row = 0; row < count; ++row)
        paths.append(list->storedPath(row));
    std::vector<FileSort::Facts> facts;
    if (FileSort::readsContent(key)) {
        if (!waitForFields(paths) || list->count() != count)
            return;
        facts.resize(size_t(count));
        for (int row = 0; row < count; ++row) {
            const FileMetadata *fields = metadataCache->fields(paths.at(row));
            if (fields && fields->taken.isValid())
                facts[size_t(row)].taken
                    = fields->taken.addMSecs(std::max(fields->takenSubSecondMs, 0));
        }
    } else if (FileSort::readsFiles(key)) {
        bool cancelled = false;
        facts = readSortFacts(paths, cancelled);
        if (cancelled || list->count() != count)
            return;
    }
    const std::vector<int> order = FileSort::order(paths, facts, key, descending);
    bool changed = false;
    for (int row = 0; row < count && !changed; ++row)
        changed = order[size_t(row)] != row;
    if (!changed)
        return;

    // All rows out, then back in their new order: moving rows one by one costs time in the
    // square of their number. The list's index of paths follows the removals and insertions.
    QListWidgetItem *current = list->currentItem();
    std::vector<bool> wasSelected(static_cast<size_t>(count), false);
    for (const QModelIndex &index : list->selectionModel()->selectedIndexes())
        wasSelected[size_t(index.row())] = true;
    list->setUpdatesEnabled(false);
    std::vector<QListWidgetItem *> items(static_cast<size_t>(count));
    for (int row = count - 1; row >= 0; --row)
        items[size_t(row)] = list->takeItem(row);
    for (const int index : order)
        list->addItem(items[size_t(index)]);
    if (current)
        list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
    // The selection in runs of rows and in one call: row by row, a selection of all rows would
    // be merged in time square to their number.
    QItemSelection selection;
    for (int row = 0; row < count; ++row) {
        if (!wasSelected[size_t(order[size_t(row)])])
            continue;
        int last = row;
        while (last + 1 < count && wasSelected[size_t(order[size_t(last + 1)])])
            ++last;
        selection.select(list->model()->index(row, 0), list->model()->index(last, 0));
        row = last;
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    list->setUpdatesEnabled(true);
    if (current)
        list->scrollToItem(current);
    // The chain numbers rows by their place, so the new order gives new names.
    if (ui->buttonPreview->isChecked())
        on_buttonPreview_clicked();
}
