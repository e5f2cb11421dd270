/*
 * Tests the log table, its buttons and the explorer dock through a real, shown MainWindow. A
 * message goes from AppLog into a queue of pending lines, and each tick of the window (onTimeout)
 * moves the queue into the table, newest line on top and at most 99 rows. Tests call onTimeout
 * themselves for an immediate result, or wait with QTRY_COMPARE for the window's own timer. init
 * makes a new window and settings object for each test and cleanup deletes the window, while the
 * temporary data folder and the catcher of opened URLs serve the whole run.
 */
#include "base/applog.h"
#include "config/configstore.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Receives what the window hands to the desktop instead of a real file browser.
class UrlCatcher final : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void openUrl(const QUrl &url) { opened.append(url); }
};

QStringList column(const QTableWidget *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->item(row, col) ? table->item(row, col)->text() : u"<none>"_s);
    return texts;
}

} // namespace

class TestLogDock final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void oneTickKeepsTheNewestLines();
    void messageColumn_data();
    void messageColumn();
    void clearingTheTable();
    void debugSwitchTakesEffectAtTheNextMessage();
    void openLogDirectory_data();
    void openLogDirectory();
    void explorerDock();
    void folderDraggedFromExplorerJoinsTheFileList();

private:
    template<typename T> T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no widget %s", name);
        return widget;
    }
    QTableWidget *table() const { return find<QTableWidget>("tableWidgetLog"); }

    QTemporaryDir dataDir;
    // Restored at the end, so that the process does not sit in dataDir when that folder is
    // deleted.
    QString startDir;
    MainWindow *window = nullptr;
    UrlCatcher urls;
    // Not null only while a test has its own message handler installed; cleanup uses it to put the
    // old one back.
    QtMessageHandler previousHandler = nullptr;
};

void TestLogDock::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    startDir = QDir::currentPath();
    QDesktopServices::setUrlHandler(u"file"_s, &urls, "openUrl");
}

void TestLogDock::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(u"file"_s);
    QDir::setCurrent(startDir);
}

void TestLogDock::init()
{
    // Set for every test, since openLogDirectory moves elsewhere and would not move back if it
    // failed halfway.
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::destroyInstance();
    // No test here may reach the update service.
    ConfigStore::instance()->set(VersionCheckAuto, false);
    // The order matters: the setting first, then the window, then the address, and only then
    // setupWindow, so that it starts with both in place.
    window = new MainWindow;
    window->setUpdateUrl(u"http://127.0.0.1:9/"_s);
    window->setupWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Drops what was logged during start-up, so tests can count their own rows: messageColumn
    // expects exactly one.
    AppLog::instance()->clearPending();
    window->onTimeout();
    urls.opened.clear();
}

void TestLogDock::cleanup()
{
    // The window goes first, so that messages from its destruction still meet the handler of the
    // test and are then dropped with the other pending lines.
    delete window;
    window = nullptr;
    if (previousHandler) {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
    }
    AppLog::instance()->clearPending();
}

void TestLogDock::oneTickKeepsTheNewestLines()
{
    for (int i = 1; i <= 150; ++i)
        AppLog::instance()->write(u"line %1"_s.arg(i));
    window->onTimeout();

    QTableWidget *log = table();
    // 150 lines in one tick leave 99 rows: 150 down to 52, as 150 - 52 + 1 = 99. The 51 oldest are
    // dropped for good, which the empty queue shows.
    QCOMPARE(log->rowCount(), 99);
    QStringList expected;
    for (int i = 150; i >= 52; --i)
        expected.append(u"line %1"_s.arg(i));
    QCOMPARE(column(log, 1), expected);
    QVERIFY(AppLog::instance()->pendingLines().isEmpty());

    const QRegularExpression clock(u"^\\d\\d:\\d\\d:\\d\\d( [AP]M)?$"_s);
    for (const QString &time : column(log, 0))
        QVERIFY2(clock.match(time).hasMatch(), qPrintable(time));
    QTableWidgetItem *cell = log->item(0, 1);
    QVERIFY(!(cell->flags() & Qt::ItemIsEditable));
    QVERIFY(!(cell->flags() & Qt::ItemIsSelectable));

    // The next tick puts its lines above, still in the order they were logged.
    AppLog::instance()->write(u"line 151"_s);
    AppLog::instance()->write(u"line 152"_s);
    // Waits for the window's own timer. Two new rows push out two old ones, so the last row holds
    // 152 - 98 = 54.
    QTRY_COMPARE(log->item(0, 1)->text(), u"line 152"_s);
    QCOMPARE(log->rowCount(), 99);
    QCOMPARE(log->item(1, 1)->text(), u"line 151"_s);
    QCOMPARE(log->item(98, 1)->text(), u"line 54"_s);
}

void TestLogDock::messageColumn_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << u"renamed 3 files"_s << u"renamed 3 files"_s;
    // The column shows the text up to the first |, so a leading | leaves an empty cell.
    QTest::newRow("holding |") << u"left|right|more"_s << u"left"_s;
    QTest::newRow("starting with |") << u"|after"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("line break and terminal escape")
        << u"a.txt\n\x1b[2Jb"_s << u"a.txt\\n\\x1b[2Jb"_s;
}

void TestLogDock::messageColumn()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    AppLog::instance()->write(message);
    window->onTimeout();
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, 1)->text(), shown);
}

void TestLogDock::clearingTheTable()
{
    auto *clear = find<QToolButton>("toolButtonClearLog");
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 0);

    for (int i = 0; i < 120; ++i)
        AppLog::instance()->write(u"old %1"_s.arg(i));
    window->onTimeout();
    QCOMPARE(table()->rowCount(), 99);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 0);

    AppLog::instance()->write(u"new"_s);
    // One row and not more: cleared lines do not come back with the next tick, and the timer still
    // runs after a clear.
    QTRY_COMPARE(table()->rowCount(), 1);
    QCOMPARE(table()->item(0, 1)->text(), u"new"_s);
}

void TestLogDock::debugSwitchTakesEffectAtTheNextMessage()
{
    auto *debug = find<QCheckBox>("checkBoxDebug");
    QVERIFY(debug);
    // Set directly as well, because setChecked emits nothing when the box is already ticked.
    ConfigStore::instance()->set(LogIncludeDebugInfo, true);
    debug->setChecked(true);
    previousHandler = qInstallMessageHandler(messageHandler);

    qDebug("queued before");
    QTest::mouseClick(debug, Qt::LeftButton);
    QVERIFY(!debug->isChecked());
    qDebug("while off");
    window->onTimeout();
    // What counts is the switch at the moment of logging, not at the tick: the first line was
    // queued with it on and stays, the second came with it off and does not appear.
    QCOMPARE(column(table(), 1), QStringList{ u"queued before"_s });

    QTest::mouseClick(debug, Qt::LeftButton);
    qDebug("back on");
    window->onTimeout();
    QCOMPARE(column(table(), 1), (QStringList{ u"back on"_s, u"queued before"_s }));
}

void TestLogDock::openLogDirectory_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("fresh data folder") << false;
    QTest::newRow("folder already there") << true;
}

void TestLogDock::openLogDirectory()
{
    QFETCH(bool, existing);
    QTemporaryDir fresh;
    // The log folder is looked for under the working directory, so moving there gives the window
    // an empty data folder.
    QVERIFY(QDir::setCurrent(fresh.path()));
    const QString logs = fresh.path() + u"/logs"_s;
    if (existing) {
        QVERIFY(QDir().mkdir(logs));
        QFile old(logs + u"/2026-01-01.txt"_s);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\n");
    }

    auto *open = find<QToolButton>("toolButtonOpenLogDir");
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);

    QVERIFY(QFileInfo(logs).isDir());
    // One URL is expected, with the canonical path, since the temporary folder may be reached
    // through a symbolic link. That path is empty for a missing folder, hence the check before it.
    QCOMPARE(urls.opened, QList<QUrl>{ QUrl::fromLocalFile(QFileInfo(logs).canonicalFilePath()) });
    if (existing) {
        QFile old(logs + u"/2026-01-01.txt"_s);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("kept\n"));
    }
    // Leaves fresh before its destructor deletes it.
    QVERIFY(QDir::setCurrent(dataDir.path()));
}

void TestLogDock::explorerDock()
{
    auto *dock = find<QDockWidget>("dockWidgetExplorer");
    QVERIFY(dock);
    QCOMPARE(dock->parent(), window);
    QCOMPARE(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QCOMPARE(dock->minimumWidth(), 180);
    QCOMPARE(dock->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    QCOMPARE(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    QCOMPARE(dock->windowTitle(), u"File Explorer"_s);

    auto *tree = dock->findChild<QTreeView *>(u"treeViewExplorer"_s);
    QVERIFY(tree);
    auto *box = qobject_cast<QVBoxLayout *>(dock->widget()->layout());
    QVERIFY(box);
    QCOMPARE(box->count(), 1);
    QCOMPARE(box->itemAt(0)->widget(), tree);

    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    QVERIFY(model);
    QCOMPARE(model->parent(), window);
    QCOMPARE(tree->dragDropMode(), QAbstractItemView::DragOnly);
    QVERIFY(!tree->acceptDrops());
    QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!tree->isColumnHidden(0));
    for (int col = 1; col < model->columnCount(); ++col)
        QVERIFY2(tree->isColumnHidden(col), qPrintable(QString::number(col)));
    QCOMPARE(tree->header()->sortIndicatorSection(), 0);
    QCOMPARE(tree->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The top level is the file system's top: "/" here, the drives on Windows.
    QTRY_VERIFY(model->rowCount() > 0);
    QStringList top;
    for (int row = 0; row < model->rowCount(); ++row)
        top.append(model->filePath(model->index(row, 0)));
    QVERIFY2(top.contains(QDir::rootPath()), qPrintable(top.join(u", "_s)));

    // It opens at the home folder, its folders above it unfolded.
    QCOMPARE(model->filePath(tree->currentIndex()), QDir::homePath());
    // Climbs from the home folder to the top; the parent of a top-level index is invalid and ends
    // the loop.
    for (QModelIndex above = tree->currentIndex().parent(); above.isValid(); above = above.parent())
        QVERIFY2(tree->isExpanded(above), qPrintable(model->filePath(above)));
    // Once the folders above it are read, its row is in sight.
    QTRY_VERIFY(tree->visualRect(tree->currentIndex()).top() >= 0
        && tree->visualRect(tree->currentIndex()).bottom() < tree->viewport()->height());
}

void TestLogDock::folderDraggedFromExplorerJoinsTheFileList()
{
    QTemporaryDir folder;
    for (const char *name : { "a.txt", "b.txt" }) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto *tree = find<QTreeView>("treeViewExplorer");
    auto *list = find<ListWidgetFiles>("listWidgetFiles");
    QVERIFY(tree && list);
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    const QModelIndex index = model->index(folder.path());
    QVERIFY(index.isValid());
    QVERIFY(model->flags(index) & Qt::ItemIsDragEnabled);

    // mimeData hands over ownership. The events below take only the raw pointer, so the data has
    // to live until both are delivered.
    std::unique_ptr<QMimeData> data(model->mimeData({ index }));
    QVERIFY(data);
    QCOMPARE(data->urls(), QList<QUrl>{ QUrl::fromLocalFile(folder.path()) });

    // Drag and drop events of an item view arrive at its viewport. They are sent directly, without
    // a real drag, the enter event first as in a real one.
    QWidget *target = list->viewport();
    const QPoint point = target->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    QTRY_COMPARE(list->count(), 2);
    QStringList paths{ list->storedPath(0), list->storedPath(1) };
    // The two files may be added in either order. The folder itself makes no entry; only its files
    // do.
    paths.sort();
    QCOMPARE(paths, (QStringList{ folder.filePath(u"a.txt"_s), folder.filePath(u"b.txt"_s) }));
}

QTEST_MAIN(TestLogDock)
#include "tst_logdock.moc"
