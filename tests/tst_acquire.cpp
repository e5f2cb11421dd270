/*
 * Runs folder scans and the main window's acquisition of files on real files in a temporary
 * folder, then checks which paths are taken, in what order, and what is logged about those left
 * out. init() gives a test its own folder and window, and cleanup() deletes the window before the
 * folder. Some tests run FolderScan directly on the test's thread; the others go through the
 * window, by a call or a made-up drop, and read the rows back from its list. The log queue is
 * shared and emptied in init(), so the messages a test counts are those logged since then.
 */
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/folderscan.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progressdialog.h"
#include "platform/platform.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Creates the file by its bytes, so names that are not valid UTF-8 can be made too.
bool makeFile(const QByteArray &path)
{
    // An existing file of that name is emptied and used again, not refused.
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // The content is the path itself, so files made under different names also differ in content.
    // A short write counts as failure.
    const bool written = ::write(fd, path.constData(), size_t(path.size())) == path.size();
    ::close(fd);
    return written;
}

// Makes one level only: the parent must exist already, and a folder that is there gives false.
// Callers therefore make "top" before "top/sub".
bool makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

bool exists(const QByteArray &path)
{
    struct stat info = {};
    // lstat() looks at the name itself, so a dangling link counts as existing. Taking bytes lets
    // it ask about names that are not valid UTF-8.
    return ::lstat(path.constData(), &info) == 0;
}

// Runs the scan on this thread and collects what it hands over.
FoundFiles scanNow(const QList<QByteArray> &paths, const QStringList &patterns)
{
    FolderScan scan(paths, patterns);
    FoundFiles all;
    // Sender and receiver live on this thread, so the lambda runs inside run() and the result is
    // complete when run() returns. Appending both lists together keeps paths and folders index for
    // index, however many batches come.
    QObject::connect(&scan, &FolderScan::filesFound, &scan, [&all](const FoundFiles &files) {
        all.paths += files.paths;
        all.folders += files.folders;
    });
    scan.run();
    return all;
}

// The message part of the log lines queued since the last call.
QStringList takeLogMessages()
{
    QStringList messages;
    // Taking the lines empties the queue, so a second call sees only newer ones. Section 1 onwards
    // is all that follows the first bar: "stamp|a|b" gives "a|b".
    for (const QString &line : AppLog::instance()->takePending())
        messages.append(line.section(u'|', 1));
    return messages;
}

// A drop on the list's viewport as the window system delivers it; the acquisition it starts
// runs to its end before this returns.
bool dropUrls(ListWidgetFiles *list, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint point(5, 5);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    // The drop is sent even if the enter event was refused; the result is true only when both were
    // accepted.
    QDropEvent dropped(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dropped);
    // No event loop is running here, so queued calls left by the drop are delivered by hand. The
    // null receiver stands for all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return enter.isAccepted() && dropped.isAccepted();
}

// A file URL as a file manager sends it: the path's bytes percent-encoded.
QUrl urlOfBytes(const QByteArray &path)
{
    // Slashes are kept and the encoded text is pure ASCII, so Latin-1 loses nothing. A byte 0xFF
    // travels as %FF, which a URL built from a decoded QString could not carry.
    return QUrl(u"file://"_s + QString::fromLatin1(path.toPercentEncoding("/")));
}

QStringList storedPaths(const ListWidgetFiles *list)
{
    // Rows are read from the top down, so comparing the result checks order as well as content.
    QStringList paths;
    for (int row = 0; row < list->count(); ++row)
        paths.append(list->storedPath(row));
    return paths;
}

// Counts the progress dialogs shown and remembers the last one's title and label.
class DialogWatcher final : public QObject
{
public:
    int shown = 0;
    QString title;
    QString label;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees the events of all its objects; the cast
        // picks out the progress dialogs. A dialog shown twice counts twice.
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<ProgressDialog *>(watched)) {
                ++shown;
                // Both texts are copied as they stand at the moment of showing, so later progress
                // does not change what the test reads.
                title = dialog->windowTitle();
                label = dialog->textLabel()->text();
            }
        }
        // The base class returns false, which lets the event go on to its receiver.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// QTest runs the private slots as tests in the order declared. A slot ending in _data fills the
// table for the one it is named after, and init() and cleanup() run around every row of it.
class TestAcquire final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void scanAgreesWithDirectoryIterator_data();
    void scanAgreesWithDirectoryIterator();
    void scanOrderIsNatural_data();
    void scanOrderIsNatural();
    void givenPathsKeepTheirOrder();
    void missingPathsAddNoRow_data();
    void missingPathsAddNoRow();
    void scanRecordsFolderIdentity();
    void escapedPath_data();
    void escapedPath();
    void invalidNamesAreNotScanned();
    void invalidDroppedNameTouchesNoLookAlike();
    void dropOfManyPathsIsOneAcquisition();
    void cancelStopsAcquisition();

private:
    ListWidgetFiles *list() const;
    QByteArray filePath(const char *name) const;

    // The current folder for the whole run, deleted with the test object.
    QTemporaryDir dataDir;
    // The folder for one test or table row, replaced in init().
    std::unique_ptr<QTemporaryDir> files;
    // Owned here without a parent, so cleanup() has to delete it.
    MainWindow *window = nullptr;
};

void TestAcquire::initTestCase()
{
    // Moves Qt's standard locations to test ones before anything reads them, which keeps the
    // user's own settings out of the run.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    // Stored before init() builds the first window, so that window already finds it off.
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestAcquire::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = new MainWindow;
    window->setupWindow();
    // The window's tick would hand the queued log lines to its dock before the test reads them.
    for (QTimer *tick : window->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        tick->stop();
    // Drops what building the window logged, so takeLogMessages() returns only what the test
    // itself caused.
    AppLog::instance()->clearPending();
}

void TestAcquire::cleanup()
{
    // The window goes first, while the files named by its rows still exist.
    delete window;
    // Null again, so that an init() that stops before making a new window leaves no stale pointer
    // behind.
    window = nullptr;
    files.reset();
}

ListWidgetFiles *TestAcquire::list() const
{
    // Looked up anew on each call, because the window is a different one in each test.
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

QByteArray TestAcquire::filePath(const char *name) const
{
    // The name is appended byte by byte without decoding, so "a\xff.txt" keeps its byte 0xFF.
    return QFile::encodeName(files->path()) + '/' + name;
}

// The scan must take what the directory iterator the window used before took (in its own order,
// checked below), except that "*.*" means every file as "*" does.
void TestAcquire::scanAgreesWithDirectoryIterator_data()
{
    QTest::addColumn<QStringList>("patterns");
    // Text added after the folder's path, to spell the same root in different ways.
    QTest::addColumn<QString>("root");

    QTest::newRow("images, any letter case") << QStringList{ u"*.jpg"_s, u"*.png"_s } << u""_s;
    QTest::newRow("star dot star takes names without a dot") << QStringList{ u"*.*"_s } << u""_s;
    QTest::newRow("star takes all") << QStringList{ u"*"_s } << u""_s;
    QTest::newRow("whole name") << QStringList{ u"NOEXT"_s } << u""_s;
    // Only " f.png" fits. With the blank trimmed off, "b.png" and "Über.Png" would be taken too.
    QTest::newRow("blank is part of the pattern") << QStringList{ u" *.png"_s } << u""_s;
    // "top/sub/a.txt" fits both patterns and must still be listed once.
    QTest::newRow("question mark and set") << QStringList{ u"?.txt"_s, u"[ab].*"_s } << u""_s;
    // "[[]" is a set holding just an opening bracket, so the pattern takes "x[1].jpg" and leaves
    // "x1.jpg".
    QTest::newRow("bracket literal") << QStringList{ u"x[[]1].jpg"_s } << u""_s;
    // The folder "deep" fits as well, but patterns pick files: "keep" is taken and "deep/d.jpg" is
    // not.
    QTest::newRow("inner text") << QStringList{ u"*ep*"_s } << u""_s;
    QTest::newRow("prefix") << QStringList{ u"im*"_s } << u""_s;
    // One file name has U+212A, the Kelvin sign, whose lower case is the ASCII letter k. Comparing
    // ASCII letters alone would not match it with "*.KPG".
    QTest::newRow("letter outside ASCII") << QStringList{ u"*.KPG"_s, u"*ü*"_s } << u""_s;
    QTest::newRow("root with a final separator") << QStringList{ u"*.*"_s } << u"/"_s;
    QTest::newRow("root with a doubled separator") << QStringList{ u"*.*"_s } << u"//"_s;
}

void TestAcquire::scanAgreesWithDirectoryIterator()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, root);

    QVERIFY(makeFolder(filePath("top")));
    QVERIFY(makeFolder(filePath("top/sub")));
    QVERIFY(makeFolder(filePath("top/sub/deep")));
    QVERIFY(makeFolder(filePath("top/.cache")));
    for (const char *name :
        { "top/a.JPG", "top/b.png", "top/c.txt", "top/noext", "top/ f.png", "top/x[1].jpg",
            "top/x1.jpg", "top/Über.Png", "top/img.\xe2\x84\xaapg", "top/sub/a.txt",
            "top/sub/deep/d.jpg", "top/sub/deep/keep", "top/.hidden.jpg", "top/.cache/e.jpg" })
        QVERIFY2(makeFile(filePath(name)), name);
    // One link to a file and one to a folder. Neither is to be followed, or the file would appear
    // under a second name and the contents of "sub" twice.
    QVERIFY(
        ::symlink(filePath("top/a.JPG").constData(), filePath("top/link.jpg").constData()) == 0);
    QVERIFY(::symlink(filePath("top/sub").constData(), filePath("top/linked").constData()) == 0);
    // The name fits "*.jpg", so only the check for a regular file keeps the FIFO out.
    QVERIFY(::mkfifo(filePath("top/pipe.jpg").constData(), 0644) == 0);

    const QString top = QFile::decodeName(filePath("top")) + root;
    QStringList expected;
    // For the iterator "*.*" demands a dot and would miss "noext" and "keep", so it is given "*"
    // in that case.
    const QStringList iteratorPatterns
        = patterns == QStringList{ u"*.*"_s } ? QStringList{ u"*"_s } : patterns;
    // Without QDir::Hidden and QDir::System the iterator passes over ".hidden.jpg" and the FIFO,
    // and without FollowSymlinks it does not enter "linked".
    QDirIterator entries(top + QDir::separator(), iteratorPatterns,
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext())
        expected.append(entries.next());
    // Two empty lists would agree and prove nothing.
    QVERIFY(!expected.isEmpty());
    // Both sides are sorted, since only the set of files is compared here.
    expected.sort();

    QStringList found = scanNow({ QFile::encodeName(top) }, patterns).paths;
    found.sort();
    QCOMPARE(found, expected);
}

// Files below "top", made in the order given; the order the scan takes them in, worked out by hand.
void TestAcquire::scanOrderIsNatural_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("numbers of different widths")
        << QStringList{ u"IMG_22.jpg"_s, u"IMG_100.jpg"_s, u"IMG_3.jpg"_s, u"IMG_17.jpg"_s }
        << QStringList{ u"IMG_3.jpg"_s, u"IMG_17.jpg"_s, u"IMG_22.jpg"_s, u"IMG_100.jpg"_s };
    // Plain comparison by code unit would put all capitals first: "A1", "C", "DSC_0050", then "a2"
    // and "b".
    QTest::newRow("mixed case") << QStringList{
        u"b.txt"_s, u"C.txt"_s, u"a2.txt"_s, u"A1.txt"_s, u"DSC_0050"_s
    } << QStringList{ u"A1.txt"_s, u"a2.txt"_s, u"b.txt"_s, u"C.txt"_s, u"DSC_0050"_s };
    // Two rules meet here: "sub9" comes before "sub10" by number, and "sub9/b10.jpg" before
    // "sub9/b/c.jpg" because a folder's own files precede its subfolders.
    QTest::newRow("a folder's files, then its subfolders in order")
        << QStringList{ u"sub10/x.jpg"_s, u"z.jpg"_s, u"sub9/b/c.jpg"_s, u"sub9/a.jpg"_s,
               u"sub9/b10.jpg"_s, u"a.jpg"_s, u"sub10/Sub/w.jpg"_s }
        << QStringList{ u"a.jpg"_s, u"z.jpg"_s, u"sub9/a.jpg"_s, u"sub9/b10.jpg"_s,
               u"sub9/b/c.jpg"_s, u"sub10/x.jpg"_s, u"sub10/Sub/w.jpg"_s };
}

void TestAcquire::scanOrderIsNatural()
{
    QFETCH(QStringList, made);
    QFETCH(QStringList, expected);

    const QDir top(QFile::decodeName(filePath("top")));
    for (const QString &name : std::as_const(made)) {
        // mkpath() makes the folders in between, "top" included, and succeeds when they exist, so
        // names may share a parent.
        QVERIFY(top.mkpath(QFileInfo(top.filePath(name)).absolutePath()));
        QVERIFY(makeFile(QFile::encodeName(top.filePath(name))));
    }
    QStringList found = scanNow({ QFile::encodeName(top.path()) }, { u"*.*"_s }).paths;
    // Made relative to "top", since the temporary folder's name differs from run to run. The order
    // is left untouched because it is what is tested.
    for (QString &path : found)
        path = top.relativeFilePath(path);
    QCOMPARE(found, expected);
}

// Paths named one by one keep the order given, folders among them; one that names nothing is
// left out and logged.
void TestAcquire::givenPathsKeepTheirOrder()
{
    QVERIFY(makeFolder(filePath("folder")));
    for (const char *name : { "c.txt", "a.txt", "b.txt", "folder/2.txt", "folder/10.txt" })
        QVERIFY(makeFile(filePath(name)));
    // Built here and not through scanNow(), because missingCount() is read from the scan after it
    // has run.
    FolderScan scan({ filePath("c.txt"), filePath("folder"), filePath("gone.txt"),
                        filePath("a.txt"), filePath("b.txt") },
        { u"*.*"_s });
    QStringList found;
    connect(&scan, &FolderScan::filesFound, this,
        [&found](const FoundFiles &files) { found += files.paths; });
    scan.run();
    const QDir dir(files->path());
    for (QString &path : found)
        path = dir.relativeFilePath(path);
    // The folder's files stand where the folder was named, between "c.txt" and "a.txt", and are in
    // natural order among themselves.
    QCOMPARE(found,
        (QStringList{ u"c.txt"_s, u"folder/2.txt"_s, u"folder/10.txt"_s, u"a.txt"_s, u"b.txt"_s }));
    QCOMPARE(scan.missingCount(), 1);
    const QStringList messages = takeLogMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QFile::decodeName(filePath("gone.txt"))),
        qPrintable(messages.first()));
}

// A path that names nothing adds no row, from wherever it comes; the window says how many.
void TestAcquire::missingPathsAddNoRow_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("command line or second start") << u"paths"_s;
    QTest::newRow("drop") << u"drop"_s;
    QTest::newRow("paste") << u"paste"_s;
}

void TestAcquire::missingPathsAddNoRow()
{
    QFETCH(QString, source);
    QVERIFY(makeFile(filePath("here.txt")));
    // The missing paths surround the existing one, and the second lies in a folder that does not
    // exist either.
    const QStringList paths{ QFile::decodeName(filePath("gone.txt")),
        QFile::decodeName(filePath("here.txt")), QFile::decodeName(filePath("lost/also.txt")) };
    if (source == u"paths"_s) {
        window->acquirePaths(paths);
    } else if (source == u"drop"_s) {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QVERIFY(dropUrls(list(), urls));
    } else {
        QMimeData data;
        // The clipboard text carries one path per line.
        data.setText(paths.join(u'\n'));
        window->acquirePaths(MainWindow::clipboardPaths(&data));
    }
    QCOMPARE(storedPaths(list()), QStringList{ paths.at(1) });
    // One line is logged for each missing path, while the status bar gives only their number.
    QCOMPARE(takeLogMessages().size(), 2);
    QCOMPARE(window->statusBar()->currentMessage(), u"2 paths were not found"_s);
}

void TestAcquire::scanRecordsFolderIdentity()
{
    QVERIFY(makeFolder(filePath("one")));
    QVERIFY(makeFolder(filePath("one/two")));
    QVERIFY(makeFile(filePath("one/a.txt")));
    QVERIFY(makeFile(filePath("one/two/b.txt")));
    QVERIFY(makeFile(filePath("single.txt")));

    // Expected are "one/a.txt", "one/two/b.txt" and "single.txt", in that order. The missing path
    // must add nothing to either list, or the indexes would drift apart.
    const FoundFiles found = scanNow(
        { filePath("one"), filePath("single.txt"), filePath("missing.txt") }, { u"*.txt"_s });
    QCOMPARE(found.paths.size(), 3);
    QCOMPARE(found.folders.size(), found.paths.size());
    for (qsizetype i = 0; i < found.paths.size(); ++i) {
        const QString folder = QFileInfo(found.paths.at(i)).absolutePath();
        QVERIFY(found.folders.at(i).valid);
        // Entry i of folders identifies the folder that directly holds path i, not the root the
        // scan was given.
        QCOMPARE(found.folders.at(i), Platform::fileIdentity(folder));
    }
    // The first two files lie in "one" and "one/two", so their identities must differ.
    QVERIFY(found.folders.at(0) != found.folders.at(1));
}

void TestAcquire::escapedPath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("invalid byte") << QByteArray("a\xff.txt") << u"a\\xFF.txt"_s;
    // The letter b is written \x62 because a plain b after \xbc would be read as another hex digit
    // of that escape.
    QTest::newRow("valid UTF-8 stays") << QByteArray("\xc3\xbc\x62") << u"üb"_s;
    QTest::newRow("cut sequence") << QByteArray("x\xc3") << u"x\\xC3"_s;
    // These bytes would decode to U+D800, a surrogate, which UTF-8 does not allow, so all three
    // are escaped.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << u"\\xED\\xA0\\x80"_s;
    // A backslash in the name is doubled, which keeps it apart from one that begins an escape.
    QTest::newRow("control character and backslash") << QByteArray("a\x01\\") << u"a\\x01\\\\"_s;
}

void TestAcquire::escapedPath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FolderScan::escapedPath(bytes), text);
}

// A folder holding a name that is not UTF-8, a real file whose name looks the same once decoded,
// and a folder whose own name is not UTF-8.
void TestAcquire::invalidNamesAreNotScanned()
{
    QVERIFY(makeFolder(filePath("top")));
    QVERIFY(makeFile(filePath("top/a\xff.txt")));
    // EF BF BD is U+FFFD, the character an undecodable byte turns into, so both names read the
    // same once decoded.
    QVERIFY(makeFile(filePath("top/a\xef\xbf\xbd.txt")));
    QVERIFY(makeFile(filePath("top/b.txt")));
    QVERIFY(makeFolder(filePath("top/d\xfe")));
    // This name is valid and fits the pattern, yet it must not be found, because its path runs
    // through the folder that cannot be decoded.
    QVERIFY(makeFile(filePath("top/d\xfe/c.txt")));

    QStringList paths = scanNow({ filePath("top") }, { u"*.txt"_s }).paths;
    paths.sort();
    const QString top = QFile::decodeName(filePath("top"));
    QCOMPARE(paths, (QStringList{ top + u"/a\uFFFD.txt"_s, top + u"/b.txt"_s }));

    QStringList messages = takeLogMessages();
    messages.sort();
    // One line for the file and one for the folder; "c.txt" inside the folder gets none.
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).contains(top + u"/a\\xFF.txt"_s), qPrintable(messages.at(0)));
    QVERIFY2(messages.at(1).contains(top + u"/d\\xFE"_s), qPrintable(messages.at(1)));
}

void TestAcquire::invalidDroppedNameTouchesNoLookAlike()
{
    const QByteArray invalid = filePath("a\xff.txt");
    const QByteArray lookAlike = filePath("a\xef\xbf\xbd.txt");
    QVERIFY(makeFile(invalid));
    QVERIFY(makeFile(lookAlike));
    QVERIFY(makeFile(filePath("b.txt")));

    // Alone (taken at once) and among many (taken by the worker).
    QList<QUrl> many{ urlOfBytes(invalid) };
    for (int i = 0; i < 40; ++i) {
        QVERIFY(makeFile(filePath("f") + QByteArray::number(i)));
        many.append(urlOfBytes(filePath("f") + QByteArray::number(i)));
    }
    QVERIFY(dropUrls(list(), { urlOfBytes(invalid), urlOfBytes(filePath("b.txt")) }));
    QCOMPARE(storedPaths(list()), QStringList{ QFile::decodeName(filePath("b.txt")) });
    QVERIFY(dropUrls(list(), many));
    // "b.txt" from the first drop and the 40 numbered files make 41; the invalid name adds no row
    // in either drop.
    QCOMPARE(list()->count(), 41);
    const QStringList messages = takeLogMessages();
    QCOMPARE(messages.size(), 2);
    for (const QString &message : messages)
        QVERIFY2(message.contains(u"/a\\xFF.txt"_s), qPrintable(message));

    // A run that would rename every listed "a…" leaves both files as they were.
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Enumerate"_s));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    // Makes sure the chosen page is the expected one, with a number field in the second column of
    // its first row, before the rule is added.
    QVERIFY(grid && qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget()));
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
    QTimer closer;
    // The rename click may not return while a modal box is open, so the timer is started
    // beforehand. At interval 0 it also fires in the box's own event loop and presses the first
    // button.
    connect(&closer, &QTimer::timeout, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->buttons().first()->click();
    });
    closer.start(0);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
    // Seeing "b.txt" go proves that the run took place; otherwise the two checks at the end would
    // hold with nothing renamed.
    QTRY_VERIFY(!exists(filePath("b.txt")));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(exists(invalid));
    QVERIFY(exists(lookAlike));
}

void TestAcquire::dropOfManyPathsIsOneAcquisition()
{
    DialogWatcher watcher;
    qApp->installEventFilter(&watcher);
    QVERIFY(makeFolder(filePath("folder")));
    QList<QUrl> urls;
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        const QByteArray path = filePath("file") + QByteArray::number(i) + ".txt";
        QVERIFY(makeFile(path));
        urls.append(urlOfBytes(path));
        expected.append(QFile::decodeName(path));
    }
    for (int i = 0; i < 20; ++i)
        QVERIFY(makeFile(filePath("folder/in") + QByteArray::number(i) + ".txt"));
    // A path twice in the drop, and files already listed, make no second row.
    window->acquireFiles(expected.at(5));
    // "file3.txt" is the path dropped twice, while "file5.txt" is the one already listed.
    const QUrl twice = urls.at(3);
    urls.append(twice);
    urls.append(QUrl::fromLocalFile(QFile::decodeName(filePath("folder"))));
    urls.append(QUrl::fromLocalFile(QFile::decodeName(filePath("folder"))));
    // Acquiring one file showed no dialog, so the one counted after the drop belongs to the drop.
    QCOMPARE(watcher.shown, 0);

    QVERIFY(dropUrls(list(), urls));
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.shown, 1);
    QCOMPARE(watcher.title, u"Please wait"_s);
    QCOMPARE(watcher.label, u"Acquire files : 0"_s);
    // 100 files and 20 from the folder. The 103 URLs include a repeated file, a repeated folder
    // and a listed file, which add nothing.
    QCOMPARE(list()->count(), 120);
    // "file5.txt" was listed before the drop and keeps the top row, with the others following in
    // drop order.
    expected.move(5, 0);
    QCOMPARE(storedPaths(list()).first(100), expected);
    // The last row came from the folder, so it must carry the folder's identity and not that of
    // the folder above.
    auto *last = FileListItem::of(list()->item(119));
    QVERIFY(last);
    QCOMPARE(last->folderIdentity(), Platform::fileIdentity(QFile::decodeName(filePath("folder"))));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestAcquire::cancelStopsAcquisition()
{
    QVERIFY(makeFolder(filePath("many")));
    // Enough files that the click lands while the acquisition is still under way.
    constexpr int count = 30000;
    for (int i = 0; i < count; ++i)
        QVERIFY(makeFile(filePath("many/f") + QByteArray::number(i) + ".txt"));

    // Cancel once the first rows are in.
    ProgressDialog *cancelled = nullptr;
    connect(list()->model(), &QAbstractItemModel::rowsInserted, this, [&] {
        auto *dialog = qobject_cast<ProgressDialog *>(QApplication::activeModalWidget());
        // Only the first insertion with the dialog open arranges a click; later batches return
        // here.
        if (!dialog || cancelled)
            return;
        cancelled = dialog;
        // The click waits for the event loop, so it does not happen in the middle of the
        // insertion. With the dialog as context it is dropped if the dialog goes first.
        QTimer::singleShot(0, dialog,
            [dialog] { QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton); });
    });
    window->acquireFiles(QFile::decodeName(filePath("many")));
    // Used only as a flag from here on, since the dialog itself may be gone.
    QVERIFY(cancelled);
    QVERIFY(!QApplication::activeModalWidget());
    const int rows = list()->count();
    // Rows taken before the cancel stay, so the count lies strictly between none and all.
    QVERIFY2(rows > 0 && rows < count, qPrintable(QString::number(rows)));
    // Nothing the worker found arrives afterwards.
    QTest::qWait(100);
    QCOMPARE(list()->count(), rows);
}

QTEST_MAIN(TestAcquire)
#include "tst_acquire.moc"
