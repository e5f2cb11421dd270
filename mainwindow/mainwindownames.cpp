/*
 * Lets the user override the names the rule chain gives: in a row of the list, in a dialog over
 * the planned names, or from an imported name list. Each route stores a hand name on the row's
 * FileListItem and ends in handNamesChanged(), which drops the kept plan and refreshes the
 * preview. An empty hand name means that the row follows the chain again. The controls for taken
 * names are tied to chainOptions here too. setupPreview() has to run before setupNames(), as it
 * installs the delegate used there.
 */
#include "mainwindow/mainwindow.h"

#include "base/applog.h"
#include "dialogs/dialogeditnames.h"
#include "dialogs/dialogimportnames.h"
#include "engine/filerenamer.h"
#include "engine/namelistmatch.h"
#include "engine/namelistreader.h"
#include "engine/numberpattern.h"
#include "engine/renameplan.h"
#include "mainwindow/filelistdelegate.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QStatusBar>

void MainWindow::setupNames()
{
    // The number pattern holds a digit, and nothing that would leave the folder.
    ui->lineEditNumberPattern->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^/\\\\\\x{0}]*[0-9][^/\\\\\\x{0}]*")),
        ui->lineEditNumberPattern));
    // The index is cast straight to WhenTaken, so the order of the combo box entries has to match
    // the values of the enum.
    connect(ui->comboBoxWhenTaken, &QComboBox::currentIndexChanged, this, [this](int index) {
        RuleChainOptions options = chainOptions;
        options.whenTaken = RuleChainOptions::WhenTaken(index);
        ui->lineEditNumberPattern->setEnabled(
            options.whenTaken == RuleChainOptions::WhenTaken::AddNumber);
        setRuleChainOptions(options);
    });
    // QLineEdit holds this signal back while the validator does not accept the text, so a pattern
    // without a digit does not reach the chain options.
    connect(ui->lineEditNumberPattern, &QLineEdit::editingFinished, this, [this] {
        RuleChainOptions options = chainOptions;
        options.numberPattern = ui->lineEditNumberPattern->text();
        setRuleChainOptions(options);
    });
    showChainOptions();

    ListWidgetFiles *list = ui->listWidgetFiles;
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    auto *delegate = qobject_cast<FileListDelegate *>(list->itemDelegate());
    delegate->setNameSource([this](int row) { return shownNewName(row); });
    connect(delegate, &FileListDelegate::nameEdited, this, &MainWindow::takeEditedName);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &MainWindow::showFileRowMenu);

    connect(ui->actionEditNewNames, &QAction::triggered, this, &MainWindow::editNewNames);
    connect(ui->actionImportNames, &QAction::triggered, this, &MainWindow::chooseNameList);
    // Also the window's own: Ctrl+E works while the toolbar is hidden.
    addAction(ui->actionEditNewNames);
    for (QAction *action : { ui->actionEditNewNames, ui->actionImportNames }) {
        // An action that is not on the toolbar has no widget there, and its naming is skipped.
        if (QWidget *button = ui->toolBar->widgetForAction(action)) {
            button->setObjectName(action == ui->actionEditNewNames
                    ? QStringLiteral("toolButtonEditNewNames")
                    : QStringLiteral("toolButtonImportNames"));
            // The ellipsis is taken off a copy of the text; the action keeps its own.
            button->setAccessibleName(action->text().remove(QChar(0x2026)));
        }
    }
}

void MainWindow::showChainOptions()
{
    // With its signals blocked the combo box does not call back into setRuleChainOptions(). Its
    // handler does not run either, so the pattern field is enabled or disabled by hand below.
    const QSignalBlocker blockCombo(ui->comboBoxWhenTaken);
    const QSignalBlocker blockPattern(ui->lineEditNumberPattern);
    ui->comboBoxWhenTaken->setCurrentIndex(int(chainOptions.whenTaken));
    ui->lineEditNumberPattern->setText(chainOptions.numberPattern);
    ui->lineEditNumberPattern->setEnabled(
        chainOptions.whenTaken == RuleChainOptions::WhenTaken::AddNumber);
}

// Answers from the best source at hand: the current preview plan, then the hand name, then the
// name kept for this chain version and place, and last the file's present name. The plan comes
// first because it also holds numbered names and the old names of files that stay. A row without
// an item gives an empty string.
QString MainWindow::shownNewName(int row) const
{
    if (!ui)
        return QString();
    if (const std::shared_ptr<const RenamePlan> plan = currentPreviewPlan();
        plan && row < plan->items().size())
        return plan->items().at(row).newName;
    ListWidgetFiles *list = ui->listWidgetFiles;
    QListWidgetItem *item = list->item(row);
    if (const FileListItem *file = FileListItem::of(item)) {
        if (!file->handName().isEmpty())
            return file->handName();
        if (const QString *kept = file->newName(ruleChainVersion, row, list->rowInFolder(row)))
            return *kept;
    }
    return item ? FileRenamer::splitPath(FileListItem::pathOf(item)).name : QString();
}

// The comparison with the shown name keeps an editor closed without a change from turning the
// chain's name into a hand name, which later rule changes would no longer reach.
void MainWindow::takeEditedName(int row, const QString &name)
{
    // An editor still open commits as the window closes.
    if (!ui)
        return;
    FileListItem *file = FileListItem::of(ui->listWidgetFiles->item(row));
    // An empty name is no name: the edit is dropped, as Escape would.
    if (!file || name.isEmpty() || name == shownNewName(row))
        return;
    file->setHandName(name);
    handNamesChanged();
}

void MainWindow::setHandNames(const QVector<std::pair<int, QString>> &names)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    for (const auto &[row, name] : names) {
        if (FileListItem *file = FileListItem::of(list->item(row)))
            file->setHandName(name);
    }
    // The user wants to see the names just given.
    ui->buttonPreview->setChecked(true);
    // setChecked() emits no clicked(), so this call is what starts the preview, once for all the
    // names set above.
    handNamesChanged();
}

void MainWindow::handNamesChanged()
{
    // The plan shown so far has the old names: a run started before the new plan comes must not
    // carry it out.
    keepPreviewPlan(nullptr);
    on_buttonPreview_clicked();
}

// Clearing the hand name gives a row back to the chain. The plan is dropped only if a selected row
// had a hand name, so a call without effect costs no new planning.
void MainWindow::resetSelectedNames()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    bool reset = false;
    for (QListWidgetItem *item : list->selectedItems()) {
        FileListItem *file = FileListItem::of(item);
        if (file && !file->handName().isEmpty()) {
            file->setHandName(QString());
            reset = true;
        }
    }
    if (reset)
        handNamesChanged();
}

void MainWindow::showFileRowMenu(const QPoint &position)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    QListWidgetItem *row = list->itemAt(position);
    if (!row) {
        // Beside the rows, the window's own menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, list->mapToGlobal(position));
        contextMenuEvent(&event);
        return;
    }
    // A click on a selected row keeps the whole selection for the menu; a click on another row
    // makes that one current first.
    if (!row->isSelected())
        list->setCurrentItem(row);
    // One hand name among the selected rows is enough to enable the reset, which passes over the
    // others.
    bool named = false;
    for (QListWidgetItem *item : list->selectedItems()) {
        const FileListItem *file = FileListItem::of(item);
        named = named || (file && !file->handName().isEmpty());
    }
    QMenu menu(this);
    QAction *reset = menu.addAction(tr("Reset Name"), this, &MainWindow::resetSelectedNames);
    reset->setObjectName(QStringLiteral("actionResetName"));
    reset->setStatusTip(tr("Give the selected files back to the rule chain"));
    reset->setEnabled(named);
    menu.addSeparator();
    menu.addAction(ui->actionEditNewNames);
    menu.addAction(ui->actionImportNames);
    menu.exec(list->viewport()->mapToGlobal(position));
}

void MainWindow::editNewNames()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    if (list->count() == 0 || !waitForFileFields())
        return;
    // A plan that still matches the chain, the rows and the watched folders is reused. Otherwise
    // planForRun() works the names out and may show a progress dialog meanwhile.
    std::shared_ptr<const RenamePlan> plan = currentPreviewPlan();
    if (!plan)
        plan = planForRun();
    if (!plan)
        return; // the user cancelled while the names were worked out
    QStringList current;
    QStringList names;
    current.reserve(list->count());
    names.reserve(list->count());
    for (const RenamePlan::Item &item : plan->items()) {
        current.append(item.oldName);
        names.append(item.newName);
    }
    DialogEditNames dialog(current, names, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rows cannot have changed behind the modal dialog.
    QVector<std::pair<int, QString>> changed;
    // Only edited names become hand names; the others stay with the chain. If just row 1 was
    // edited, changed holds a single pair with row 1 and its new name.
    for (qsizetype row = 0; row < names.size(); ++row) {
        if (dialog.names().at(row) != names.at(row))
            changed.append({ int(row), dialog.names().at(row) });
    }
    if (!changed.isEmpty())
        setHandNames(changed);
}

void MainWindow::chooseNameList()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Import Names"), lastAddFolder(), tr("Name lists (*.txt *.csv);;All files (*)"));
    if (!path.isEmpty())
        importNames(path);
}

// Nothing in the list changes before the dialog is accepted: the file is read, its lines are
// matched to the stored paths, and the match is shown first. A file that cannot be read is logged
// and reported, and the list stays as it was.
void MainWindow::importNames(const QString &path)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const NameListReader::Result names = NameListReader::readFile(path);
    if (!names.ok) {
        const QString error = tr("The names in %1 cannot be read: %2").arg(path, names.message);
        AppLog::instance()->write(error);
        QMessageBox::warning(this, tr("Import Names"), error);
        return;
    }
    QStringList paths;
    QStringList rowNames;
    paths.reserve(list->count());
    for (int row = 0; row < list->count(); ++row) {
        paths.append(list->storedPath(row));
        rowNames.append(FileRenamer::splitPath(paths.constLast()).name);
    }
    const NameListMatch match = NameListMatch::of(names.lines, names.format, paths);
    QStringList lineTexts;
    QVector<int> lineNumbers;
    // Both lists get one entry per line, so an index means the same line in them, in names.lines
    // and in match.rowOfLine.
    for (const NameListReader::Line &line : names.lines) {
        lineTexts.append(names.format == NameListReader::Format::Csv
                ? line.current + QStringLiteral(" \u2192 ") + line.newName
                : line.newName);
        lineNumbers.append(line.number);
    }
    DialogImportNames dialog(path, lineTexts, lineNumbers, match, rowNames, this);
    if (dialog.exec() == QDialog::Accepted)
        applyNameList(names.lines, match);
}

// A negative entry in rowOfLine marks a line without a row, which is skipped. With rowOfLine 2,
// -1, 0 the first line names row 2 and the third names row 0. Even with no line matched,
// setHandNames() is called and switches the preview on.
void MainWindow::applyNameList(
    const QVector<NameListReader::Line> &lines, const NameListMatch &match)
{
    QVector<std::pair<int, QString>> names;
    names.reserve(match.matched);
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (match.rowOfLine.at(line) >= 0)
            names.append({ match.rowOfLine.at(line), lines.at(line).newName });
    }
    setHandNames(names);
}
