/*
 * Shows the program's settings and carries out those that act at once. The constructor fills the
 * form from the ConfigStore, the language list and the auto-start entry, then connects the
 * signals. Option boxes go back to the store only through saveOptions(), while language,
 * auto-start and the buttons call their managers directly. A language switch returns as a
 * LanguageChange event, on which changeEvent() renews the texts.
 */
#include "dialogs/dialogsettings.h"

#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/faderwidget.h"
#include "dialogs/messageboxes.h"
#include "locale/languagemanager.h"
#include "mainwindow/mainwindow.h"
#include "platform/desktop.h"
#include "platform/platform.h"

#include "buildconfig.h"
#include "ui_dialogsettings.h"
#if PARLEVO_VERSION_CHECK
#include "update/versioncheck.h"
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalMapper>
#include <QUrl>

#include <utility>

namespace {

// The command line the auto-start entry runs: this program without arguments, since a start at
// login behaves like any other start.
QString autoStartProgram()
{
    return QCoreApplication::applicationFilePath();
}
QString autoStartArguments()
{
    return QString();
}

// Asks the platform on each call instead of remembering a state. Query and change must pass the
// same program and arguments, so that both concern the same entry.
bool autoStartOn()
{
    return Platform::autoStartEnabled(autoStartProgram(), autoStartArguments());
}

void openFolder(const QString &path)
{
    // canonicalPath() resolves symbolic links and ".." parts, so the file manager gets the real
    // folder.
    Desktop::shellOpen(QDir(path).canonicalPath(), QString());
}

} // namespace

DialogSettings::DialogSettings(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::DialogSettings)
{
    ui->setupUi(this);
#if !PARLEVO_VERSION_CHECK
    // The package manager brings the updates: neither the option nor the button is offered. They
    // stay in the form, hidden, because its retranslation sets their texts.
    ui->checkBoxFinal->hide();
    ui->pushButtonUpdate->hide();
    ui->line_2->hide();
#endif
    ui->listWidget->setCurrentRow(0);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Filled before the selection is connected, so that selecting the current language does not
    // switch it again.
    LanguageManager::instance()->fillList(ui->listLocale);
    loadOptions();
    ui->checkBoxEnableAutoStart->setChecked(autoStartOn());

    connect(ui->listLocale, &QTreeWidget::itemSelectionChanged, this, &DialogSettings::retranslate);
    // Connected to clicked, which only the user triggers. A setChecked() from code, as in
    // checkBoxEnableAutoStart(), therefore does not run the slot again.
    connect(ui->checkBoxEnableAutoStart, &QCheckBox::clicked, this,
        &DialogSettings::checkBoxEnableAutoStart);
    connect(
        ui->stackedWidget, &QStackedWidget::currentChanged, this, &DialogSettings::fadeInWidget);

    auto *mapper = new QSignalMapper(this);
    connect(mapper, &QSignalMapper::mappedInt, this, &DialogSettings::onInfoButtonClicked);
    // These numbers must agree with the cases in onInfoButtonClicked(), the one slot that serves
    // all four buttons.
    const std::pair<QPushButton *, int> infoButtons[] = {
        { ui->buttonInfoWebsite, 0 },
        { ui->buttonInfoFeedback, 1 },
        { ui->buttonInfoAppDir, 2 },
        { ui->buttonInfoAppDataDir, 3 },
    };
    for (const auto &[button, idx] : infoButtons) {
        // map() is overloaded; qOverload<>() picks the one without arguments, which finds the
        // number by the sending button.
        connect(button, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(button, idx);
    }

    setVersionText();
    // Comes last, so the size hint is taken with the lists filled, the version set and unused
    // widgets hidden.
    resize(minimumSizeHint());
}

DialogSettings::~DialogSettings()
{
    delete ui;
}

// The second argument is the value for an option that is not stored yet: restoring layout and
// geometry starts on, the tray, splash and minimise options start off.
void DialogSettings::loadOptions()
{
    const ConfigStore *store = ConfigStore::instance();
    ui->checkBoxMinimizeToTrayicon->setChecked(store->getBool(MiscMinimizeToTrayIcon, false));
    ui->checkBoxDisableSplash->setChecked(store->getBool(MiscDisableSplashScreen, false));
#if PARLEVO_VERSION_CHECK
    ui->checkBoxFinal->setChecked(
        store->getBool(VersionCheckAuto, AppInfo::versionCheckByDefault()));
#endif
    ui->checkBoxRestoreLayout->setChecked(store->getBool(WindowLayoutRestore, true));
    ui->checkBoxRestoreGeometry->setChecked(store->getBool(WindowGeometryRestore, true));
    ui->checkBoxMinimizeOnStart->setChecked(store->getBool(MiscMinimizeOnStart, false));
}

// Counterpart of loadOptions(): an option added to one needs its line in the other. Without the
// version check its hidden box is not written, so a stored VersionCheckAuto is left as it was.
void DialogSettings::saveOptions()
{
    ConfigStore *store = ConfigStore::instance();
    store->set(MiscMinimizeToTrayIcon, ui->checkBoxMinimizeToTrayicon->isChecked());
    store->set(MiscDisableSplashScreen, ui->checkBoxDisableSplash->isChecked());
    store->set(MiscMinimizeOnStart, ui->checkBoxMinimizeOnStart->isChecked());
    store->set(WindowLayoutRestore, ui->checkBoxRestoreLayout->isChecked());
    store->set(WindowGeometryRestore, ui->checkBoxRestoreGeometry->isChecked());
#if PARLEVO_VERSION_CHECK
    store->set(VersionCheckAuto, ui->checkBoxFinal->isChecked());
#endif
}

void DialogSettings::showPage(int page)
{
    ui->listWidget->setCurrentRow(page);
}

void DialogSettings::onInfoButtonClicked(int idx)
{
    switch (idx) {
    case 0:
        QDesktopServices::openUrl(QUrl(AppInfo::websiteUrl()));
        break;
    case 1:
        QDesktopServices::openUrl(QUrl(AppInfo::contactUrl()));
        break;
    case 2:
        openFolder(QCoreApplication::applicationDirPath());
        break;
    case 3:
        // The data directory is taken to be the working directory; code that changes the latter
        // also changes which folder opens here.
        openFolder(QDir::currentPath());
        break;
    default:
        break;
    }
}

void DialogSettings::retranslate()
{
    const QTreeWidgetItem *item = ui->listLocale->currentItem();
    if (item)
        LanguageManager::instance()->setLanguage(item->text(0));
}

// No connect() names this slot: setupUi() links it by the pattern on_<object>_<signal>, so
// renaming the button or the slot breaks the link. The same holds for
// on_pushButtonDonate_clicked().
void DialogSettings::on_pushButtonUpdate_clicked()
{
#if PARLEVO_VERSION_CHECK
    // The check and its result box belong to the main window, so they outlive this dialog.
    QWidget *window = parentWidget();
    // The cast gives null when the parent is no MainWindow, and the update address is then left
    // out.
    const auto *mainWindow = qobject_cast<const MainWindow *>(window);
    auto *check = new VersionCheck(window, mainWindow ? mainWindow->updateUrl() : QString());
    check->check(true);
#endif
}

void DialogSettings::on_pushButtonDonate_clicked()
{
    QDesktopServices::openUrl(QUrl(AppInfo::donateUrl()));
}

void DialogSettings::checkBoxEnableAutoStart()
{
    // The entry on disk decides, not the state the click gave the box.
    const bool isOkay
        = Platform::setAutoStart(!autoStartOn(), autoStartProgram(), autoStartArguments());
    showValidationBox(isOkay);
    // Reads the entry back, so the box is right after a failure too: with the entry off, a click
    // checks the box, writing fails, and this line unchecks it.
    ui->checkBoxEnableAutoStart->setChecked(autoStartOn());
}

void DialogSettings::showValidationBox(bool isOkay)
{
    // The + operators bind tighter than the conditional, so the hint about the autostart folder
    // belongs to the failure text only.
    const QString text = isOkay ? tr("The command completed successfully.")
                                : tr("The command failed to execute.") + QLatin1Char('\n')
            + tr("Make sure you can write to your autostart folder.");
    QMessageBox box(isOkay ? QMessageBox::Information : QMessageBox::Warning,
        AppInfo::applicationName(), text, QMessageBox::NoButton, this);
    MessageBoxes::addCloseButton(box, tr("Close"));
    box.exec();
}

void DialogSettings::fadeInWidget(int index)
{
    // fader holds the overlay of the previous page change, which fadeIn() closes if it is still
    // running.
    FaderWidget::fadeIn(fader, ui->stackedWidget->widget(index));
}

void DialogSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Set again after retranslateUi(), which may put the form's own text back into the label.
        setVersionText();
        event->accept();
        return;
    }
    QDialog::changeEvent(event);
}

void DialogSettings::setVersionText()
{
    ui->labelInfoVersion->setText(QStringLiteral("<b style='color:#888;font-size:10pt'>%1</b>")
                                      .arg(AppInfo::applicationVersion()));
}
