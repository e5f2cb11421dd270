// Adding files without dragging (the file dialogs, the clipboard) and putting the rows in order.
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/filesort.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "reportcloser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The size matters only to the test that sorts by size; elsewhere one byte is enough.
void writeFile(const QString &path, int size = 1)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

// Answers the next modal file dialog once it is up: fills it by the callback, then accepts.
void answerFileDialog(const std::function<void(QFileDialog *)> &fill)
{
    // A modal dialog blocks the code that opens it, so the answer must be set up beforehand and
    // run from the dialog's own event loop. The timer is on the heap because it outlives this
    // function.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The callback is copied into the lambda, since the parameter is gone by the time the timer
    // fires.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, fill] {
        // With no dialog up yet, or some other modal widget, the timer simply tries again at its
        // next tick.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // deleteLater only schedules the deletion, so the timer can still be stopped. Stopping it
        // before the callback keeps the answer from being given twice.
        poll->deleteLater();
        poll->stop();
        // The callback has to close the dialog itself, by accepting or rejecting it, or the code
        // that opened it stays blocked.
        fill(dialog);
    });
    poll->start();
}

} // namespace

// These tests use shortcuts, focus and modal dialogs, so init gives each of them a window that is
// shown and active.
class TestFileListUse final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void addFilesDialog();
    void addFolderDialogAppliesFilterAndRemembersFolder();
    void pasteAddsFilesAndFolders_data();
    void pasteAddsFilesAndFolders();
    void sortMenuOrdersRowsAndEnumerateFollows();
    void sortKeepsSelectionAndPathIndex();
    void undoFindsRowsAfterSortAndRemoval_data();
    void undoFindsRowsAfterSortAndRemoval();

private:
    ListWidgetFiles *list() const;
    QAction *sortAction(const QString &name) const;

    // Also holds the journal folder, which the undo test empties after each of its data rows.
    QTemporaryDir dataDir;
    std::unique_ptr<QTemporaryDir> files;
    MainWindow *window = nullptr;
};

// Done once, ahead of any window, because these settings apply to the whole process.
void TestFileListUse::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestFileListUse::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = new MainWindow;
    window->setupWindow();
    window->show();
    window->activateWindow();
    // Key presses sent before the window is active could miss their shortcut or the focused
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The window goes before the folder that holds its files.
void TestFileListUse::cleanup()
{
    delete window;
    window = nullptr;
    files.reset();
}

ListWidgetFiles *TestFileListUse::list() const
{
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

// The sort actions are looked up below the button's menu. The result is null if the button, its
// menu or the action is not there.
QAction *TestFileListUse::sortAction(const QString &name) const
{
    auto *button = window->findChild<QToolButton *>(u"buttonSortFiles"_s);
    return button && button->menu() ? button->menu()->findChild<QAction *>(name) : nullptr;
}

void TestFileListUse::addFilesDialog()
{
    writeFile(files->filePath(u"b.txt"_s));
    writeFile(files->filePath(u"a.txt"_s));
    auto *button = window->findChild<QPushButton *>(u"buttonAddFiles"_s);
    QVERIFY(button);
    QCOMPARE(button->shortcut(), QKeySequence(u"Ctrl+O"_s));
    QVERIFY(!button->accessibleName().isEmpty() && !button->toolTip().isEmpty());

    answerFileDialog([this](QFileDialog *dialog) {
        dialog->setDirectory(files->path());
        // Several names go into the file dialog as quoted strings. The rows are expected in this
        // order, b before a, and not sorted.
        dialog->selectFile(u"\"b.txt\" \"a.txt\""_s);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    // A button's shortcut clicks it a moment later, as if it were pressed.
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    // The waiting runs the event loop, which lets the delayed click open the dialog and the timer
    // answer it.
    QTRY_COMPARE(texts(list()), (QStringList{ u"b.txt"_s, u"a.txt"_s }));

    // Cancelled: nothing changes.
    answerFileDialog([](QFileDialog *dialog) { dialog->reject(); });
    // click returns only once the dialog is closed, so the count can be checked without waiting.
    button->click();
    QCOMPARE(list()->count(), 2);
}

void TestFileListUse::addFolderDialogAppliesFilterAndRemembersFolder()
{
    const QString folder = files->filePath(u"photos"_s);
    writeFile(folder + u"/one.jpg"_s);
    writeFile(folder + u"/deeper/two.jpg"_s);
    writeFile(folder + u"/notes.txt"_s);
    window->findChild<QLineEdit *>(u"lineEditFileFilter"_s)->setText(u"*.jpg"_s);
    auto *button = window->findChild<QPushButton *>(u"buttonAddFolder"_s);
    QCOMPARE(button->shortcut(), QKeySequence(u"Ctrl+Shift+O"_s));

    // Capturing by reference is fine here because the dialog is answered during the wait below,
    // while the locals still exist.
    answerFileDialog([&](QFileDialog *dialog) {
        QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
        dialog->setDirectory(files->path());
        dialog->selectFile(folder);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // one.jpg and the nested two.jpg pass the filter; notes.txt does not.
    QTRY_COMPARE(list()->count(), 2);
    QStringList shown = texts(list());
    shown.sort();
    QCOMPARE(shown, (QStringList{ u"one.jpg"_s, u"two.jpg"_s }));

    // The next dialog opens where the folder was chosen.
    QString openedIn;
    answerFileDialog([&](QFileDialog *dialog) {
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    button->click();
    // The remembered place is the parent in which photos was picked, not photos itself.
    QCOMPARE(openedIn, QDir(files->path()).absolutePath());
}

void TestFileListUse::pasteAddsFilesAndFolders_data()
{
    QTest::addColumn<bool>("asUrls");
    QTest::newRow("file URLs") << true;
    QTest::newRow("one path a line") << false;
}

void TestFileListUse::pasteAddsFilesAndFolders()
{
    QFETCH(bool, asUrls);
    const QString file = files->filePath(u"single.txt"_s);
    const QString folder = files->filePath(u"folder"_s);
    writeFile(file);
    writeFile(folder + u"/inner.txt"_s);
    auto *data = new QMimeData;
    // Either form carries a file, a folder and one entry to be ignored. The text form also puts
    // blanks around the folder, which must not keep it from being found.
    if (asUrls)
        data->setUrls({ QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder),
            QUrl(u"https://example.org/x.txt"_s) });
    else
        data->setText(file + u"\n  "_s + folder + u"  \nnot a path\n"_s);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    // Ctrl+V belongs to the list: elsewhere (the name filter) it pastes text as usual.
    auto *filter = window->findChild<QLineEdit *>(u"lineEditFileFilter"_s);
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list()->count(), 0);
    QVERIFY(filter->text().contains(u"single.txt"_s));
    // The pasted text would otherwise stay as the name filter and apply to the files of the folder
    // pasted next.
    filter->clear();

    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_V, Qt::ControlModifier);

    // The file is taken as it is, while the folder is replaced by the file inside it.
    QCOMPARE(texts(list()), (QStringList{ u"single.txt"_s, u"inner.txt"_s }));
    // Pasting again adds no row twice.
    QTest::keyClick(list(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list()->count(), 2);
}

void TestFileListUse::sortMenuOrdersRowsAndEnumerateFollows()
{
    // Chosen so that digits count as numbers and letter case is ignored: 1, 2, 10. Plain character
    // order would put IMG_10 before img_2.
    const QStringList names{ u"IMG_10.jpg"_s, u"img_2.jpg"_s, u"IMG_1.jpg"_s };
    QStringList paths;
    for (const QString &name : names) {
        paths.append(files->filePath(name));
        writeFile(paths.last());
    }
    // Adds the files directly, without a dialog or the clipboard.
    window->acquirePaths(paths);

    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Enumerate"_s));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget())->setValue(1);
    window->findChild<QPushButton *>(u"buttonAddRule"_s)->click();
    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    preview->click();
    QCOMPARE(texts(list()), (QStringList{ u"1IMG_10.jpg"_s, u"2img_2.jpg"_s, u"3IMG_1.jpg"_s }));

    QAction *byName = sortAction(u"actionSortByName"_s);
    QVERIFY(byName);
    // The sort goes by the real file names. The previewed names 1IMG_10, 2img_2 and 3IMG_1 are in
    // order already and would not move. The numbers are then given out anew by row.
    byName->trigger();
    QCOMPARE(texts(list()), (QStringList{ u"1IMG_1.jpg"_s, u"2img_2.jpg"_s, u"3IMG_10.jpg"_s }));
    // Switching the direction sorts again at once by the key chosen last.
    sortAction(u"actionSortDescending"_s)->trigger();
    QCOMPARE(texts(list()), (QStringList{ u"1IMG_10.jpg"_s, u"2img_2.jpg"_s, u"3IMG_1.jpg"_s }));
}

void TestFileListUse::sortKeepsSelectionAndPathIndex()
{
    QStringList paths;
    // The name repeats the size, so the expected order can be read from the row texts.
    for (const int size : { 300, 100, 200 }) {
        paths.append(files->filePath(QString::number(size) + u".bin"_s));
        writeFile(paths.last(), size);
    }
    window->acquirePaths(paths);
    // This also selects the row, and both states must follow 300.bin from row 0 to row 2.
    list()->setCurrentRow(0); // 300.bin
    sortAction(u"actionSortBySize"_s)->trigger();
    QCOMPARE(texts(list()), (QStringList{ u"100.bin"_s, u"200.bin"_s, u"300.bin"_s }));
    QCOMPARE(list()->currentItem()->text(), u"300.bin"_s);
    QCOMPARE(list()->selectedItems().size(), 1);
    QVERIFY(list()->selectedItems().constFirst()->text() == u"300.bin"_s);
    // Two rows that end up apart stay selected, and nothing else is.
    list()->item(0)->setSelected(true);
    sortAction(u"actionSortDescending"_s)->trigger(); // by size, largest first
    QCOMPARE(texts(list()), (QStringList{ u"300.bin"_s, u"200.bin"_s, u"100.bin"_s }));
    QStringList selected;
    for (const QListWidgetItem *item : list()->selectedItems())
        selected.append(item->text());
    // selectedItems promises no row order, so the names are sorted before comparing.
    selected.sort();
    QCOMPARE(selected, (QStringList{ u"100.bin"_s, u"300.bin"_s }));

    // The index of paths knows every row after the rebuild: nothing is added twice, and a
    // removed row can be added again.
    window->acquirePaths(paths);
    QCOMPARE(list()->count(), 3);
    for (const QString &path : paths)
        QVERIFY(list()->containsPath(path));
    list()->setCurrentRow(0); // 300.bin alone
    window->onClickedFileList(4);
    // The path must leave the index along with its row, or adding it again would be refused as a
    // duplicate.
    QVERIFY(!list()->containsPath(paths.at(0)));
    window->acquirePaths({ paths.at(0) });
    QCOMPARE(list()->count(), 3);
}

void TestFileListUse::undoFindsRowsAfterSortAndRemoval_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("removed"); // rows after the sort
    QTest::addColumn<QStringList>("expected"); // the rows' files after the undo

    QTest::newRow("sorted") << false << QList<int>{}
                            << QStringList{ u"f1"_s, u"f2"_s, u"f3"_s, u"f4"_s };
    // The descending order is f4, f3, f2, f1, so row 1 is f3.
    QTest::newRow("descending, one removed")
        << true << QList<int>{ 1 } << QStringList{ u"f4"_s, u"f2"_s, u"f1"_s };
    QTest::newRow("first and last removed")
        << false << QList<int>{ 0, 3 } << QStringList{ u"f2"_s, u"f3"_s };
}

// The undo finds each file's row by its path, wherever the sort and the removals put it.
void TestFileListUse::undoFindsRowsAfterSortAndRemoval()
{
    QFETCH(bool, descending);
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, expected);
    QStringList paths;
    // Starts out of order, so the sort has to move rows between the rename and the undo.
    for (const QString &name : { u"f3"_s, u"f1"_s, u"f4"_s, u"f2"_s }) {
        paths.append(files->filePath(name));
        writeFile(paths.last());
    }
    window->acquirePaths(paths);
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Replace"_s));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    // Replaces f with g, which turns f3 into g3.
    qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget())->setText(u"f"_s);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget())->setText(u"g"_s);
    window->findChild<QPushButton *>(u"buttonAddRule"_s)->click();
    {
        // The block ends this closer before the undo creates its own, so each count covers one
        // run.
        ReportCloser closer;
        window->findChild<QPushButton *>(u"buttonRename"_s)->click();
        QCOMPARE(closer.reports, 1);
    }
    QCOMPARE(texts(list()), (QStringList{ u"g3"_s, u"g1"_s, u"g4"_s, u"g2"_s }));

    // Changes the direction only if it differs, so the case works whichever way the action starts.
    if (descending != sortAction(u"actionSortDescending"_s)->isChecked())
        sortAction(u"actionSortDescending"_s)->setChecked(descending);
    sortAction(u"actionSortByName"_s)->trigger();
    // The sort may still be running when trigger returns. The removals below use row numbers of
    // the sorted list, so they must wait for it.
    QTRY_VERIFY(!window->sortBusy());
    QCOMPARE(texts(list()).first(), descending ? u"g4"_s : u"g1"_s);
    list()->removeRowsAt(std::vector<int>(removed.begin(), removed.end()));

    {
        ReportCloser closer;
        window->findChild<QAction *>(u"actionUndoLastRun"_s)->trigger();
        QCOMPARE(closer.reports, 1);
    }
    // Stored paths and shown texts are both checked, since the undo has to restore the two
    // together.
    QStringList rowFiles;
    for (int row = 0; row < list()->count(); ++row)
        rowFiles.append(QFileInfo(list()->storedPath(row)).fileName());
    QCOMPARE(rowFiles, expected);
    QCOMPARE(texts(list()), expected);
    // Removing a row takes it off the list only. The undo must give all four files their old names
    // back, including those without a row.
    for (const QString &path : paths)
        QVERIFY(QFile::exists(path));
    // dataDir outlives the data rows, so the journal is deleted to keep one row's run from
    // reaching the next.
    QDir(dataDir.filePath(u"journal"_s)).removeRecursively();
}

QTEST_MAIN(TestFileListUse)
#include "tst_filelistuse.moc"
