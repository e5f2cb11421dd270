/*
 * Drives a live MainWindow by its widget tree, style sheet, shortcuts, docks and buttons, and
 * checks what a user would see. Widgets are reached by object name through findChild, so renaming
 * one in the window breaks the tests that look it up. The init slot builds a fresh window for each
 * test and data row, and cleanup deletes it. The settings store and the log are shared by the
 * whole process and outlive the windows, so tests that depend on a stored value set it first.
 * Tests that need focus, clicks or final geometry call showWindow before they touch a widget.
 */
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Marks every text of the window's context so a test can tell translated texts from source texts;
// shortcuts stay as they are.
class MarkingTranslator final : public QTranslator
{
public:
    // A QTranslator with no file loaded counts as empty, and installTranslator then returns false
    // and sends no language change event. Answering false here makes Qt treat this one as loaded.
    bool isEmpty() const override { return false; }
    // A null QString means "no translation", so Qt falls back to the next translator and at last
    // to the source text. In the window's context "Rules" becomes "[Rules]", while "Ctrl+L" comes
    // back null and stays a key sequence that QKeySequence can parse.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString source = QString::fromUtf8(sourceText);
        if (qstrcmp(context, "MainWindow") != 0 || source.startsWith(u"Ctrl+"))
            return QString();
        return u'[' + source + u']';
    }
};

// One rule of a sheet, cut at its braces. A selector list such as "QDateEdit, QTimeEdit" stays a
// single string, and the declarations keep their inner line breaks.
struct StyleRule
{
    QString selector;
    QString declarations;
};

// Cuts the sheet at each closing brace, then each piece at its first opening brace. Order and
// repeated selectors are kept, because the tests address rules by position. It relies on braces
// appearing only around declarations. "A{x:1}B{y:2}" yields A with "x:1" and B with "y:2".
QList<StyleRule> parseStyleSheet(const QString &sheet)
{
    QList<StyleRule> rules;
    for (const QString &chunk : sheet.split(u'}', Qt::SkipEmptyParts)) {
        const qsizetype open = chunk.indexOf(u'{');
        // White space after the last closing brace forms a piece of its own without an opening
        // brace, and it is no rule.
        if (open < 0)
            continue;
        rules.append({ chunk.left(open).trimmed(), chunk.mid(open + 1).trimmed() });
    }
    return rules;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending, so both must be renamed
// together.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void widgetTree_data();
    void widgetTree();
    void windowAndDockLayout();
    void styleSheetRules_data();
    void styleSheetRules();
    void styleSheetIsApplied();

    void shortcutTogglesLogDock_data();
    void shortcutTogglesLogDock();
    void settingsShortcutOpensSettingsDialog_data();
    void settingsShortcutOpensSettingsDialog();
    void dockActionToggles_data();
    void dockActionToggles();
    void closeButtonThenActionShowsLogDock();

    void checkBoxesActOnUserClicksOnly();
    void clearLogButtonEmptiesTable();
    void formClearButtons();

    void toolbarKeepsLogoVisible();
    void noTrayForcesTaskBarMinimising();
    void languageChangeRetranslates();

private:
    void showWindow();
    QAbstractButton *toolbarButton(QAction *action) const;

    // Serves as the working directory during the run and is deleted with the test object, after
    // cleanupTestCase.
    QTemporaryDir dataDir;
    // Owned by the fixture through a plain pointer. A test may delete it and put another window in
    // its place, since cleanup deletes whatever it points to then.
    MainWindow *window = nullptr;
};

// Test mode moves the writable standard locations away from the user's own, and the temporary
// directory catches relative paths. Both are in place before this function first asks for the
// settings store.
void TestMainWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    // No test may reach the update service.
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestMainWindow::init()
{
    window = new MainWindow;
    window->setupWindow();
}

// Runs after a failed test too, because a failing check only returns from the test function.
// Clearing the pointer keeps a deleted window from being reached later.
void TestMainWindow::cleanup()
{
    delete window;
    window = nullptr;
}

// A check box test that stops halfway can leave saving to a file switched on. It is turned off
// while the temporary directory still exists.
void TestMainWindow::cleanupTestCase()
{
    AppLog::instance()->setSaveToFile(false);
}

// Waits until the window is active, not just exposed, because keyboard focus and shortcuts need an
// active window.
void TestMainWindow::showWindow()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Finds the button the tool bar made for an action, so a test can click it as a user would. The
// result is null if there is no tool bar or the action is not on it. The tool bar keeps ownership.
QAbstractButton *TestMainWindow::toolbarButton(QAction *action) const
{
    auto *toolBar = window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    return toolBar ? qobject_cast<QAbstractButton *>(toolBar->widgetForAction(action)) : nullptr;
}

// The first string of each pair becomes the row's tag and is read back as the object name, so it
// must match that name exactly. The second is the expected class.
void TestMainWindow::widgetTree_data()
{
    QTest::addColumn<QString>("className");
    const QList<std::pair<const char *, const char *>> objects = {
        { "actionGlobalSettings", "QAction" },
        { "actionLog", "QAction" },
        { "actionExplorer", "QAction" },
        { "centralwidget", "QWidget" },
        { "verticalLayout_3", "QVBoxLayout" },
        { "splitter", "QSplitter" },
        { "tabWidgetMain", "QTabWidget" },
        { "tabFilters", "QWidget" },
        { "verticalLayout_4", "QVBoxLayout" },
        { "horizontalLayout_5", "QHBoxLayout" },
        { "comboBoxRules", "QComboBox" },
        { "stackedWidgetRules", "QStackedWidget" },
        { "horizontalLayout_3", "QHBoxLayout" },
        { "buttonAddRule", "QPushButton" },
        { "groupBox_3", "QGroupBox" },
        { "horizontalLayout_4", "QHBoxLayout" },
        { "treeWidgetRules", "QTreeWidget" },
        { "verticalLayout_5", "QVBoxLayout" },
        { "buttonRuleListUp", "QToolButton" },
        { "buttonRuleListRemove", "QToolButton" },
        { "buttonRuleListDown", "QToolButton" },
        { "buttonRuleListClear", "QToolButton" },
        { "groupBox", "QGroupBox" },
        { "verticalLayout", "QVBoxLayout" },
        { "horizontalLayout_8", "WrapLayout" },
        { "label", "QLabel" },
        { "lineEditFileFilter", "QLineEdit" },
        { "buttonFileFilterClear", "QToolButton" },
        { "horizontalLayout_9", "QHBoxLayout" },
        { "listWidgetFiles", "ListWidgetFiles" },
        { "verticalLayout_8", "QVBoxLayout" },
        { "buttonFileListUp", "QToolButton" },
        { "buttonFileListRemove", "QToolButton" },
        { "buttonFileListDown", "QToolButton" },
        { "buttonFileListClear", "QToolButton" },
        { "horizontalLayout_2", "QHBoxLayout" },
        { "buttonPreview", "QPushButton" },
        { "buttonRename", "QPushButton" },
        { "checkBoxShowFullPath", "QCheckBox" },
        { "toolBar", "QToolBar" },
        { "dockWidgetLog", "QDockWidget" },
        { "dockWidgetContents_2", "QWidget" },
        { "verticalLayout_19", "QVBoxLayout" },
        { "tableWidgetLog", "QTableWidget" },
        { "horizontalLayout_14", "QHBoxLayout" },
        { "checkBoxSaveLog", "QCheckBox" },
        { "checkBoxDebug", "QCheckBox" },
        { "toolButtonOpenLogDir", "QToolButton" },
        { "toolButtonClearLog", "QToolButton" },
        { "widgetLog", "QWidget" },
        { "formLayout_6", "QFormLayout" },
        { "statusbar", "QStatusBar" },
        { "logoButton", "QPushButton" },
        { "dockWidgetExplorer", "QDockWidget" },
    };
    for (const auto &[name, className] : objects)
        QTest::newRow(name) << QString::fromLatin1(className);
}

// Searches the whole tree for QObject, so layouts and actions are found as well as widgets. The
// count must be exactly one: a missing object gives 0 and a reused name gives 2.
void TestMainWindow::widgetTree()
{
    QFETCH(QString, className);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QObject *> found = window->findChildren<QObject *>(name);
    QCOMPARE(found.size(), 1);
    // Compares the object's own class name, so a base class does not pass. A plain QListWidget
    // named listWidgetFiles would fail the row that expects ListWidgetFiles.
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

void TestMainWindow::windowAndDockLayout()
{
    // Checked before the window is shown, because a window manager may change the size when it
    // appears.
    QCOMPARE(window->size(), QSize(1066, 515));
    // An exact match, so tabbed docking, which QMainWindow allows by default, has to be switched
    // off.
    QCOMPARE(window->dockOptions(), QMainWindow::AnimatedDocks);
    auto *logDock = window->findChild<QDockWidget *>(QStringLiteral("dockWidgetLog"));
    auto *explorerDock = window->findChild<QDockWidget *>(QStringLiteral("dockWidgetExplorer"));
    QVERIFY(logDock);
    QVERIFY(explorerDock);
    QCOMPARE(window->dockWidgetArea(logDock), Qt::RightDockWidgetArea);
    QCOMPARE(window->dockWidgetArea(explorerDock), Qt::RightDockWidgetArea);
    // Without tabbed docking the two share the right edge, the log dock first.
    QVERIFY(window->tabifiedDockWidgets(logDock).isEmpty());
    // The docks get their final places only when the shown window is laid out. Both geometries are
    // relative to the window, so the smaller top is the upper dock.
    showWindow();
    QVERIFY(logDock->geometry().top() < explorerDock->geometry().top());
}

// The rows are in sheet order, and the position is tested along with the text, because of two
// rules of equal weight the later one wins. QDockWidget stands at both 10 and 12, so a selector
// alone would not identify a rule.
void TestMainWindow::styleSheetRules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("declarations");
    const QList<std::pair<QString, QStringList>> rules = {
        { u"QToolBar::handle"_s, { u"image:url(:/img/toolbar_handle.png)"_s } },
        { u"QToolBar"_s,
            { u"border:0;min-height:42px;background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
              "stop:0 #fafafa, stop:1 #ddd);border-top: 1px solid #ddd;border-bottom: 1px solid #ccc;"_s } },
        { u"QToolBar QToolButton"_s, { u"margin-left:8px;"_s } },
        { u"QToolBar QToolButton:pressed"_s, { u"padding-top:1px"_s } },
        { u"QToolBar QToolButton:hover"_s, { u"border:2px solid #ccc;border-radius:4px"_s } },
        { u"QTabWidget > QWidget"_s, { u"font-weight:bold;color:#333"_s } },
        { u"QDateEdit, QTimeEdit"_s, { u"font-size:9pt"_s } },
        { u"QMainWindow::separator:horizontal"_s,
            { u"border-top: 2px dotted #bbb;"_s, u"margin:0 90% 0 90%;"_s } },
        { u"QMainWindow::separator:vertical"_s,
            { u"border-left: 2px dotted #bbb;"_s, u"margin:90% 0 90% 0;"_s } },
        { u"horizontal,QMainWindow::separator:hover"_s, { u"border-color:#747474;"_s } },
        { u"QDockWidget"_s,
            { u"color:#666;"_s, u"font-size:8.4pt;"_s, u"font-weight:bold;"_s,
                u"margin-top:8px;"_s } },
        { u"QDockWidget::title"_s,
            { u"text-align: left;"_s,
                u"background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fafafa, stop:1 #d6d6d6);"_s,
                u"margin: 8px 8px 0 8px;"_s, u"border: 1px solid #cacaca;"_s,
                u"padding:2px 0 0px 12px;"_s, u"border-radius:3px;"_s } },
        { u"QDockWidget"_s,
            { u"titlebar-close-icon: url(:/img/dock_close.png);"_s, u"icon-size:20px;"_s } },
        { u"QDockWidget::close-button"_s,
            { u"border:1px solid transparent;"_s, u"border-radius:4px;"_s, u"right:14px;"_s,
                u"top:12px;"_s } },
        { u"QDockWidget::close-button:hover"_s,
            { u"background-color:#f8f8f8;border-color:#ccc"_s } },
        { u"QDockWidget::close-button:pressed"_s, { u"background-color:#fff;padding:0"_s } },
    };
    // The index in the tag keeps the rows apart where selectors repeat, as in "10 QDockWidget" and
    // "12 QDockWidget".
    for (int i = 0; i < rules.size(); ++i)
        QTest::addRow("%d %s", i, qPrintable(rules[i].first))
            << i << rules[i].first << rules[i].second;
}

void TestMainWindow::styleSheetRules()
{
    QFETCH(int, index);
    QFETCH(QString, selector);
    QFETCH(QStringList, declarations);
    const QList<StyleRule> rules = parseStyleSheet(window->styleSheet());
    // Must come before the indexing below, which needs an index inside the list. A sheet with too
    // few rules then fails the row cleanly.
    QVERIFY(index < rules.size());
    QCOMPARE(rules[index].selector, selector);
    // The declarations follow each other in the given order, nothing else between them.
    QString body = rules[index].declarations;
    // Only line breaks are dropped, so "color:#666;" and "font-size:8.4pt;" on two lines match the
    // joined pieces. Indentation or a changed space inside the sheet still makes the row fail.
    body.remove(u'\n');
    QCOMPARE(body, declarations.join(QString()));
}

void TestMainWindow::styleSheetIsApplied()
{
    // Set before the window is shown, since widgets are polished against the sheet at that point
    // and Qt reports an unreadable sheet only as a warning. From here on such a warning fails the
    // test.
    QTest::failOnWarning(QRegularExpression(u"Could not parse"_s));
    showWindow();
    auto *toolBar = window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    QVERIFY(toolBar->height() >= 42);
    auto *logDock = window->findChild<QDockWidget *>(QStringLiteral("dockWidgetLog"));
    // The colour of the QDockWidget rule, #666, ends up in the widget's palette, which shows that
    // the sheet was applied and not merely stored.
    QCOMPARE(logDock->palette().color(QPalette::WindowText), QColor(0x66, 0x66, 0x66));
}

// These widgets handle key presses themselves: the views for navigation and search, the line edit
// for editing. The shortcut has to work from each of them.
void TestMainWindow::shortcutTogglesLogDock_data()
{
    QTest::addColumn<QString>("focusName");
    QTest::newRow("file list") << u"listWidgetFiles"_s;
    QTest::newRow("rule tree") << u"treeWidgetRules"_s;
    QTest::newRow("name filter") << u"lineEditFileFilter"_s;
}

void TestMainWindow::shortcutTogglesLogDock()
{
    QFETCH(QString, focusName);
    showWindow();
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("dockWidgetLog"));
    auto *focus = window->findChild<QWidget *>(focusName);
    QVERIFY(dock->isVisible());
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(!dock->isVisible());
    // Hiding the dock must leave the focus on the widget the user was working in.
    QVERIFY(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(dock->isVisible());
}

// Keys and modifiers travel as int and are cast back for the key press. The page is the index in
// the dialog's stacked widget.
void TestMainWindow::settingsShortcutOpensSettingsDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    QTest::newRow("Ctrl+G, first page") << int(Qt::Key_G) << int(Qt::ControlModifier) << 0;
    QTest::newRow("F1, Info page") << int(Qt::Key_F1) << int(Qt::NoModifier) << 4;
}

void TestMainWindow::settingsShortcutOpensSettingsDialog()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    showWindow();
    auto *list = window->findChild<QWidget *>(QStringLiteral("listWidgetFiles"));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());

    // The dialog is modal: note which one came up and close it so the key press returns.
    QString seen;
    // Matches no row, so the test fails if no dialog opens or the dialog has no such stacked
    // widget.
    int shownPage = -1;
    QTimer closer;
    // Runs inside the dialog's own event loop while the key press is still waiting. Any modal
    // widget is asked to close, so a wrong one shows up as a wrong class name below.
    connect(&closer, &QTimer::timeout, this, [&seen, &shownPage] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            seen = QString::fromLatin1(modal->metaObject()->className());
            if (auto *pages = modal->findChild<QStackedWidget *>(u"stackedWidget"_s))
                shownPage = pages->currentIndex();
            modal->close();
        }
    });
    // Has to run before the key press, because keyClick does not return while the modal dialog is
    // open.
    closer.start(20);
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    closer.stop();
    QCOMPARE(seen, u"DialogSettings"_s);
    QCOMPARE(shownPage, page);
}

void TestMainWindow::dockActionToggles_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("dockName");
    QTest::addColumn<bool>("windowHidden");
    QTest::newRow("log") << u"actionLog"_s << u"dockWidgetLog"_s << false;
    QTest::newRow("explorer") << u"actionExplorer"_s << u"dockWidgetExplorer"_s << false;
    // In the tray the window is hidden; the docks must still toggle.
    QTest::newRow("log, window hidden") << u"actionLog"_s << u"dockWidgetLog"_s << true;
    QTest::newRow("explorer, window hidden")
        << u"actionExplorer"_s << u"dockWidgetExplorer"_s << true;
}

void TestMainWindow::dockActionToggles()
{
    QFETCH(QString, actionName);
    QFETCH(QString, dockName);
    QFETCH(bool, windowHidden);
    showWindow();
    auto *action = window->findChild<QAction *>(actionName);
    auto *dock = window->findChild<QDockWidget *>(dockName);
    QVERIFY(dock->isVisible());
    // A hidden window cannot be clicked with the mouse, so in that case the action is triggered
    // directly.
    const auto click = [&] {
        if (windowHidden)
            action->trigger();
        else
            QTest::mouseClick(toolbarButton(action), Qt::LeftButton);
    };
    if (windowHidden)
        window->hide();

    click();
    // Asks whether the dock would show if its window did. With the window hidden, isVisible would
    // be false before and after both toggles and would prove nothing.
    QVERIFY(!dock->isVisibleTo(window));
    click();
    QVERIFY(dock->isVisibleTo(window));
    if (windowHidden) {
        window->show();
        QTRY_VERIFY(dock->isVisible());
    }
}

// The title bar button closes the dock without going through the action. The action must then
// follow the dock's real state: if it kept an on/off state of its own, the first click after
// closing could try to hide the dock again.
void TestMainWindow::closeButtonThenActionShowsLogDock()
{
    showWindow();
    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("dockWidgetLog"));
    // This is the object name QDockWidget itself gives its close button, so the check below also
    // catches a Qt that names it differently.
    auto *closeButton
        = dock->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QTRY_VERIFY(!dock->isVisible());

    auto *action = window->findChild<QAction *>(QStringLiteral("actionLog"));
    QTest::mouseClick(toolbarButton(action), Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
}

// Setting a box from code emits toggled but not clicked, while a mouse click emits both. The first
// half sets the boxes from code and expects no effect, the second clicks them and expects the
// setting and the log to follow.
void TestMainWindow::checkBoxesActOnUserClicksOnly()
{
    showWindow();
    auto *debug = window->findChild<QCheckBox *>(QStringLiteral("checkBoxDebug"));
    auto *save = window->findChild<QCheckBox *>(QStringLiteral("checkBoxSaveLog"));
    ConfigStore *store = ConfigStore::instance();
    store->set(LogIncludeDebugInfo, false);
    AppLog::instance()->setSaveToFile(false);

    // Restoring the boxes from the settings must not run their actions.
    debug->setChecked(true);
    save->setChecked(true);
    QCOMPARE(store->get(LogIncludeDebugInfo).toString(), u"false"_s);
    QVERIFY(!AppLog::instance()->isSavingToFile());

    // Both boxes go back to unchecked so that the first click turns them on. Left checked, that
    // click would switch them off and the values expected below would be reversed.
    debug->setChecked(false);
    save->setChecked(false);
    QTest::mouseClick(debug, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(store->get(LogIncludeDebugInfo).toString(), u"true"_s);
    QVERIFY(AppLog::instance()->isSavingToFile());

    QTest::mouseClick(debug, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(store->get(LogIncludeDebugInfo).toString(), u"false"_s);
    QVERIFY(!AppLog::instance()->isSavingToFile());
}

void TestMainWindow::clearLogButtonEmptiesTable()
{
    showWindow();
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("tableWidgetLog"));
    // Sets the row count directly, so the test starts from exactly three rows whatever the log has
    // written already.
    table->setRowCount(3);
    QTest::mouseClick(
        window->findChild<QToolButton *>(QStringLiteral("toolButtonClearLog")), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
}

void TestMainWindow::formClearButtons()
{
    showWindow();
    auto *filter = window->findChild<QLineEdit *>(QStringLiteral("lineEditFileFilter"));
    filter->setText(u"*.jpg"_s);
    QTest::mouseClick(
        window->findChild<QToolButton *>(QStringLiteral("buttonFileFilterClear")), Qt::LeftButton);
    QCOMPARE(filter->text(), QString());

    // The object's class is ListWidgetFiles, and findChild also matches it through its QListWidget
    // base.
    auto *list = window->findChild<QListWidget *>(QStringLiteral("listWidgetFiles"));
    list->addItems({ u"a"_s, u"b"_s, u"c"_s });
    QTest::mouseClick(
        window->findChild<QToolButton *>(QStringLiteral("buttonFileListClear")), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
}

void TestMainWindow::toolbarKeepsLogoVisible()
{
    showWindow();
    auto *toolBar = window->findChild<QToolBar *>(QStringLiteral("toolBar"));
    auto *logo = window->findChild<QPushButton *>(QStringLiteral("logoButton"));
    QVERIFY(logo->text().isEmpty());
    QCOMPARE(logo->iconSize(), QSize(102, 30));
    QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);

    // Asks for a width meant to be too small, to see that the tool bar's minimum width holds the
    // window open. Without it the logo could be pushed out of the bar.
    window->resize(150, window->height());
    QTRY_VERIFY(window->width() >= toolBar->minimumWidth());
    QTRY_VERIFY(logo->isVisible());
    QVERIFY(toolBar->rect().contains(logo->geometry()));
    // The logo sits at the right end, after the three actions.
    auto *lastAction = window->findChild<QAction *>(QStringLiteral("actionExplorer"));
    QVERIFY(toolbarButton(lastAction)->isVisible());
    // QRect::right() is left plus width minus one: a button at 80 that is 40 wide ends at 119, so
    // a logo starting right beside it at 120 passes.
    QVERIFY(logo->geometry().left() >= toolbarButton(lastAction)->geometry().right());
}

void TestMainWindow::noTrayForcesTaskBarMinimising()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QSKIP("this system has a tray");
    // The window from init was built before the setting was changed. It is replaced so that
    // construction and setup run with minimising to the tray switched on, and cleanup deletes the
    // new one.
    delete window;
    ConfigStore::instance()->set(MiscMinimizeToTrayIcon, true);
    window = new MainWindow;
    window->setupWindow();
    QCOMPARE(ConfigStore::instance()->get(MiscMinimizeToTrayIcon, true).toBool(), false);
}

void TestMainWindow::languageChangeRetranslates()
{
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Also runs when a failing comparison returns early, so later windows get their plain source
    // texts.
    const auto removeTranslator
        = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
    // The application posts the language change to its top-level windows, so the first comparison
    // has to wait for the event loop. The remaining texts can then be compared at once.
    QTRY_COMPARE(tabs->tabText(0), u"[Rules]"_s);
    QCOMPARE(window->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(), u"[File List]"_s);
    QCOMPARE(
        window->findChild<QPushButton *>(QStringLiteral("buttonRename"))->text(), u"[Rename]"_s);
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("tableWidgetLog"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), u"[Time]"_s);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), u"[Message]"_s);
    QCOMPARE(window->findChild<QDockWidget *>(QStringLiteral("dockWidgetExplorer"))->windowTitle(),
        u"[File Explorer]"_s);
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("actionExplorer"))->statusTip(),
        u"[File Explorer]"_s);
    // The translator leaves shortcuts unmarked, so setting the texts again must give the action
    // the same key sequence.
    QCOMPARE(window->findChild<QAction *>(QStringLiteral("actionLog"))->shortcut(),
        QKeySequence(u"Ctrl+L"_s));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
