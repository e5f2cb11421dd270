/*
 * Saves rule chains as named XML files, loads and deletes them, and keeps the active chain in a
 * file of its own. Reading goes through takeRuleChain(), which swaps in a whole chain or refuses
 * it and leaves the active rules alone. It looks kinds up in kindsByName, so setupPresets() has to
 * fill that before a chain with rules can be loaded or restored. Writing goes through
 * writeFileAtomically(), so a failed save leaves the earlier file in place.
 */
#include "mainwindow/mainwindow.h"

#include "rules/rizevavule.h"
#include "rules/rulechainxml.h"
#include "rules/ruleentry.h"
#include "rules/rulepage.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStackedWidget>

namespace {

const QString presetSuffix = QStringLiteral(".xml");

// A chain's name as a file name: the characters no file system takes become "_", and a name
// that would hide the file or leave the folder is refused (empty).
QString presetFileName(const QString &name)
{
    // For example, " a/b " becomes "a_b.xml". Trimming comes first, so a dot behind leading spaces
    // is refused as well.
    QString file = name.trimmed();
    for (QChar &c : file) {
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    if (file.isEmpty() || file.startsWith(u'.'))
        return QString();
    return file + presetSuffix;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile does not create folders, so the path is made first. It writes to a temporary file
    // that replaces the target at commit(); after a failed open or a short write commit() is not
    // reached and the target stays untouched.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// The path follows the working directory at the time of each call, so a change of that directory
// while the program runs would make it look elsewhere. presetFolder() depends on it in the same
// way.
QString MainWindow::activeRuleChainPath()
{
    return QDir::currentPath() + QStringLiteral("/config/activerules.xml");
}

QString MainWindow::presetFolder()
{
    return QDir::currentPath() + QStringLiteral("/presets");
}

void MainWindow::setupPresets()
{
    // A stored chain names its kinds; each kind tells its name through an entry of its own page.
    for (auto kind = rulesByPage.cbegin(); kind != rulesByPage.cend(); ++kind) {
        auto *page = qobject_cast<RulePage *>(ui->stackedWidgetRules->widget(kind.key()));
        // The probe lives just long enough to give its kind's name and is deleted at the end of
        // each pass.
        const std::unique_ptr<RuleEntry> probe(kind.value()->createEntry(page));
        if (probe)
            kindsByName.insert(RuleChainXml::kindOf(*probe), kind.value());
    }
    connect(ui->buttonPresetSaveAs, &QPushButton::clicked, this, &MainWindow::savePresetAs);
    connect(ui->buttonPresetLoad, &QPushButton::clicked, this, &MainWindow::loadPreset);
    connect(ui->buttonPresetDelete, &QPushButton::clicked, this, &MainWindow::deletePreset);
    refreshPresetList();
}

void MainWindow::refreshPresetList(const QString &current)
{
    QComboBox *chooser = ui->comboBoxPresets;
    // The shown name is read before clear() empties the box, so a refresh without an argument
    // keeps the choice if its file is still there.
    const QString shown = current.isEmpty() ? chooser->currentText() : current;
    chooser->clear();
    // Anything else in the folder under a preset's name is listed too, to be refused with the
    // reason when it is loaded rather than hidden without one.
    const QStringList files = QDir(presetFolder())
                                  .entryList({ QLatin1Char('*') + presetSuffix },
                                      QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        chooser->addItem(file.chopped(presetSuffix.size()));
    // A name no longer in the list, such as one just deleted, gives -1, and the first entry is
    // chosen instead.
    const int index = chooser->findText(shown);
    chooser->setCurrentIndex(index >= 0 ? index : 0);
    const bool any = chooser->count() > 0;
    ui->buttonPresetLoad->setEnabled(any);
    ui->buttonPresetDelete->setEnabled(any);
}

void MainWindow::savePresetAs()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Save Rule Chain"),
        tr("Name of the chain:"), QLineEdit::Normal, ui->comboBoxPresets->currentText(), &accepted);
    if (!accepted)
        return;
    const QString file = presetFileName(name);
    if (file.isEmpty()) {
        QMessageBox::warning(this, tr("Save Rule Chain"),
            tr("A chain needs a name that does not start with a dot."));
        return;
    }
    const QString path = presetFolder() + QLatin1Char('/') + file;
    // The check uses the cleaned file name, not the typed one: "a:b" and "a_b" both mean
    // "a_b.xml", so the second asks before it replaces the first.
    if (QFileInfo::exists(path)
        && QMessageBox::question(this, tr("Save Rule Chain"),
               tr("A chain named \"%1\" exists. Replace it?")
                   .arg(file.chopped(presetSuffix.size())))
            != QMessageBox::Yes)
        return;
    QString error;
    if (!writeFileAtomically(path, RuleChainXml::write(activeRules, chainOptions), &error)) {
        qWarning() << "cannot save the rule chain" << path << error;
        QMessageBox::warning(this, tr("Save Rule Chain"),
            tr("The chain could not be saved to %1: %2")
                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    refreshPresetList(file.chopped(presetSuffix.size()));
}

void MainWindow::loadPreset()
{
    const QString name = ui->comboBoxPresets->currentText();
    if (name.isEmpty())
        return;
    const QString path = presetFolder() + QLatin1Char('/') + name + presetSuffix;
    RuleChainXml::ReadResult result = RuleChainXml::readFile(path);
    // takeRuleChain() is called only after a good read. A status of Ok inside this branch
    // therefore means that the chain was read but refused for an unknown kind.
    if (result.status != RuleChainXml::ReadResult::Ok
        || !takeRuleChain(std::move(result.entries), result.options)) {
        const QString reason = result.status == RuleChainXml::ReadResult::Ok
            ? tr("It holds a rule this version does not have.")
            : result.message;
        qWarning() << "cannot load the rule chain" << path << reason;
        QMessageBox::warning(this, tr("Load Rule Chain"),
            tr("The chain \"%1\" cannot be loaded; the active rules stay as they are.\n\n%2")
                .arg(name, reason));
        return;
    }
    on_buttonPreview_clicked();
}

void MainWindow::deletePreset()
{
    const QString name = ui->comboBoxPresets->currentText();
    if (name.isEmpty())
        return;
    if (QMessageBox::question(
            this, tr("Delete Rule Chain"), tr("Delete the saved chain \"%1\"?").arg(name))
        != QMessageBox::Yes)
        return;
    QFile file(presetFolder() + QLatin1Char('/') + name + presetSuffix);
    if (!file.remove()) {
        QMessageBox::warning(this, tr("Delete Rule Chain"),
            tr("The chain \"%1\" could not be deleted: %2").arg(name, file.errorString()));
    }
    // The list is read from the disk again after a failure too, so it shows what the folder really
    // holds.
    refreshPresetList();
}

bool MainWindow::takeRuleChain(
    std::vector<std::unique_ptr<RuleEntry>> entries, const RuleChainOptions &options)
{
    // All kinds are checked before anything is replaced. On an unknown one the new entries are
    // freed with their vector, and the active chain stays complete.
    for (const std::unique_ptr<RuleEntry> &entry : entries) {
        const RizevaVule *kind = kindsByName.value(RuleChainXml::kindOf(*entry));
        if (!kind)
            return false;
        entry->rule = kind;
    }
    endRuleEdit();
    // activeRules owns its entries through plain pointers. qDeleteAll() frees them but leaves the
    // pointers in the list, so clear() has to follow before release() hands over the new ones.
    qDeleteAll(activeRules);
    activeRules.clear();
    for (std::unique_ptr<RuleEntry> &entry : entries)
        activeRules.append(entry.release());
    // The options are stored before the controls are refreshed, because showChainOptions() reads
    // them from chainOptions.
    chainOptions = options;
    showChainOptions();
    showCompanionOptions();
    ruleChainChanged();
    refreshRuleTree();
    return true;
}

void MainWindow::setRuleChainOptions(const RuleChainOptions &options)
{
    // The pattern field reports the end of editing even when its text is unchanged; without this
    // test each such report would plan the preview again.
    if (options == chainOptions)
        return;
    chainOptions = options;
    showCompanionOptions();
    ruleChainChanged();
    on_buttonPreview_clicked();
}

// A failure is only logged, with no message box.
void MainWindow::saveActiveRuleChain() const
{
    QString error;
    if (!writeFileAtomically(activeRuleChainPath(), RuleChainXml::write(activeRules, chainOptions), &error))
        qWarning() << "cannot keep the active rules in" << activeRuleChainPath() << error;
}

void MainWindow::restoreRuleChain()
{
    // With no kept file the rules stay as they are. Unlike loadPreset(), a successful restore does
    // not start the preview itself.
    const QString path = activeRuleChainPath();
    if (!QFileInfo::exists(path))
        return;
    RuleChainXml::ReadResult result = RuleChainXml::readFile(path);
    if (result.status == RuleChainXml::ReadResult::Ok
        && takeRuleChain(std::move(result.entries), result.options))
        return;
    // Kept aside, not overwritten by the next change: a later version may still read it.
    const QString aside = path + QStringLiteral(".unread-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::rename(path, aside);
    qWarning() << "the kept active rules cannot be read, set aside as" << aside << ":"
               << (result.message.isEmpty() ? QStringLiteral("unknown rule kind") : result.message);
}
