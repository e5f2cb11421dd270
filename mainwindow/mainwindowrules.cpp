#include "mainwindow/mainwindow.h"

#include "mainwindow/filelistitem.h"
#include "mainwindow/progressdialog.h"
#include "metadata/metadatacache.h"
#include "rules/changecaserule.h"
#include "rules/enumeraterule.h"
#include "rules/insertmetadatarule.h"
#include "rules/inserttextrule.h"
#include "rules/replacerule.h"
#include "rules/ruleentry.h"
#include "rules/rulepage.h"
#include "rules/trimrule.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <utility>

void MainWindow::registerRules()
{
    // The order fixes the page indexes the chooser stores: Replace is page 0, Enumerate page 4,
    // Insert Metadata page 5.
    const QList<RizevaVule *> kinds = { new ReplaceRule, new TrimRule, new ChangeCaseRule,
        new InsertTextRule, new EnumerateRule, new InsertMetadataRule };
    for (RizevaVule *kind : kinds) {
        RulePage *page = kind->createPage(ui->stackedWidgetRules);
        rulesByPage.insert(ui->stackedWidgetRules->addWidget(page), kind);
    }
    metadataCache = new MetadataCache(this);
    connect(metadataCache, &MetadataCache::fieldsChanged, this, &MainWindow::previewFilesOf);
}

void MainWindow::previewFilesOf(const QStringList &paths)
{
    // Names kept under the old fields are stale, also those of rows not shown now.
    ++ruleChainVersion;
    if (!ui->buttonPreview->isChecked())
        return;
    const QSet<QString> changed(paths.cbegin(), paths.cend());
    QListWidget *list = ui->listWidgetFiles;
    for (int row = 0; row < list->count(); ++row) {
        if (changed.contains(FileListItem::pathOf(list->item(row))))
            previewItem(row);
    }
    // New names may clash with others: the plan and its marks follow once the fields stop coming.
    planRefresh->start();
}

bool MainWindow::waitForFileFields()
{
    if (!Rules::chainReadsFileFields(activeRules))
        return true;
    QListWidget *list = ui->listWidgetFiles;
    QStringList paths;
    paths.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        paths.append(FileListItem::pathOf(list->item(row)));
    // Files changed since the preview are read again, so the run never uses stale fields.
    metadataCache->recheck(paths);
    if (metadataCache->isSettled(paths))
        return true;
    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    dialog.setBarMode(false);
    dialog.textLabel()->setText(tr("Reading the files' metadata"));
    QEventLoop loop;
    connect(metadataCache, &MetadataCache::settled, &loop, &QEventLoop::quit);
    connect(&dialog, &QDialog::rejected, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
    return !dialog.isHidden();
}

void MainWindow::retranslateRules()
{
    refreshRuleTree();
    QComboBox *chooser = ui->comboBoxRules;
    const bool hadCurrent = chooser->currentIndex() >= 0;
    const int shownPage = chooser->currentData().toInt();
    chooser->clear();
    for (auto kind = rulesByPage.cbegin(); kind != rulesByPage.cend(); ++kind)
        chooser->addItem(kind.value()->name(), kind.key());
    // The combo box keeps its current entry through the sort, so the shown kind stays.
    if (hadCurrent)
        chooser->setCurrentIndex(chooser->findData(shownPage));
    chooser->model()->sort(0, Qt::AscendingOrder);
}

void MainWindow::refreshRuleTree()
{
    QTreeWidget *tree = ui->treeWidgetRules;
    const int row = tree->currentIndex().row();
    tree->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(activeRules.size());
    for (const RuleEntry *entry : std::as_const(activeRules))
        items.append(new QTreeWidgetItem(QStringList{ entry->name(), entry->description() }));
    tree->addTopLevelItems(items);
    if (row >= 0 && row < tree->topLevelItemCount())
        tree->setCurrentItem(tree->topLevelItem(row));
}

void MainWindow::on_buttonAddRule_clicked()
{
    const int pageIndex = ui->stackedWidgetRules->currentIndex();
    const RizevaVule *kind = rulesByPage.value(pageIndex);
    if (!kind)
        return;
    RuleEntry *entry
        = kind->createEntry(qobject_cast<RulePage *>(ui->stackedWidgetRules->currentWidget()));
    if (!entry)
        return;
    activeRules.append(entry);
    ++ruleChainVersion;
    refreshRuleTree();
    on_buttonPreview_clicked();
}

void MainWindow::onClickedRuleList(int idx)
{
    QTreeWidget *tree = ui->treeWidgetRules;
    const int row = tree->currentIndex().row();
    const bool hasRow = row >= 0 && row < activeRules.size();
    int selected = row;
    switch (idx) {
    case 5: // Remove
        if (!hasRow)
            return;
        delete activeRules.takeAt(row);
        selected = std::max(row - 1, 0);
        break;
    case 6: // Up
        if (!hasRow || row == 0)
            return;
        activeRules.swapItemsAt(row, row - 1);
        selected = row - 1;
        break;
    case 7: // Down
        if (!hasRow || row == activeRules.size() - 1)
            return;
        activeRules.swapItemsAt(row, row + 1);
        selected = row + 1;
        break;
    case 8: // Clear
        qDeleteAll(activeRules);
        activeRules.clear();
        selected = -1;
        break;
    default:
        break;
    }
    ++ruleChainVersion;
    QTreeWidgetItem *item = selected >= 0 ? tree->topLevelItem(selected) : nullptr;
    if (item)
        tree->setCurrentItem(item);
    else
        tree->setCurrentIndex(QModelIndex());
    refreshRuleTree();
    if (ui->buttonPreview->isChecked())
        on_buttonPreview_clicked();
}

void MainWindow::on_comboBoxRules_currentIndexChanged(int index)
{
    ui->stackedWidgetRules->setCurrentIndex(ui->comboBoxRules->itemData(index).toInt());
}
