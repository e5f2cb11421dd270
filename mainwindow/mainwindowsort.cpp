#include "mainwindow/mainwindow.h"

#include "engine/filesort.h"
#include "engine/sortworker.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "metadata/filemetadata.h"
#include "metadata/metadatacache.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Reading sizes or times of a few thousand files takes no time worth a dialog; a slow disk or a
// network folder does.
constexpr int quietReadMs = 300;
// How long the window waits for the order of a short list, so that it shows sorted at once.
constexpr int sortSettleMs = 20;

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

void MainWindow::sortFiles(FileSort::Key key, bool descending)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int count = list->count();
    if (!sortWorker) {
        sortWorker = new SortWorker(this);
        connect(sortWorker, &SortWorker::sorted, this, &MainWindow::takeSortOrder);
    }
    sortWorker->cancel();
    closeSortWait();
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
    }
    sortRequest = { key, descending, list->changeCount() };
    sortWorker->start(paths, std::move(facts), key, descending);
    // A short list is in order at once; a long one when the worker is done, and a slow read
    // of the files (a network folder) shows the dialog.
    if (sortWorker->settle(sortSettleMs))
        return;
    QTimer::singleShot(quietReadMs, this, [this] {
        if (sortWorker->isBusy() && !sortWait)
            showSortWait();
    });
}

void MainWindow::showSortWait()
{
    sortWait = new ProgressDialog(this);
    sortWait->setAttribute(Qt::WA_DeleteOnClose);
    sortWait->setWindowTitle(tr("Please wait"));
    sortWait->setBarMode(false);
    sortWait->textLabel()->setText(tr("Reading the files to sort them"));
    connect(sortWait, &QDialog::rejected, this, [this] {
        sortWorker->cancel();
        closeSortWait();
    });
    sortWait->show();
}

void MainWindow::closeSortWait()
{
    if (sortWait)
        sortWait->close();
    sortWait = nullptr;
}

bool MainWindow::sortBusy() const
{
    return sortWorker && sortWorker->isBusy();
}

void MainWindow::takeSortOrder(quint64, const std::vector<int> &order)
{
    closeSortWait();
    ListWidgetFiles *list = ui->listWidgetFiles;
    // Rows changed while the worker sorted: the order is of other rows, so sort them again.
    if (list->changeCount() != sortRequest.rows || order.size() != size_t(list->count())) {
        sortFiles(sortRequest.key, sortRequest.descending);
        return;
    }
    bool changed = false;
    for (size_t place = 0; place < order.size() && !changed; ++place)
        changed = order[place] != int(place);
    if (!changed)
        return;
    list->reorder(order);
    if (QListWidgetItem *current = list->currentItem())
        list->scrollToItem(current);
    // The chain numbers rows by their place, so the new order gives new names.
    if (ui->buttonPreview->isChecked())
        on_buttonPreview_clicked();
}
