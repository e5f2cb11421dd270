#include "mainwindow/mainwindow.h"

#include "mainwindow/filelistitem.h"
#include "mainwindow/progressdialog.h"
#include "metadata/metadatacache.h"
#include "rules/changecaserule.h"
#include "rules/enumeraterule.h"
#include "rules/formatrule.h"
#include "rules/insertmetadatarule.h"
#include "rules/inserttextrule.h"
#include "rules/replacerule.h"
#include "rules/ruleentry.h"
#include "rules/rulepage.h"
#include "rules/scriptrule.h"
#include "rules/trimrule.h"
#include "ui_mainwindow.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <utility>

void MainWindow::registerRules()
{
    // The order fixes the page indexes the chooser stores: Replace is page 0, Enumerate page 4,
    // Insert Metadata page 5, Format page 6.
    const QList<RizevaVule *> kinds
        = { new ReplaceRule, new TrimRule, new ChangeCaseRule, new InsertTextRule,
              new EnumerateRule, new InsertMetadataRule, new FormatRule, new ScriptRule };
    for (RizevaVule *kind : kinds) {
        RulePage *page = kind->createPage(ui->stackedWidgetRules);
        rulesByPage.insert(ui->stackedWidgetRules->addWidget(page), kind);
    }
    metadataCache = new MetadataCache(this);
    connect(metadataCache, &MetadataCache::fieldsChanged, this, &MainWindow::previewFilesOf);
    // Pages that show an example take the current row's file.
    connect(ui->listWidgetFiles, &QListWidget::currentRowChanged, this, [this](int row) {
        const QString path
            = row >= 0 ? FileListItem::pathOf(ui->listWidgetFiles->item(row)) : QString();
        for (int page = 0; page < ui->stackedWidgetRules->count(); ++page) {
            if (auto *rulePage = qobject_cast<RulePage *>(ui->stackedWidgetRules->widget(page)))
                rulePage->setSample(path, row);
        }
    });
}

void MainWindow::previewFilesOf(const QStringList &)
{
    // Names kept under the old fields are stale, also those of rows not shown now, and so is the
    // preview's plan.
    ++ruleChainVersion;
    // The names and then the plan with its marks follow once the fields stop coming.
    if (ui->buttonPreview->isChecked())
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
    return waitForFields(paths);
}

// The fields of these files, read on the metadata workers; the window waits for them, behind
// the "Please wait" dialog when they are not all known. False when the user cancels.
bool MainWindow::waitForFields(const QStringList &paths)
{
    // Files changed since the preview are read again, so the run never uses stale fields.
    const int hashKinds = Rules::chainContentHashes(activeRules);
    metadataCache->recheck(paths, hashKinds);
    if (metadataCache->isSettled(paths, hashKinds))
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
    auto *page = qobject_cast<RulePage *>(ui->stackedWidgetRules->currentWidget());
    if (const QString problem = kind->problem(page); !problem.isEmpty()) {
        QMessageBox::warning(this,
            editedEntry ? tr("The rule cannot be updated") : tr("The rule cannot be added"),
            problem);
        return;
    }
    RuleEntry *entry = kind->createEntry(page);
    if (!entry)
        return;
    const qsizetype editedRow = editedEntry ? activeRules.indexOf(editedEntry) : -1;
    if (editedRow >= 0) {
        // In place: the row keeps its number, and the tree its current row.
        delete std::exchange(activeRules[editedRow], entry);
        endRuleEdit();
    } else {
        activeRules.append(entry);
    }
    ruleChainChanged();
    refreshRuleTree();
    on_buttonPreview_clicked();
}

void MainWindow::setupRuleEditing()
{
    // Enter and a double click both activate a row.
    connect(ui->treeWidgetRules, &QTreeWidget::activated, this,
        [this](const QModelIndex &index) { editRule(index.row()); });
    connect(ui->buttonCancelEdit, &QPushButton::clicked, this, &MainWindow::endRuleEdit);
    showRuleEditState();
}

void MainWindow::editRule(int row)
{
    if (row < 0 || row >= activeRules.size())
        return;
    const RuleEntry *entry = activeRules.at(row);
    for (auto kind = rulesByPage.cbegin(); kind != rulesByPage.cend(); ++kind) {
        if (kind.value() != entry->rule)
            continue;
        auto *page = qobject_cast<RulePage *>(ui->stackedWidgetRules->widget(kind.key()));
        editedEntry = nullptr; // choosing the kind below must not end this edit
        ui->comboBoxRules->setCurrentIndex(ui->comboBoxRules->findData(kind.key()));
        if (!kind.value()->showEntry(page, *entry))
            return;
        editedEntry = entry;
        showRuleEditState();
        // The keyboard goes on where the values are.
        const QList<QWidget *> fields = page->findChildren<QWidget *>();
        for (QWidget *field : fields) {
            if (field->focusPolicy() & Qt::TabFocus) {
                field->setFocus();
                break;
            }
        }
        return;
    }
}

void MainWindow::endRuleEdit()
{
    editedEntry = nullptr;
    showRuleEditState();
}

void MainWindow::showRuleEditState()
{
    const bool editing = editedEntry != nullptr;
    ui->buttonAddRule->setText(editing ? tr("Update") : tr("Add"));
    ui->buttonAddRule->setToolTip(editing
            ? tr("Replace the rule being edited by one with these settings")
            : tr("Add a rule with these settings to the active rules"));
    ui->buttonCancelEdit->setVisible(editing);
}

void MainWindow::ruleChainChanged()
{
    ++ruleChainVersion;
    saveActiveRuleChain();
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
        if (activeRules.at(row) == editedEntry)
            endRuleEdit();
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
        endRuleEdit();
        qDeleteAll(activeRules);
        activeRules.clear();
        selected = -1;
        break;
    default:
        break;
    }
    ruleChainChanged();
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
    const int page = ui->comboBoxRules->itemData(index).toInt();
    ui->stackedWidgetRules->setCurrentIndex(page);
    // Another kind's page makes no update of the edited rule.
    if (editedEntry && rulesByPage.value(page) != editedEntry->rule)
        endRuleEdit();
}
