#include "mainwindow/mainwindow.h"

#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/nameworker.h"
#include "mainwindow/wraplayout.h"
#include "platform/desktop.h"
#include "rules/rizevavule.h"
#include "rules/ruleentry.h"
#include "ui_mainwindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QDebug>
#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QSignalMapper>
#include <QSystemTrayIcon>
#include <QTimer>

#include <initializer_list>
#include <utility>

namespace {

// How long closing waits for the naming threads to leave the chain.
constexpr int kindsWaitMs = 500;

using MapperEntry = std::pair<QObject *, int>;

// Routes the given senders through one mapper into the slot, each with its action number.
QSignalMapper *makeMapper(
    MainWindow *window, void (MainWindow::*slot)(int), std::initializer_list<MapperEntry> entries)
{
    auto *mapper = new QSignalMapper(window);
    for (const MapperEntry &entry : entries) {
        if (auto *button = qobject_cast<QAbstractButton *>(entry.first))
            QObject::connect(
                button, &QAbstractButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        else if (auto *action = qobject_cast<QAction *>(entry.first))
            QObject::connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(entry.first, entry.second);
    }
    QObject::connect(mapper, &QSignalMapper::mappedInt, window, slot);
    return mapper;
}

void retextLogoButton(QPushButton *logo)
{
    logo->setAccessibleName(MainWindow::tr("Parlevo Website"));
    logo->setToolTip(MainWindow::tr("Visit our website"));
}

} // namespace

MainWindow::MainWindow(Qt::WindowFlags flags)
    : QMainWindow(nullptr, flags)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // These rows are long in some languages: where the window is narrow they go on in a new line,
    // and the options below the list scroll where it is low.
    WrapLayout::replaceRow(ui->verticalLayout, ui->horizontalLayout_8);
    WrapLayout::replaceRow(ui->verticalLayout, ui->horizontalLayoutAddFiles, Qt::AlignRight);
    WrapLayout::replaceRow(ui->verticalLayoutListOptions, ui->horizontalLayoutWhenTaken);
    WrapLayout::replaceRow(ui->verticalLayoutListOptions, ui->horizontalLayoutCompanions);
}

MainWindow::~MainWindow()
{
    qDebug() << "terminate main window";
    if (timer)
        timer->stop();
    // A naming thread stuck in a name still calls the kinds of its entries: they stay for it.
    if (nameWorker && !nameWorker->stopNaming(kindsWaitMs)) {
        static auto *const leftToStuckThreads = new QList<RizevaVule *>;
        leftToStuckThreads->append(rulesByPage.values());
    } else {
        qDeleteAll(rulesByPage);
    }
    rulesByPage.clear();
    qDeleteAll(activeRules);
    activeRules.clear();
    // The rows' signals reach the preview through this timer; without it they cannot call into
    // the window while its base class destroys the list.
    delete planRefresh;
    planRefresh = nullptr;
    delete ui;
    ui = nullptr;
}

void MainWindow::setupWindow()
{
    // 1-3. Docks, the file list's drops and its preview.
    buildExplorerDock();
    setupPreview();
    connect(
        ui->listWidgetFiles, &ListWidgetFiles::contentChanged, this, &MainWindow::onFileListAdded);
    setupAddingFiles();
    setupSorting();
    setupCompanionOptions();
    if (dockWidgetExplorer)
        addDockWidget(Qt::RightDockWidgetArea, dockWidgetExplorer);

    // 4-6. Rule pages first; they scroll where the window is too small for the largest.
    registerRules();
    setupRuleEditing();
    setupPresets();
    // The page area takes the size of the page shown, so that a small page does not scroll for
    // the sake of the largest one.
    const auto fitShownPage = [pages = ui->stackedWidgetRules] {
        for (int page = 0; page < pages->count(); ++page) {
            const auto policy
                = page == pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            pages->widget(page)->setSizePolicy(policy, policy);
        }
        pages->adjustSize();
    };
    connect(ui->stackedWidgetRules, &QStackedWidget::currentChanged, this, fitShownPage);
    fitShownPage();
    retranslateWindow();
    ui->treeWidgetRules->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->comboBoxRules->setCurrentIndex(0);
    ui->tabWidgetMain->setCurrentIndex(0);

    // 7-8.
    orderRulePageFocus();
    connectMappers();
    addShortcutActions();
    setupUndo();
    setupNames();
    setLocale(QLocale(QLocale::system().language()));

    // 9. Without a tray, minimising must always go to the task bar.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon = createTrayIcon();
    else
        ConfigStore::instance()->set(MiscMinimizeToTrayIcon, false);

    // 10-11. The logo sits at the toolbar's right end and must never be pushed out of it.
    auto *stretch = new QWidget(ui->toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // At least as wide as the extension button: where the stretch just fits and the logo does not,
    // the toolbar then has room for that button and need not squeeze the buttons before it.
    stretch->setMinimumWidth(32);
    ui->toolBar->addWidget(stretch);
    QPushButton *logoButton = createLogoButton();
    ui->toolBar->addWidget(logoButton);
    connect(logoButton, &QPushButton::clicked, clickedMapper, qOverload<>(&QSignalMapper::map));
    clickedMapper->setMapping(logoButton, 6);
    ui->toolBar->setMinimumWidth(
        ui->toolBar->minimumSizeHint().width() + logoButton->minimumSizeHint().width() + 64);

    // 12-14.
    Desktop::clearTaskbarProgress(this);
    ui->tableWidgetLog->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &MainWindow::onTimeout);
    timer->start();
}

void MainWindow::orderRulePageFocus()
{
    // The pages are built after the form, so Tab would reach their fields last; they sit between
    // the rule kind and the Add button.
    QWidget *previous = ui->comboBoxRules;
    for (int page = 0; page < ui->stackedWidgetRules->count(); ++page) {
        const QList<QWidget *> fields
            = ui->stackedWidgetRules->widget(page)->findChildren<QWidget *>();
        for (QWidget *field : fields) {
            // A spin box's editor follows its box; a combo box's popup list is a window of its own.
            if (!(field->focusPolicy() & Qt::TabFocus) || field->focusProxy()
                || qobject_cast<QAbstractSpinBox *>(field->parentWidget())
                || field->window() != window())
                continue;
            setTabOrder(previous, field);
            previous = field;
        }
    }
    setTabOrder(previous, ui->buttonAddRule);
}

QPushButton *MainWindow::createLogoButton()
{
    auto *button = new QPushButton(ui->toolBar);
    button->setObjectName(QStringLiteral("logoButton"));
    button->setIcon(QIcon(QStringLiteral(":/img/logo.png")));
    button->setIconSize(QSize(102, 30));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid transparent;background:0;}"
                                         "QPushButton:focus{border-color:#5a8026;}"));
    retextLogoButton(button);
    return button;
}

void MainWindow::connectMappers()
{
    makeMapper(this, &MainWindow::onClickedFileList,
        { { ui->buttonFileListUp, 2 }, { ui->buttonFileListDown, 3 },
            { ui->buttonFileListRemove, 4 } });
    makeMapper(this, &MainWindow::onClickedRuleList,
        { { ui->buttonRuleListUp, 6 }, { ui->buttonRuleListDown, 7 },
            { ui->buttonRuleListRemove, 5 }, { ui->buttonRuleListClear, 8 } });
    makeMapper(this, &MainWindow::onClickedVarious,
        { { ui->actionExplorer, 1 }, { ui->checkBoxShowFullPath, 0 } });
    clickedMapper = makeMapper(this, &MainWindow::onClicked,
        { { ui->checkBoxDebug, 4 }, { ui->checkBoxSaveLog, 1 }, { ui->toolButtonOpenLogDir, 3 },
            { ui->toolButtonClearLog, 0 }, { ui->actionLog, 2 }, { ui->actionGlobalSettings, 5 } });
}

void MainWindow::retranslateWindow()
{
    if (dockWidgetExplorer) {
        dockWidgetExplorer->setWindowTitle(tr("File Explorer"));
        ui->actionExplorer->setStatusTip(tr("File Explorer"));
        treeViewExplorer->setAccessibleName(tr("File Explorer"));
        treeViewExplorer->setToolTip(tr("Drag files and folders from here to the file list"));
    }
    if (auto *logo = findChild<QPushButton *>(QStringLiteral("logoButton")))
        retextLogoButton(logo);
    retranslateRules();
    retranslateSorting();
}

void MainWindow::setUpdateUrl(const QString &url)
{
    updateServiceUrl = url;
}

void MainWindow::onClicked(int idx)
{
    switch (idx) {
    case 0:
        clearLogTable();
        break;
    case 1:
        AppLog::instance()->setSaveToFile(ui->checkBoxSaveLog->isChecked());
        break;
    case 2:
        toggleDock(ui->dockWidgetLog);
        break;
    case 3:
        openLogDirectory();
        break;
    case 4:
        ConfigStore::instance()->set(LogIncludeDebugInfo, ui->checkBoxDebug->isChecked());
        break;
    case 5:
        openGlobalSettings();
        break;
    case 6:
        openWebsite();
        break;
    default:
        break;
    }
}

void MainWindow::onClickedVarious(int idx)
{
    if (idx == 0)
        ui->listWidgetFiles->setFullPathShown(ui->checkBoxShowFullPath->isChecked());
    else if (idx == 1 && dockWidgetExplorer)
        toggleDock(dockWidgetExplorer);
}

void MainWindow::toggleDock(QDockWidget *dock)
{
    // Relative to the window, so the toggle also works while the window hides in the tray.
    if (dock->isVisibleTo(this))
        dock->hide();
    else
        dock->show();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        if (ui->listWidgetFiles->hasFocus()) {
            onClickedFileList(4);
            event->accept();
            return;
        }
        if (ui->treeWidgetRules->hasFocus()) {
            onClickedRuleList(5);
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateWindow();
        ui->retranslateUi(this);
        retranslateUndo();
        // The summary shown is that of the plan last kept.
        if (previewPlan && ui->labelPlanSummary->isVisibleTo(this))
            showPlanSummary(*previewPlan, true);
        showRuleEditState();
        event->accept();
        return;
    }
    if (handleWindowStateChange(event))
        return;
    QMainWindow::changeEvent(event);
}
