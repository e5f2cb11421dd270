/*
 * Drives a real MainWindow through synthesized drops, clicks and key presses and checks what its
 * file list shows and stores. Test files are created in a temporary folder that is replaced for
 * each test run, then handed to the list as URLs in a drop. Results are read back in two forms:
 * the text of a row, which changes with preview and full-path display, and the path under
 * Qt::UserRole, which must not. Application settings and the working directory are shared by the
 * whole run, so they are set once before the first window is built. Tests with a _data companion
 * run once per data row, each time with a new window and folder.
 */
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The file's content is its own path, so two files never hold the same bytes.
void writeFile(const QString &path)
{
    // Opening a file for writing does not create folders, so the whole chain is made first; mkpath
    // also succeeds when it is already there.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed check returns from this helper only. The test is marked as failed, but the calling
    // function carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(path.toUtf8());
}

// Order and repeats are kept, since tests check the row order and drop the same path twice on
// purpose.
QList<QUrl> fileUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

// Delivers a drag enter and a drop as the window system would; returns whether both were taken.
bool drop(ListWidgetFiles *list, QMimeData *data)
{
    // Viewport coordinates, a little inside the top left corner.
    const QPoint point(5, 5);
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Drag events go to the viewport because a scroll area receives them there and passes them on
    // to its own handlers. sendEvent is synchronous, so the accepted flag can be read on the next
    // line.
    QApplication::sendEvent(list->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    // QDropEvent takes a QPointF where the enter event took a QPoint. Both events only borrow the
    // mime data; it stays with the caller.
    QDropEvent dropped(QPointF(point), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dropped);
    // The acquisition starts right after the drop; delivering it runs it to its end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return dropped.isAccepted();
}

// True means that the drop was taken, not that rows were added: a drop of files already listed
// still returns true.
bool dropUrls(ListWidgetFiles *list, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    return drop(list, &data);
}

// Full paths in row order, whatever the rows currently show.
QStringList storedPaths(const QListWidget *list)
{
    QStringList paths;
    for (int row = 0; row < list->count(); ++row)
        paths.append(list->item(row)->data(Qt::UserRole).toString());
    return paths;
}

// What the user sees, in row order: a file name, a previewed name or a full path, depending on the
// two toggles.
QStringList displayTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Works on a copy, so a caller can compare contents without regard to order and still keep the
// original order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// QTest finds its slots by name: initTestCase runs once, init and cleanup run around each test and
// each data row, and a slot ending in _data supplies the rows of the test it is named after.
class TestFileList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dropOfFolderTakesMatchingFiles_data();
    void dropOfFolderTakesMatchingFiles();
    void dropOfFilesKeepsOrderAndSkipsDuplicates();
    void duplicateTestIsExactAndFollowsEdits();
    void dropWithoutUrlsIsRefused();
    void nonLocalUrlIsSkipped();

    void upAndDown_data();
    void upAndDown();
    void removeDeletesSelectedRows_data();
    void removeDeletesSelectedRows();
    void reorderKeepsSelectionAndCurrent_data();
    void reorderKeepsSelectionAndCurrent();
    void removeRowsKeepsTheRest_data();
    void removeRowsKeepsTheRest();
    void deleteKeyActsOnFocusedWidget();
    void clearEmptiesTheList();

    void previewAndFullPathToggle();
    void moveRefreshesEnumeratedPreview();

private:
    ListWidgetFiles *list() const;
    void addRows(const QStringList &names);
    // Rows named "a.txt", "b.txt", ... one per letter; the selection and the current row by
    // letter too.
    void addLetterRows(const QString &letters);
    void selectLetters(const QString &selected, const QString &current);
    QString selectedLetters() const;
    QString currentLetter() const;
    void chooseRule(const QString &name);
    QWidget *pageWidget(int row, int column) const;

    // The working directory of the whole run; it lives as long as the test object, so it outlasts
    // each window.
    QTemporaryDir dataDir;
    // Replaced in init, so no path is carried over from one test or data row to the next.
    std::unique_ptr<QTemporaryDir> files;
    // Owned by this class: created in init and deleted in cleanup.
    MainWindow *window = nullptr;
};

// Runs before any window exists, so that the first one already finds the redirected locations and
// the changed setting.
void TestFileList::initTestCase()
{
    // Sends QStandardPaths to separate test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    // The current directory belongs to the process, so anything written by a relative path lands
    // in the temporary folder.
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

// Nothing here shows the window explicitly. QTest delivers clicks and keys straight to the
// widgets, and the one test that depends on keyboard focus shows the window itself.
void TestFileList::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = new MainWindow;
    window->setupWindow();
}

// The window is deleted before its files, so the folder is there for as long as the window may use
// it.
void TestFileList::cleanup()
{
    delete window;
    window = nullptr;
    files.reset();
}

// Searches by class and object name on each call, so the tests depend on that object name staying
// as it is.
ListWidgetFiles *TestFileList::list() const
{
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

// Rows for files that exist, dropped one by one like a user would.
void TestFileList::addRows(const QStringList &names)
{
    // All paths travel in a single drop, so the rows come out in the order of the names.
    QStringList paths;
    for (const QString &name : names) {
        paths.append(files->filePath(name));
        writeFile(paths.last());
    }
    QVERIFY(dropUrls(list(), fileUrls(paths)));
    // Holds only if the list was empty before and the names are distinct; callers must see to
    // both.
    QCOMPARE(list()->count(), names.size());
}

// A letter's position in the string is its row number: "abc" puts c.txt at row 2. Tests compute
// row numbers from this.
void TestFileList::addLetterRows(const QString &letters)
{
    QStringList names;
    for (const QChar letter : letters)
        names.append(letter + u".txt"_s);
    addRows(names);
}

// Sets the current row and the selection independently, so that a test can have row a current
// while only b and d are selected. Rows are found by their shown text, so preview and full-path
// display must be off.
void TestFileList::selectLetters(const QString &selected, const QString &current)
{
    QItemSelectionModel *selection = list()->selectionModel();
    const QStringList texts = displayTexts(list());
    // An empty string gives an invalid index, which means no current row.
    const QModelIndex currentIndex = current.isEmpty()
        ? QModelIndex()
        : list()->model()->index(int(texts.indexOf(current + u".txt"_s)), 0);
    // NoUpdate moves the current row without selecting it. clearSelection then drops any earlier
    // selection but leaves the current row alone, unlike clear().
    selection->setCurrentIndex(currentIndex, QItemSelectionModel::NoUpdate);
    selection->clearSelection();
    for (const QChar letter : selected)
        selection->select(list()->model()->index(int(texts.indexOf(letter + u".txt"_s)), 0),
            QItemSelectionModel::Select);
}

// The result is in alphabetical order because selectedItems promises no row order. Expected
// strings must therefore be alphabetical as well.
QString TestFileList::selectedLetters() const
{
    QString letters;
    for (const QListWidgetItem *item : list()->selectedItems())
        letters.append(item->text().front());
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Returns an empty string when there is no current row, the same form selectLetters accepts, so a
// test can compare input and result directly.
QString TestFileList::currentLetter() const
{
    const QListWidgetItem *current = list()->currentItem();
    return current ? QString(current->text().front()) : QString();
}

// Picking the entry also brings up the page that pageWidget reads, so this has to be called first.
void TestFileList::chooseRule(const QString &name)
{
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    const int index = chooser->findText(name);
    // A missing entry gives -1; the message then names the rule that was looked for.
    QVERIFY2(index >= 0, qPrintable(name));
    chooser->setCurrentIndex(index);
}

// The widgets of a rule page sit at fixed places of its grid.
QWidget *TestFileList::pageWidget(int row, int column) const
{
    // Looks only at the page shown now. The result is null if that page has no grid layout, or if
    // the cell is empty or holds no widget.
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    QLayoutItem *cell = grid ? grid->itemAtPosition(row, column) : nullptr;
    return cell ? cell->widget() : nullptr;
}

void TestFileList::dropOfFolderTakesMatchingFiles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    // Of the files the test creates, these four match. The hidden files and the links have
    // matching names too, but appear in no expected list.
    const QStringList images
        = { u"top/a.JPG"_s, u"top/b.png"_s, u"top/ f.png"_s, u"top/sub/deep/d.jpg"_s };
    QTest::newRow("patterns ignore letter case") << u"*.jpg;*.png"_s << images;
    // The default "*.*" takes every file, one without an extension too.
    const QStringList all = images + QStringList{ u"top/c.txt"_s, u"top/noext"_s };
    QTest::newRow("empty filter takes every file") << QString() << all;
    QTest::newRow("only separators is empty") << u";;"_s << all;
    QTest::newRow("star dot star takes every file") << u"*.*"_s << all;
    // The blank is part of the second pattern, which is therefore " *.png": it matches " f.png"
    // but not "b.png".
    QTest::newRow("blank after separator joins the pattern")
        << u"*.jpg; *.png"_s
        << QStringList{ u"top/a.JPG"_s, u"top/sub/deep/d.jpg"_s, u"top/ f.png"_s };
}

void TestFileList::dropOfFolderTakesMatchingFiles()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);

    // .hidden.jpg and .cache/e.jpg would pass the filter by name, so their absence shows that
    // hidden files and hidden folders are left out.
    for (const char *name : { "top/a.JPG", "top/b.png", "top/c.txt", "top/noext", "top/ f.png",
             "top/sub/deep/d.jpg", "top/.hidden.jpg", "top/.cache/e.jpg" })
        writeFile(files->filePath(QString::fromUtf8(name)));
    // Neither link may add a row. Following the second one would list d.jpg again under
    // top/linked/deep.
    QVERIFY(QFile::link(files->filePath(u"top/a.JPG"_s), files->filePath(u"top/link.jpg"_s)));
    QVERIFY(QFile::link(files->filePath(u"top/sub"_s), files->filePath(u"top/linked"_s)));

    // An empty filter types nothing and leaves the field as the window set it up.
    QTest::keyClicks(window->findChild<QLineEdit *>(u"lineEditFileFilter"_s), filter);
    QVERIFY(dropUrls(list(), { QUrl::fromLocalFile(files->filePath(u"top"_s)) }));

    QStringList expectedPaths;
    for (const QString &name : expected)
        expectedPaths.append(files->filePath(name));
    // Both sides are sorted because the order in which a folder's files arrive is not part of the
    // expectation.
    QCOMPARE(sorted(storedPaths(list())), sorted(expectedPaths));

    // The same folder again finds only rows that are there.
    QVERIFY(dropUrls(list(), { QUrl::fromLocalFile(files->filePath(u"top"_s)) }));
    QCOMPARE(list()->count(), expected.size());
}

void TestFileList::dropOfFilesKeepsOrderAndSkipsDuplicates()
{
    // Deliberately not alphabetical, so a list that sorted its input would fail.
    const QStringList paths
        = { files->filePath(u"c.txt"_s), files->filePath(u"a.txt"_s), files->filePath(u"b.doc"_s) };
    for (const QString &path : paths)
        writeFile(path);
    QTest::keyClicks(window->findChild<QLineEdit *>(u"lineEditFileFilter"_s), u"*.jpg"_s);

    // A single file is taken whatever the filter; a path that does not exist is not.
    const QString missing = files->filePath(u"missing.txt"_s);
    // Four URLs go in and three rows come out; one missing path does not make the list refuse the
    // drop.
    QVERIFY(dropUrls(list(), fileUrls(paths + QStringList{ missing })));
    QCOMPARE(storedPaths(list()), paths);
    QCOMPARE(displayTexts(list()), (QStringList{ u"c.txt"_s, u"a.txt"_s, u"b.doc"_s }));

    // The path is repeated within one drop and is also listed already; neither case may add a row.
    QVERIFY(dropUrls(list(), fileUrls({ paths.at(1), paths.at(1) })));
    QCOMPARE(storedPaths(list()), paths);
}

void TestFileList::duplicateTestIsExactAndFollowsEdits()
{
    // The rows start as a, b, c, and the steps below depend on one another, so their order
    // matters.
    addRows({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
    const QStringList paths = storedPaths(list());

    // Another letter case is another path.
    const QString upper = files->filePath(u"A.txt"_s);
    writeFile(upper);
    QVERIFY(dropUrls(list(), fileUrls({ upper })));
    QCOMPARE(list()->count(), 4);

    // Moved rows are still known; a removed row can come back, once.
    list()->setCurrentRow(0);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListDown"_s), Qt::LeftButton);
    // The order is now b, a, c, A. Dropping the first three again must find them all at their new
    // rows.
    QVERIFY(dropUrls(list(), fileUrls(paths)));
    QCOMPARE(list()->count(), 4);
    // Row 0 is b.txt since the move, so this is the row that gets removed.
    list()->setCurrentRow(0);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListRemove"_s), Qt::LeftButton);
    QCOMPARE(storedPaths(list()), (QStringList{ paths.at(0), paths.at(2), upper }));
    // Each path comes twice. a and c are known, while b is new the first time and known the
    // second, so it is added once, at the end.
    QVERIFY(dropUrls(list(), fileUrls(paths + paths)));
    QCOMPARE(storedPaths(list()), (QStringList{ paths.at(0), paths.at(2), upper, paths.at(1) }));

    // After clearing, everything is new again.
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListClear"_s), Qt::LeftButton);
    QCOMPARE(list()->count(), 0);
    QVERIFY(dropUrls(list(), fileUrls(paths)));
    QCOMPARE(storedPaths(list()), paths);
}

void TestFileList::dropWithoutUrlsIsRefused()
{
    QMimeData text;
    // The text is a path, but it comes as plain text and not as a URL, which is not enough for a
    // drop.
    text.setText(files->filePath(u"a.txt"_s));
    QVERIFY(!drop(list(), &text));

    // Rows dragged out of the list carry no URLs either.
    addRows({ u"a.txt"_s });
    list()->item(0)->setSelected(true);
    // mimeData hands its result to the caller, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> rows(list()->model()->mimeData({ list()->model()->index(0, 0) }));
    QVERIFY(rows);
    QVERIFY(!drop(list(), rows.get()));
    QCOMPARE(list()->count(), 1);
}

void TestFileList::nonLocalUrlIsSkipped()
{
    const QString local = files->filePath(u"a.jpg"_s);
    writeFile(local);
    // The remote URL comes first, to show that skipping it does not stop the rest of the drop from
    // being read.
    QVERIFY(
        dropUrls(list(), { QUrl(u"https://www.example.org/b.jpg"_s), QUrl::fromLocalFile(local) }));
    QCOMPARE(storedPaths(list()), QStringList{ local });
}

void TestFileList::upAndDown_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expectedOrder");
    QTest::addColumn<int>("expectedCurrent");

    // Digits name the rows by their starting place. Moving row 2 up swaps it with row 1, giving
    // 0213, and the current row follows the file to 1.
    QTest::newRow("up") << 4 << 2 << u"buttonFileListUp"_s << u"0213"_s << 1;
    QTest::newRow("up on first row") << 4 << 0 << u"buttonFileListUp"_s << u"0123"_s << 0;
    QTest::newRow("up without current row") << 4 << -1 << u"buttonFileListUp"_s << u"0123"_s << -1;
    QTest::newRow("down") << 4 << 1 << u"buttonFileListDown"_s << u"0213"_s << 2;
    QTest::newRow("down on last row") << 4 << 3 << u"buttonFileListDown"_s << u"0123"_s << 3;
    // Down with no current row moves nothing but makes row 0 current, whereas Up leaves it at -1.
    QTest::newRow("down without current row")
        << 4 << -1 << u"buttonFileListDown"_s << u"0123"_s << 0;
    QTest::newRow("up on empty list") << 0 << -1 << u"buttonFileListUp"_s << QString() << -1;
    QTest::newRow("down on empty list") << 0 << -1 << u"buttonFileListDown"_s << QString() << -1;
}

void TestFileList::upAndDown()
{
    QFETCH(int, rows);
    QFETCH(int, current);
    QFETCH(QString, button);
    QFETCH(QString, expectedOrder);
    QFETCH(int, expectedCurrent);

    QStringList names;
    for (int i = 0; i < rows; ++i)
        names.append(u"%1.txt"_s.arg(i));
    // addRows insists that its drop is taken, so an empty list is had by not calling it.
    if (rows > 0)
        addRows(names);
    // A value of -1 leaves the list without a current row.
    list()->setCurrentRow(current);

    QTest::mouseClick(window->findChild<QToolButton *>(button), Qt::LeftButton);

    QStringList expectedTexts;
    for (const QChar digit : expectedOrder)
        expectedTexts.append(digit + u".txt"_s);
    QCOMPARE(displayTexts(list()), expectedTexts);
    QCOMPARE(list()->currentRow(), expectedCurrent);
}

void TestFileList::removeDeletesSelectedRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expectedOrder");
    QTest::addColumn<int>("expectedCurrent");

    // The current row keeps its number, cut to the last row left. Here 0, 2 and 4 remain, so 3
    // becomes 2.
    QTest::newRow("current among selected") << 5 << QList<int>{ 1, 3 } << 3 << u"024"_s << 2;
    // Four rows remain, so number 3 is still valid and stays current, although it now belongs to
    // file 4.
    QTest::newRow("current not selected") << 5 << QList<int>{ 1 } << 3 << u"0234"_s << 3;
    QTest::newRow("last rows") << 5 << QList<int>{ 3, 4 } << 4 << u"012"_s << 2;
    QTest::newRow("only row") << 1 << QList<int>{ 0 } << 0 << QString() << -1;
    // Without a current row the button removes nothing, even though row 1 is selected.
    QTest::newRow("no current row") << 3 << QList<int>{ 1 } << -1 << u"012"_s << -1;
}

void TestFileList::removeDeletesSelectedRows()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(QString, expectedOrder);
    QFETCH(int, expectedCurrent);

    QStringList names;
    for (int i = 0; i < rows; ++i)
        names.append(u"%1.txt"_s.arg(i));
    addRows(names);
    // Goes through the selection model because setCurrentRow would also select the row, and some
    // cases need a current row outside the selection.
    QItemSelectionModel *selection = list()->selectionModel();
    if (current >= 0)
        selection->setCurrentIndex(
            list()->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    else
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->clearSelection();
    for (const int row : selected)
        selection->select(list()->model()->index(row, 0), QItemSelectionModel::Select);

    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListRemove"_s), Qt::LeftButton);

    QStringList expectedTexts;
    for (const QChar digit : expectedOrder)
        expectedTexts.append(digit + u".txt"_s);
    QCOMPARE(displayTexts(list()), expectedTexts);
    QCOMPARE(list()->currentRow(), expectedCurrent);
}

void TestFileList::reorderKeepsSelectionAndCurrent_data()
{
    QTest::addColumn<QString>("order"); // the rows "abcdefghij" in their new order
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("current");

    QTest::newRow("reversed") << u"jihgfedcba"_s << u"bd"_s << u"a"_s;
    QTest::newRow("all selected, rotated") << u"bcdefghija"_s << u"abcdefghij"_s << u"j"_s;
    // The selected rows 0 to 4 form one block before and four afterwards: c and a together, then
    // b, d and e each alone.
    QTest::newRow("runs split apart") << u"cajbidhegf"_s << u"abcde"_s << u"e"_s;
    // The reverse case: five separate selected rows become the block of rows 0 to 4.
    QTest::newRow("scattered rows joined") << u"acegibdfhj"_s << u"acegi"_s << u"g"_s;
    QTest::newRow("same order") << u"abcdefghij"_s << u"h"_s << u"c"_s;
    QTest::newRow("nothing selected, no current") << u"badcfehgji"_s << QString() << QString();
}

void TestFileList::reorderKeepsSelectionAndCurrent()
{
    QFETCH(QString, order);
    QFETCH(QString, selected);
    QFETCH(QString, current);
    const QString letters = u"abcdefghij"_s;
    addLetterRows(letters);
    selectLetters(selected, current);
    const QStringList paths = storedPaths(list());

    // Entry n is the old row that goes to new row n, so "jihgfedcba" gives 9, 8, 7 and so on down
    // to 0.
    std::vector<int> rows;
    for (const QChar letter : order)
        rows.push_back(int(letters.indexOf(letter)));
    list()->reorder(rows);

    QStringList expected;
    for (const QChar letter : order)
        expected.append(letter + u".txt"_s);
    QCOMPARE(displayTexts(list()), expected);
    // Selection and current row are compared by letter, so they must follow the files and not stay
    // at their old row numbers.
    QCOMPARE(selectedLetters(), selected);
    QCOMPARE(currentLetter(), current);
    // The index of paths follows the rows: every file is listed once still.
    QCOMPARE(sorted(storedPaths(list())), sorted(paths));
    for (const QString &path : paths)
        QVERIFY(list()->containsPath(path));
}

void TestFileList::removeRowsKeepsTheRest_data()
{
    QTest::addColumn<QList<int>>("removed"); // rows of "abcdefghijklmnopqrst"
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one run") << QList<int>{ 2, 3, 4 } << u"ab"_s << u"a"_s
                             << u"abfghijklmnopqrst"_s;
    // Takes out a, f, g and t: a run at either end and one in the middle.
    QTest::newRow("a few runs") << QList<int>{ 0, 5, 6, 19 } << u"hk"_s << u"k"_s
                                << u"bcdehijklmnopqrs"_s;
    QTest::newRow("every other row")
        << QList<int>{ 0, 2, 4, 6, 8, 10, 12, 14, 16, 18 } << u"bdt"_s << u"d"_s << u"bdfhjlnprt"_s;
    // Row 3 is given twice but removed once, and 25 and -1 are ignored. The odd rows go, which
    // leaves a, c, e and so on up to s.
    QTest::newRow("many runs, unsorted, repeated, out of range") << QList<int>{ 19, 1, 3, 3, 5, 7,
        9, 11, 13, 15, 17, 25, -1 } << u"acs"_s << u"s"_s << u"acegikmoqs"_s;
    QTest::newRow("all rows") << QList<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
        16, 17, 18, 19 } << QString()
                              << QString() << QString();
}

void TestFileList::removeRowsKeepsTheRest()
{
    QFETCH(QList<int>, removed);
    QFETCH(QString, selected);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    addLetterRows(u"abcdefghijklmnopqrst"_s);
    selectLetters(selected, current);
    // Taken before the removal, so the paths of removed rows can be looked up afterwards too.
    const QStringList paths = storedPaths(list());

    list()->removeRowsAt(std::vector<int>(removed.begin(), removed.end()));

    QString shown;
    for (const QString &text : displayTexts(list()))
        shown.append(text.front());
    QCOMPARE(shown, expected);
    QCOMPARE(selectedLetters(), selected);
    QCOMPARE(currentLetter(), current);
    for (const QString &path : paths) {
        // The base name is the row's letter. A path must be known exactly when its letter is among
        // the expected ones.
        const QString letter = QFileInfo(path).completeBaseName();
        QCOMPARE(list()->containsPath(path), expected.contains(letter));
    }
}

void TestFileList::deleteKeyActsOnFocusedWidget()
{
    addRows({ u"0.txt"_s, u"1.txt"_s, u"2.txt"_s });
    // Keyboard focus needs an active window, so this test shows it and waits for that.
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    auto *filter = window->findChild<QLineEdit *>(u"lineEditFileFilter"_s);
    filter->setFocus();
    QTest::keyClicks(filter, u"*.jpg"_s);
    // With the cursor in front, Delete takes the asterisk and leaves ".jpg".
    filter->setCursorPosition(0);
    // Gives the list a row that Delete could remove, so an unchanged count proves that the key
    // stayed in the filter.
    list()->setCurrentRow(1);
    QTest::keyClick(filter, Qt::Key_Delete);
    QCOMPARE(filter->text(), u".jpg"_s);
    QCOMPARE(list()->count(), 3);

    list()->setFocus();
    QTRY_VERIFY(list()->hasFocus());
    QTest::keyClick(list(), Qt::Key_Delete);
    QCOMPARE(displayTexts(list()), (QStringList{ u"0.txt"_s, u"2.txt"_s }));
    // Row 1 is still current and now holds 2.txt.
    QCOMPARE(list()->currentRow(), 1);
}

void TestFileList::clearEmptiesTheList()
{
    addRows({ u"a.txt"_s, u"b.txt"_s });
    auto *filter = window->findChild<QLineEdit *>(u"lineEditFileFilter"_s);
    // The filter is not part of the list, so its text has to survive the clearing.
    QTest::keyClicks(filter, u"*.txt"_s);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListClear"_s), Qt::LeftButton);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(filter->text(), u"*.txt"_s);
}

void TestFileList::previewAndFullPathToggle()
{
    addRows({ u"photo.jpg"_s, u"apple.txt"_s });
    chooseRule(u"Replace"_s);
    // Row 0 of the page holds the text to find and row 1 its replacement. Matching is by case and
    // covers the extension, so photo.jpg becomes Photo.jPg.
    QTest::keyClicks(qobject_cast<QLineEdit *>(pageWidget(0, 1)), u"p"_s);
    QTest::keyClicks(qobject_cast<QLineEdit *>(pageWidget(1, 1)), u"P"_s);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);

    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    auto *fullPath = window->findChild<QCheckBox *>(u"checkBoxShowFullPath"_s);
    // Shown paths use the platform's separators, while stored paths keep forward slashes.
    const QString folder = QDir::toNativeSeparators(files->path()) + QDir::separator();

    // Both controls are toggles. The four clicks pass through preview alone, preview with full
    // path, full path alone and neither.
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(displayTexts(list()), (QStringList{ u"Photo.jPg"_s, u"aPPle.txt"_s }));
    QTest::mouseClick(fullPath, Qt::LeftButton);
    QCOMPARE(
        displayTexts(list()), (QStringList{ folder + u"Photo.jPg"_s, folder + u"aPPle.txt"_s }));
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(
        displayTexts(list()), (QStringList{ folder + u"photo.jpg"_s, folder + u"apple.txt"_s }));
    QTest::mouseClick(fullPath, Qt::LeftButton);
    QCOMPARE(displayTexts(list()), (QStringList{ u"photo.jpg"_s, u"apple.txt"_s }));
    // The stored paths never change with what is shown.
    QCOMPARE(storedPaths(list()),
        (QStringList{ files->filePath(u"photo.jpg"_s), files->filePath(u"apple.txt"_s) }));
}

void TestFileList::moveRefreshesEnumeratedPreview()
{
    addRows({ u"a.jpg"_s, u"b.jpg"_s, u"c.jpg"_s });
    chooseRule(u"Enumerate"_s);
    qobject_cast<QSpinBox *>(pageWidget(0, 1))->setValue(1);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonPreview"_s), Qt::LeftButton);
    QCOMPARE(displayTexts(list()), (QStringList{ u"1a.jpg"_s, u"2b.jpg"_s, u"3c.jpg"_s }));

    // Numbers belong to rows, not files: once a.jpg has moved down, b.jpg is shown with 1 and
    // a.jpg with 2.
    list()->setCurrentRow(0);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListDown"_s), Qt::LeftButton);
    QCOMPARE(displayTexts(list()), (QStringList{ u"1b.jpg"_s, u"2a.jpg"_s, u"3c.jpg"_s }));
    // Row 0 is b.jpg by now; removing it closes the gap, and c.jpg goes from 3 to 2.
    list()->setCurrentRow(0);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListRemove"_s), Qt::LeftButton);
    QCOMPARE(displayTexts(list()), (QStringList{ u"1a.jpg"_s, u"2c.jpg"_s }));
}

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
