#pragma once

#include "engine/namelistreader.h"
#include "rules/rulechainoptions.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVector>

#include <memory>
#include <vector>

namespace FileSort {
enum class Key;
struct Facts;
} // namespace FileSort
struct FoundFiles;
class ListWidgetFiles;
struct NameListMatch;
class MetadataCache;
class NameWorker;
struct NamedRow;
class ProgressDialog;
class QFileSystemWatcher;
class RenamePlan;
class QAction;
class QDockWidget;
class QListWidgetItem;
class QMenu;
class QMimeData;
class QPushButton;
class QSignalMapper;
class QTimer;
class QTreeView;
class RizevaVule;
class RuleEntry;
class SortWorker;

namespace Ui {
class MainWindow;
}

// The program's one top-level window: the rule editor, the file list, the toolbar, the log and
// explorer docks, the tray icon, and the renaming engine's operations that work on them.
// Its implementation is split by concern: mainwindow.cpp (form, wiring, dispatch),
// mainwindowrules.cpp (rule kinds and the active rule list), mainwindowfiles.cpp (file list,
// preview), mainwindowacquire.cpp (adding files and folders to the list), mainwindowrename.cpp
// (the rename run), mainwindowundo.cpp (Undo Last Run), mainwindowdocks.cpp (timer tick, log and
// explorer docks), mainwindowstate.cpp (window state, tray, opacity, closing),
// mainwindowaddfiles.cpp (file dialogs and pasting), mainwindowsort.cpp (sorting the file list),
// mainwindowpresets.cpp (the kept active rule list and the saved chains).
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;

    // Second set-up stage, run once by start-up after the first-start dialog.
    void setupWindow();
    void retranslateWindow();

    // Renaming engine.
    void retranslateRules();
    void refreshRuleTree();
    void acquireFiles(const QString &path);
    // Adds the files and folders as one acquisition, as a drop of them would (the command line,
    // the file dialogs and the clipboard come here too).
    void acquirePaths(const QStringList &paths);

    // Window state.
    void restoreSettings();
    void saveSettings();
    void minimizeWindow();
    QSystemTrayIcon *createTrayIcon();
    // Closes the window (the support notice, saving the settings) and ends the event loop, once,
    // also while the window hides in the tray (the tray menu's Quit, Ctrl+Q).
    void quitApplication();

    // The update service the automatic check asks (tests point it at a local server).
    void setUpdateUrl(const QString &url);
    QString updateUrl() const { return updateServiceUrl; }

    // Takes the active rule list kept from the last session; start-up calls it once, after
    // setupWindow. A kept list that cannot be read is set aside (logged), and the list stays empty.
    void restoreRuleChain();
    // The files of the kept list and of the saved chains, below the data folder (the current
    // directory).
    static QString activeRuleChainPath();
    static QString presetFolder();

    // Puts the rows in the key's order and refreshes the preview; keeps the current and the
    // selected rows. The order is worked out on a worker: a long list is sorted when it is done.
    void sortFiles(FileSort::Key key, bool descending);
    // A sort's order is still being worked out (for tests and the benchmark).
    bool sortBusy() const;
    // The local paths of a clipboard's contents: its file URLs, or else each line of its text
    // that is an absolute path.
    static QStringList clipboardPaths(const QMimeData *data);

    // "old → new: reason", one line of a run's or an undo's report details.
    static QString failureLine(
        const QString &oldName, const QString &newName, const QString &reason);

    // Reads the name list at path and shows what it names; OK there makes the matched names the
    // rows' names by hand. A list that cannot be read is said in a warning box and logged.
    void importNames(const QString &path);
    // The matched lines' names become their rows' names by hand (Import Names' OK).
    void applyNameList(const QVector<NameListReader::Line> &lines, const NameListMatch &match);

    // The rule chain, in order (read only; for tests and the benchmark).
    const QList<RuleEntry *> &ruleChain() const { return activeRules; }
    const RuleChainOptions &ruleChainOptions() const { return chainOptions; }
    // Makes these the chain's options; the preview follows and they are kept with the rules.
    void setRuleChainOptions(const RuleChainOptions &options);
    // The fields of the listed files that rules read (for tests and the benchmark).
    MetadataCache *fileFields() const { return metadataCache; }
    // The preview's names or plan are still being worked out (for tests and the benchmark).
    bool previewBusy() const;

public Q_SLOTS:
    void onTimeout();
    void onTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onRestoreWindow();
    void onFileListAdded(const QMimeData *data);
    void onClicked(int idx);
    void onClickedVarious(int idx);
    void onClickedFileList(int idx);
    void onClickedRuleList(int idx);
    void on_buttonPreview_clicked();
    void on_buttonRename_clicked();
    void on_buttonAddRule_clicked();
    void on_comboBoxRules_currentIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // mainwindow.cpp
    void connectMappers();
    void orderRulePageFocus();
    void toggleDock(QDockWidget *dock);
    QPushButton *createLogoButton();

    QSignalMapper *clickedMapper = nullptr; // onClicked's mapper; the logo joins it late

    // mainwindowrules.cpp
    void registerRules();
    // Works out again the names of the rows whose files' fields have arrived or changed.
    void previewFilesOf(const QStringList &paths);
    // Before a run: waits, with the progress dialog, until the fields the chain reads are known
    // and current for every listed file. False when the user cancelled the wait.
    bool waitForFileFields();
    bool waitForFields(const QStringList &paths);

    MetadataCache *metadataCache = nullptr;

    // Editing an active rule: its kind's page shows its values, Add becomes Update.
    void setupRuleEditing();
    void editRule(int row);
    void endRuleEdit();
    // The Add button's text and the Cancel button as the edit state asks.
    void showRuleEditState();
    // After every change of activeRules: the kept names expire, the kept list is written.
    void ruleChainChanged();
    const RuleEntry *editedEntry = nullptr; // null when no rule is being edited

    // mainwindowpresets.cpp
    void setupPresets();
    void refreshPresetList(const QString &current = QString());
    void savePresetAs();
    void loadPreset();
    void deletePreset();
    void saveActiveRuleChain() const;
    // Makes the read entries and options the chain, each entry with its kind; false (the chain
    // unchanged) when this program lacks a kind.
    bool takeRuleChain(
        std::vector<std::unique_ptr<RuleEntry>> entries, const RuleChainOptions &options);
    QMap<QString, const RizevaVule *> kindsByName; // a stored chain's kind names

    // mainwindowdocks.cpp
    void buildExplorerDock();
    void advanceVersionCheck();
    void takeLogLines();
    void clearLogTable();
    void openLogDirectory();

    // mainwindowstate.cpp
    // Ctrl+Q quits, F1 opens the settings dialog on its Info page.
    void addShortcutActions();
    // Opens the settings dialog on its first page, or on page when one is given.
    void openGlobalSettings(int page = -1);
    void openWebsite();
    // Handles a minimise that comes from the window system; false for every other event.
    bool handleWindowStateChange(QEvent *event);
    void showSupportNotice();

    // mainwindowfiles.cpp, mainwindowrename.cpp: add members here.
    // The chain's names and the plan of every row are worked out on the naming worker; a row
    // keeps the name it got last, so the run after a preview uses the names the preview showed.
    void setupNaming();
    quint64 startNaming(bool forPreview);
    bool namingIsCurrent(quint64 request) const;
    void takeNames(quint64 request, int first, const QVector<NamedRow> &names);
    // What the row's tooltip says of a name the chain made: fields the file lacks, problems.
    static QString chainNote(const NamedRow &named);
    void takeNamedPlan(quint64 request, const std::shared_ptr<const RenamePlan> &plan);
    // The plan's names and marks from that row on, in slices of time: a long list keeps the
    // window answering in between.
    void showPlanRows(quint64 request, const std::shared_ptr<const RenamePlan> &plan, int first);
    static void showPlanRow(ListWidgetFiles *list, const RenamePlan &plan,
        const QHash<int, QStringList> &companions, int row);
    std::shared_ptr<const RenamePlan> planShowing; // the plan whose rows are being shown
    QHash<int, QStringList> planCompanions; // its rows' companion files, by row
    // The plan of renaming every row now, waited for behind the progress dialog when it takes
    // long; null when the user cancelled.
    std::shared_ptr<const RenamePlan> planForRun();
    // The companion switch and the sidecar list edit the chain's options.
    void setupCompanionOptions();
    void showCompanionOptions();
    NameWorker *nameWorker = nullptr;
    quint64 namingRequest = 0;
    quint64 namingChain = 0;
    quint64 namingRows = 0;
    bool namingForPreview = false;
    std::shared_ptr<const RenamePlan> namedPlan; // of the last request for a run
    // The plan the preview shows, while it is still what a run would do: same rules, same rows,
    // and no change seen in their folders since. Null otherwise.
    std::shared_ptr<const RenamePlan> currentPreviewPlan() const;
    void keepPreviewPlan(const std::shared_ptr<const RenamePlan> &plan);
    void watchPlannedFolders();
    void watchNextFolders();
    void showPlanSummary(const RenamePlan &plan, bool previewing);
    void setupPreview();
    void refreshPlanWhenIdle();
    bool moveCurrentFile(int offset);
    bool removeSelectedFiles();
    // Before a run or an undo: the preview goes off (the refresh after it shows the names as
    // they are), its folders are no longer watched (each rename would be a change to hear of),
    // and the path index is released while many rows change their paths.
    void leavePreviewForRun();
    // "Total N", "<doneLabel> M", "Failed K" with one detail line per failure and the note (a
    // cancel) under them; also logged.
    void showRenameReport(int total, const QString &doneLabel, int done,
        const QStringList &failures, const QString &note = QString());
    // Logs why a run could not start and says it in a warning box.
    void showRunError(const QString &error);

    // mainwindownames.cpp
    void setupNames();
    // The collision controls as the chain's options say.
    void showChainOptions();
    // The row's new name as the preview shows it (the plan's, when it is current).
    QString shownNewName(int row) const;
    void takeEditedName(int row, const QString &name);
    // Makes each name its row's name by hand and shows the preview.
    void setHandNames(const QVector<std::pair<int, QString>> &names);
    // After a change of names by hand: the preview's plan expires and is made again.
    void handNamesChanged();
    void resetSelectedNames();
    void showFileRowMenu(const QPoint &position);
    void editNewNames();
    void chooseNameList();

    // mainwindowundo.cpp
    void setupUndo();
    // Enables Undo Last Run, with the run in its tooltip, while the journal has a run to undo,
    // and Redo while it has an undone run to carry out again.
    void updateUndoAction();
    void retranslateUndo();
    void undoLastRun();
    // Undoes the newest `count` runs, newest first, with one report; stops at a cancel.
    void undoRuns(int count);
    // Carries out the last undone run again, with a new plan (the checks of every run) and a
    // journal that takes the run's place.
    void redoLastUndo();
    // The Undo button's menu: the runs that can be undone, newest first.
    void fillUndoHistory();
    // A run's start as the undo texts show it: the time, and the date for another day.
    QString runTimeText(qint64 startedMs) const;
    QAction *actionRedo = nullptr;
    QMenu *menuUndoHistory = nullptr;
    QMap<QString, QString> undoExamples; // journal name: its first renaming

    // mainwindowacquire.cpp: add members here.
    QStringList fileFilterPatterns() const;
    // Paths in the file system's encoding. An acquisition asked for while another one runs (a
    // second instance's files, say) follows it.
    void acquireNativePaths(const QList<QByteArray> &paths);
    // One acquisition: a few files at once, anything else on a worker behind the modal dialog.
    // Returns how many of the paths named nothing.
    qsizetype runAcquisition(const QList<QByteArray> &paths);
    // A row at the end for every path no row holds yet.
    void appendFoundFiles(const FoundFiles &files);

    bool acquiring = false;
    QList<QByteArray> waitingPaths;

    // mainwindowaddfiles.cpp
    void setupAddingFiles();
    void addFilesFromDialog();
    void addFolderFromDialog();
    void pasteFiles();
    QString lastAddFolder() const;
    void rememberAddFolder(const QString &folder);

    // mainwindowsort.cpp
    void setupSorting();
    void retranslateSorting();
    void takeSortOrder(quint64 request, const std::vector<int> &order);
    // The "Please wait" dialog of a sort whose files read slowly; its Cancel drops the sort.
    void showSortWait();
    void closeSortWait();
    SortWorker *sortWorker = nullptr;
    QPointer<ProgressDialog> sortWait;
    struct SortRequest
    {
        FileSort::Key key{};
        bool descending = false;
        quint64 rows = 0; // the rows' change count when it was asked for
    } sortRequest;
    QAction *sortDescending = nullptr;
    int lastSortKey = -1; // the key of the last sort, for the direction's toggle

    // mainwindowdocks.cpp: add members here.
    bool versionCheckCounterStarted = false;

    // mainwindowstate.cpp: add members here.
    bool quitRequested = false;

    Ui::MainWindow *ui = nullptr;
    QMap<int, RizevaVule *> rulesByPage;
    QList<RuleEntry *> activeRules;
    RuleChainOptions chainOptions;
    // Changes with every change of activeRules: names kept by the rows are valid for one version.
    quint64 ruleChainVersion = 1;
    QTimer *timer = nullptr;
    QTimer *planRefresh = nullptr; // plans the preview again after the rows changed
    QFileSystemWatcher *folderWatcher = nullptr; // the folders of the preview's plan
    std::shared_ptr<const RenamePlan> previewPlan;
    quint64 previewPlanChain = 0;
    quint64 previewPlanRows = 0;
    bool previewPlanWatched = false;
    QStringList foldersToWatch; // of the preview's plan, still to watch, a slice at a time
    std::shared_ptr<const RenamePlan> watchingFor;
    bool watchFailed = false;
    QSystemTrayIcon *trayIcon = nullptr;
    QDockWidget *dockWidgetExplorer = nullptr;
    QTreeView *treeViewExplorer = nullptr;
    QString updateServiceUrl;
    int versionCheckTicks = 0;
};
