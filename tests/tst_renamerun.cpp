/*
 * Tests renaming from single names up to whole runs started by a click on the main window's Rename
 * button. Each test, and each row of a data-driven one, gets a new temporary folder and a new
 * MainWindow. Run tests fill the window through its own widgets, create a ModalAnswerer, click,
 * and then compare the report, the queued log lines, the rows and the folder on disk. The answerer
 * has to exist before the click, because the dialogs are modal and its timer is what closes them.
 * The log queue and the step hook outlive a single test, so they are cleared or reset by hand.
 * Test files mostly hold their own name as content, so comparing contents before and after shows
 * whether a file was lost or overwritten.
 */
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/filerenamer.h"
#include "engine/renamerun.h"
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
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Replaces the content of a file that already exists. A failed QVERIFY leaves this helper and
// marks the test as failed, but the caller goes on with its next line.
void writeFile(const QString &path, const QByteArray &content)
{
    // Opening a file for writing does not create its folders, and tests use paths such as
    // "in/sub/keep.txt" right away.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every file below the folder (hidden ones too), by path relative to it, with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // The map keeps its keys sorted, so keys() can be compared directly with a list written in
    // sorted order.
    QMap<QString, QByteArray> tree;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened gets no entry, so it shows up as missing when two snapshots
        // are compared.
        if (file.open(QIODevice::ReadOnly))
            tree.insert(base.relativeFilePath(path), file.readAll());
    }
    return tree;
}

// Drops the names and keeps the contents as a sorted list, which renaming must not change. Equal
// contents stay separate entries: if one of two equal files is lost, the list gets shorter, which
// a set would hide.
QStringList sortedValues(const QMap<QString, QByteArray> &tree)
{
    QStringList values;
    for (const QByteArray &value : tree)
        values.append(QString::fromUtf8(value));
    values.sort();
    return values;
}

// The message part of the log lines queued since the last call.
QStringList takeLogMessages()
{
    QStringList messages;
    // Takes everything after the first '|', so a message that contains that character itself stays
    // whole. A line without one gives an empty string.
    for (const QString &line : AppLog::instance()->pendingLines())
        messages.append(line.section(u'|', 1));
    // Emptied after reading, so that a second call in the same test returns just what was queued
    // in between.
    AppLog::instance()->clearPending();
    return messages;
}

// Answers the modal dialogs of a run: cancels the progress dialog at the first chance when
// asked to, and closes the report box, keeping what it showed.
class ModalAnswerer final : public QObject
{
public:
    explicit ModalAnswerer(bool cancelProgress)
        : cancel(cancelProgress)
    {
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        // A zero interval fires whenever the event loop has nothing else to do, and that includes
        // the nested loop of a modal dialog. So answer() gets its turn while the click that opened
        // the dialog has not returned yet.
        timer.start(0);
    }

    bool sawProgress = false;
    bool sawReport = false;
    QString reportTitle;
    QString reportText;
    QString reportDetails;
    QString reportNote;
    bool reportDetailsFit = false; // the box is wider than its longest detail line
    bool reportResizable = false;
    QMessageBox::Icon reportIcon = QMessageBox::NoIcon;
    QString reportStyleSheet;
    QString closeText;
    QSize closeIconSize;
    bool closeHasIcon = false;
    // Set here and polled by step hooks that sleep while they wait for it. That can work only
    // while the event loop runs beside the sleeping hook, hence the atomic.
    std::atomic<bool> cancelClicked{ false };
    // Cancel waits while this is false (until the run reaches a given step).
    std::atomic<bool> mayCancel{ true };

private:
    // Looks at the modal widget of the moment on each tick and does nothing when there is none or
    // it is of another kind. The progress dialog may be met on many ticks, but is clicked at most
    // once. The message box is read completely before it is closed.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *progress = qobject_cast<ProgressDialog *>(modal)) {
            sawProgress = true;
            if (cancel && mayCancel.load()) {
                // Cleared before the click, so that a further tick cannot click a second time.
                cancel = false;
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
                // Set after mouseClick() has returned, so a hook that sees it knows that the click
                // has been delivered.
                cancelClicked.store(true);
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            sawReport = true;
            reportTitle = box->windowTitle();
            reportText = box->text();
            reportDetails = box->detailedText();
            reportNote = box->informativeText();
            // The detail text is measured line by line in the font of the box, since its longest
            // line decides how wide the box has to be.
            int widest = 0;
            for (const QString &line : box->detailedText().split(u'\n'))
                widest = std::max(widest, QFontMetrics(box->font()).horizontalAdvance(line));
            // The 40 pixels leave room for what surrounds the text. If the longest line measures
            // 300 pixels, the box has to be wider than 340.
            reportDetailsFit = box->width() > widest + 40;
            // A size grip alone is not enough: a maximum size equal to the present size would
            // still hold the box fixed, so both directions need room to grow.
            reportResizable = box->isSizeGripEnabled() && box->maximumWidth() > box->width()
                && box->maximumHeight() > box->height();
            reportIcon = box->icon();
            reportStyleSheet = box->styleSheet();
            const QList<QAbstractButton *> buttons = box->buttons();
            // With more or fewer buttons than one, closeText stays empty, and a test that expects
            // "Close" fails.
            if (buttons.size() == 1) {
                closeText = buttons.first()->text();
                closeIconSize = buttons.first()->iconSize();
                closeHasIcon = !buttons.first()->icon().isNull();
            }
            // One of the two ways must close the box. Otherwise its event loop would go on, and
            // the click on Rename would never return.
            box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
        }
    }

    QTimer timer;
    bool cancel = false;
};

// Knows a single text, "Cancel" in the context "QDialog". For the rest it returns a null string,
// which tells Qt that there is no translation, so the lookup goes on and ends at the source text.
class RenamingTranslator final : public QTranslator
{
public:
    // No translation file is loaded, so the base class would report this translator as empty
    // although translate() has a text to give.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QDialog") == 0 && qstrcmp(sourceText, "Cancel") == 0)
            return u"Abbrechen"_s;
        return QString();
    }
};

} // namespace

// Qt Test runs the private slots: initTestCase() once at the start, init() and cleanup() around
// each test, and for a test with a _data partner around each of its rows. The helpers stand in a
// plain private section, because as slots they would be run as tests too.
class TestRenameRun final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void splitPathAgreesWithFileInfo_data();
    void splitPathAgreesWithFileInfo();
    void plainNames_data();
    void plainNames();
    void renamerNeverReplaces_data();
    void renamerNeverReplaces();
    void nameLengthCountsEncodedBytes();
    void renamerFollowsEachFilesFolder();

    void progressDialogBar_data();
    void progressDialogBar();
    void progressDialogLooksAndCancels();

    void emptyListDoesNothing();
    void successfulRunUpdatesRowsAndReports();
    void runCountsFailures_data();
    void runCountsFailures();
    void cancelStopsBeforeTheNextStep();
    void runWorksWithTheChainAndRowsOfNow_data();
    void runWorksWithTheChainAndRowsOfNow();
    void runSolvesSwapsRotationsAndShifts_data();
    void runSolvesSwapsRotationsAndShifts();
    void cancelInACycleClosesIt();
    void reportListsEachFailure();
    void unchangedFileThatIsGoneFails();
    void previewMarksAndSumsUpThePlan();
    void folderMovedDuringTheRunLeavesNoStalePath();

private:
    ListWidgetFiles *list() const;
    QGridLayout *showRulePage(const QString &kind);
    void addReplaceRule(const QString &search, const QString &replacement, bool regExp);
    void addEnumerateRule(int startNumber);
    void clickRuleButton(int ruleRow, const QString &button);
    void addFiles(const QString &folder, const QStringList &names);
    void addRules(const QStringList &rules);
    void listTwoConflicts(const QString &folder);
    void runAndAnswer(ModalAnswerer &answerer);

    // Serves as the current folder of the whole test program, while the files of a single test
    // live in the folder held by "files".
    QTemporaryDir dataDir;
    // A pointer, so that init() can make a fresh folder and cleanup() can delete it with its
    // content before the next test.
    std::unique_ptr<QTemporaryDir> files;
    // Owned by the test: made in init(), deleted in cleanup(). Widgets found through it must not
    // be kept from one test to the next.
    MainWindow *window = nullptr;
};

// Runs once, before the first window exists. Test mode comes first, so that locations asked of
// QStandardPaths afterwards are test locations and not the user's own.
void TestRenameRun::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    // Relative paths now lead into the temporary folder, and splitPathAgreesWithFileInfo()
    // resolves its relative rows against it.
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

// Stops just the timers that are direct children of the window; those of nested widgets keep
// running, as the preview may need them. The timers are stopped after setupWindow(), so that the
// ones it makes are caught as well.
void TestRenameRun::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = new MainWindow;
    window->setupWindow();
    // The window's tick would hand the queued log lines to its dock before the test reads them.
    for (QTimer *tick : window->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        tick->stop();
    // Building the window may have queued lines. They go here, so that takeLogMessages() starts
    // with those of the test.
    AppLog::instance()->clearPending();
}

// Also runs after a failed test. The window goes first, so that it no longer lists or watches
// files when their folder is deleted.
void TestRenameRun::cleanup()
{
    delete window;
    window = nullptr;
    files.reset();
}

// Looks the widget up by its object name on each call, since the window is a new one for each
// test. If the name were changed, this would return null.
ListWidgetFiles *TestRenameRun::list() const
{
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

// The editor page of the kind, shown through the chooser: its widgets sit at fixed places of the
// page's grid.
QGridLayout *TestRenameRun::showRulePage(const QString &kind)
{
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    // findText() compares the text shown to the user, so the kinds passed in have to be the
    // untranslated labels.
    chooser->setCurrentIndex(chooser->findText(kind));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    // The cast gives null when the page has another kind of layout, which the callers test before
    // they use the grid.
    return qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
}

// Fills in the editor as a user would and adds the rule to the end of the chain. Rules work in the
// order of these calls, each on the name the one before has left.
void TestRenameRun::addReplaceRule(const QString &search, const QString &replacement, bool regExp)
{
    QGridLayout *grid = showRulePage(u"Replace"_s);
    QVERIFY(grid);
    // Row 0 of the grid holds the search text and, in column 2, the switch for regular
    // expressions; row 1 holds the replacement. A change of the page's layout has to be followed
    // here.
    auto *searchEdit = qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget());
    auto *replaceEdit = qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget());
    auto *regExpButton = qobject_cast<QToolButton *>(grid->itemAtPosition(0, 2)->widget());
    // The casts give null for a widget of another type, so a moved widget stops the helper here
    // and not in a crash below.
    QVERIFY(searchEdit && replaceEdit && regExpButton);
    searchEdit->setText(search);
    replaceEdit->setText(replacement);
    // The switch may still be down from the rule before. It is clicked just when its state
    // differs, since a click on a button that is already right would turn it the wrong way.
    if (regExpButton->isChecked() != regExp)
        QTest::mouseClick(regExpButton, Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
}

// Numbers at the start of the name, without leading zeros.
void TestRenameRun::addEnumerateRule(int startNumber)
{
    QGridLayout *grid = showRulePage(u"Enumerate"_s);
    QVERIFY(grid);
    auto *start = qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget());
    QVERIFY(start);
    // The first row gets this number and each later row one more: starting at 2, four rows get 2,
    // 3, 4 and 5.
    start->setValue(startNumber);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
}

// Makes the rule the current one first, because the buttons act on the current rule. Rows count
// from 0.
void TestRenameRun::clickRuleButton(int ruleRow, const QString &button)
{
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);
    tree->setCurrentItem(tree->topLevelItem(ruleRow));
    QTest::mouseClick(window->findChild<QToolButton *>(button), Qt::LeftButton);
}

// Each file holds its own name, so a file that moved can still be told apart.
void TestRenameRun::addFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        const QString path = folder + u'/' + name;
        // The file is written before its path is given to the window. The order of the names
        // becomes the order of the rows, which decides the numbers of an Enumerate rule and which
        // of two files gets a name both want.
        writeFile(path, name.toUtf8());
        window->acquireFiles(path);
    }
}

// The answerer must be made before this call. The click returns after the run has ended and its
// report is closed, so both checks look at the finished state. Use a new answerer for each run:
// sawReport stays true once it is set.
void TestRenameRun::runAndAnswer(ModalAnswerer &answerer)
{
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(answerer.sawReport);
}

// The paths are plain texts and need not exist, as the comparison works on their spelling. The
// relative rows also depend on the current folder.
void TestRenameRun::splitPathAgreesWithFileInfo_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << u"/home/user/IMG_001.JPG"_s;
    QTest::newRow("root") << u"/a.txt"_s;
    QTest::newRow("trailing separator") << u"/home/user/"_s;
    QTest::newRow("double separator") << u"/home//user/a.txt"_s;
    QTest::newRow("dot folder") << u"/home/./user/a.txt"_s;
    QTest::newRow("parent folder") << u"/home/other/../user/a.txt"_s;
    QTest::newRow("hidden folder") << u"/home/.cache/a.txt"_s;
    QTest::newRow("relative") << u"user/a.txt"_s;
    QTest::newRow("bare name") << u"a.txt"_s;
    QTest::newRow("empty") << QString();
}

// Takes QFileInfo as the reference. For "/home/user/" it gives the folder "/home/user" and an
// empty name, and for the relative "a.txt" it gives the current folder, so splitPath() must do the
// same.
void TestRenameRun::splitPathAgreesWithFileInfo()
{
    QFETCH(QString, path);
    const FileRenamer::PathParts parts = FileRenamer::splitPath(path);
    const QFileInfo info(path);
    QCOMPARE(parts.folder, info.absolutePath());
    QCOMPARE(parts.name, info.fileName());
}

// Gives the expected answer for each name under both sets of rules, so the differences can be read
// across a row. In this table, no name passes under Windows that fails under Posix.
void TestRenameRun::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("posix");
    QTest::addColumn<bool>("windows");

    QTest::newRow("ordinary") << u"IMG_0001.jpg"_s << true << true;
    // Three dots are an ordinary name under Posix, unlike one or two, but under Windows the name
    // falls to the rule about a dot at the end.
    QTest::newRow("three dots") << u"..."_s << true << false;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("dot") << u"."_s << false << false;
    QTest::newRow("dot dot") << u".."_s << false << false;
    QTest::newRow("climbs out") << u"../x.txt"_s << false << false;
    QTest::newRow("subfolder") << u"a/b"_s << false << false;
    // A C string ends at the NUL, so a system call would see this name as "a", which is not the
    // name that was asked for.
    QTest::newRow("nul character") << u"a"_s + QChar(0) + u"b"_s << false << false;
    QTest::newRow("backslash") << u"a\\b"_s << true << false;
    QTest::newRow("colon") << u"a:b"_s << true << false;
    QTest::newRow("question mark") << u"a?.txt"_s << true << false;
    QTest::newRow("control character") << u"a\tb"_s << true << false;
    QTest::newRow("trailing dot") << u"name."_s << true << false;
    QTest::newRow("trailing blank") << u"name "_s << true << false;
    // A device name is refused with an extension and, as "COM3" and "nul" show, in either letter
    // case. What counts is the whole part before the dot: "console.txt" begins like a device name
    // and still passes.
    QTest::newRow("device name") << u"nul.txt"_s << true << false;
    QTest::newRow("numbered device") << u"COM3"_s << true << false;
    QTest::newRow("device-like word") << u"console.txt"_s << true << true;
}

// The rule set is passed in each call and not taken from the platform, so the Windows answers are
// tested on other systems too.
void TestRenameRun::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, posix);
    QFETCH(bool, windows);
    QCOMPARE(FileRenamer::isPlainName(name, FileRenamer::NameRules::Posix), posix);
    QCOMPARE(FileRenamer::isPlainName(name, FileRenamer::NameRules::Windows), windows);
}

void TestRenameRun::renamerNeverReplaces_data()
{
    QTest::addColumn<QStringList>("before"); // files of the folder
    QTest::addColumn<QStringList>("links"); // "link=target": hard links
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("after");

    // The expected result travels through the table as an int, and the test casts the renamer's
    // answer the same way before it compares them.
    const int renamed = int(FileRenamer::Result::Renamed);
    const int unchanged = int(FileRenamer::Result::Unchanged);
    const int failed = int(FileRenamer::Result::Failed);
    QTest::newRow("rename") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s
                            << u"b.txt"_s << renamed << QStringList{ u"b.txt"_s };
    QTest::newRow("beyond ASCII") << QStringList{ u"ä.txt"_s } << QStringList() << u"ä.txt"_s
                                  << u"Ωμέγα 𝄞.txt"_s << renamed << QStringList{ u"Ωμέγα 𝄞.txt"_s };
    // On a file system that ignores case, the new name seems to be taken already, by the file
    // itself. That must not be mistaken for a conflict.
    QTest::newRow("letter case only") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s
                                      << u"A.TXT"_s << renamed << QStringList{ u"A.TXT"_s };
    QTest::newRow("same name") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s
                               << u"a.txt"_s << unchanged << QStringList{ u"a.txt"_s };
    QTest::newRow("target exists")
        << QStringList{ u"a.txt"_s, u"b.txt"_s } << QStringList() << u"a.txt"_s << u"b.txt"_s
        << failed << QStringList{ u"a.txt"_s, u"b.txt"_s };
    // Two names of one file: the detour for case-insensitive file systems must not merge them.
    QTest::newRow("other case is a hard link")
        << QStringList{ u"a.txt"_s } << QStringList{ u"A.txt=a.txt"_s } << u"a.txt"_s << u"A.txt"_s
        << failed << QStringList{ u"A.txt"_s, u"a.txt"_s };
    // The subfolder exists, so a plain system rename to "sub/a.txt" would succeed. It has to be
    // refused because the file would leave its folder.
    QTest::newRow("into a subfolder")
        << QStringList{ u"a.txt"_s, u"sub/keep"_s } << QStringList() << u"a.txt"_s << u"sub/a.txt"_s
        << failed << QStringList{ u"a.txt"_s, u"sub/keep"_s };
    QTest::newRow("out of the folder") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s
                                       << u"../a.txt"_s << failed << QStringList{ u"a.txt"_s };
    QTest::newRow("empty name") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s
                                << QString() << failed << QStringList{ u"a.txt"_s };
    QTest::newRow("dot dot") << QStringList{ u"a.txt"_s } << QStringList() << u"a.txt"_s << u".."_s
                             << failed << QStringList{ u"a.txt"_s };
    QTest::newRow("source missing") << QStringList{ u"a.txt"_s } << QStringList() << u"gone.txt"_s
                                    << u"b.txt"_s << failed << QStringList{ u"a.txt"_s };
    // A row whose path names a folder must not move the folder.
    QTest::newRow("no file name") << QStringList{ u"a.txt"_s } << QStringList() << QString()
                                  << u"b"_s << failed << QStringList{ u"a.txt"_s };
}

void TestRenameRun::renamerNeverReplaces()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, links);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, result);
    QFETCH(QStringList, after);

    // The files lie one level below the temporary folder, while the snapshots start at that
    // folder. So a file that escaped through "../" would still be seen.
    const QString folder = files->filePath(u"in"_s);
    for (const QString &name : before)
        writeFile(folder + u'/' + name, name.toUtf8());
    for (const QString &link : links) {
        // In "A.txt=a.txt" the part after the '=' is the existing file and the part before it is
        // the second name to be made. link() takes the existing path first and returns 0 on
        // success. The row needs a file system that tells the two cases apart.
        const QString target = folder + u'/' + link.section(u'=', 1);
        QCOMPARE(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(folder + u'/' + link.section(u'=', 0, 0)).constData()),
            0);
    }
    // Taken after the links are made, because a file with two names is counted twice: the hard
    // link row has "a.txt" twice in this list, and must still have it twice at the end.
    const QStringList contents = sortedValues(snapshot(files->path()));

    FileRenamer renamer;
    QString reason;
    QCOMPARE(int(renamer.rename(folder, oldName, newName, &reason)), result);
    // The two sides are equal when a reason is given for a failure and for nothing else, so an
    // unchanged name has to leave it empty as well.
    QCOMPARE(reason.isEmpty(), result != int(FileRenamer::Result::Failed));

    const QMap<QString, QByteArray> tree = snapshot(files->path());
    QStringList names;
    // A file outside the folder has a key without "in/", and cutting three characters then spoils
    // its name: "a.txt" becomes "xt", and the comparison below fails.
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        names.append(it.key().mid(3)); // below "in/"
    // The names come out of the map in sorted order, so the expected list is brought into the same
    // order, capitals before small letters.
    after.sort();
    QCOMPARE(names, after);
    QCOMPARE(sortedValues(tree), contents);
}

// Uses the whole path as content, since the file named "1" exists in both folders and its name
// alone would not tell the two apart.
void TestRenameRun::renamerFollowsEachFilesFolder()
{
    const QString a = files->filePath(u"in/a"_s);
    const QString b = files->filePath(u"in/b"_s);
    for (const QString &path : QStringList{ a + u"/1"_s, a + u"/2"_s, b + u"/1"_s })
        writeFile(path, path.toUtf8());
    const QStringList contents = sortedValues(snapshot(files->path()));

    // The renamer keeps the last folder open: going to another folder and back must not mix them.
    FileRenamer renamer;
    QCOMPARE(renamer.rename(a, u"1"_s, u"x"_s), FileRenamer::Result::Renamed);
    QCOMPARE(renamer.rename(b, u"1"_s, u"x"_s), FileRenamer::Result::Renamed);
    // Fails because the first call has already given the name x to another file of this folder.
    QCOMPARE(renamer.rename(a, u"2"_s, u"x"_s), FileRenamer::Result::Failed);
    // The file "2" exists in folder a and not in b, so this succeeds only if the renamer has
    // really gone back to a.
    QCOMPARE(renamer.rename(a, u"2"_s, u"y"_s), FileRenamer::Result::Renamed);
    QString reason;
    QCOMPARE(renamer.rename(files->filePath(u"in/gone"_s), u"1"_s, u"z"_s, &reason),
        FileRenamer::Result::Failed);
    QVERIFY(!reason.isEmpty());

    const QMap<QString, QByteArray> tree = snapshot(files->path());
    QCOMPARE(tree.keys(), (QStringList{ u"in/a/x"_s, u"in/a/y"_s, u"in/b/x"_s }));
    QCOMPARE(sortedValues(tree), contents);
}

void TestRenameRun::nameLengthCountsEncodedBytes()
{
    const QString folder = files->path();
    writeFile(folder + u"/a.txt"_s, "a");
    const int limit = Platform::RenameFolder(folder).maxFileNameLength();
    // From 3 on, half the limit plus one is less than the limit: 3 gives 2. At 2 it would give 2,
    // and the name below would no longer have fewer characters than the limit.
    QVERIFY(limit > 2);

    // Fewer characters than the limit, but two bytes each: too long, even for root.
    FileRenamer renamer;
    // The character U+00E9 takes two bytes in UTF-8. With a limit of 255 this makes 128 characters
    // and 256 bytes, one byte too many.
    const QString wide(limit / 2 + 1, QChar(0xe9));
    QCOMPARE(FileRenamer::encodedLength(wide), 2 * (limit / 2 + 1));
    QCOMPARE(renamer.rename(folder, u"a.txt"_s, wide), FileRenamer::Result::Failed);
    QCOMPARE(
        renamer.rename(folder, u"a.txt"_s, QString(limit + 1, u'x')), FileRenamer::Result::Failed);
    QVERIFY(QFile::exists(folder + u"/a.txt"_s));
    // A name of exactly the limit has to work, so the limit itself is still allowed and the first
    // refused length is one more.
    const QString longest(limit, u'x');
    QCOMPARE(renamer.rename(folder, u"a.txt"_s, longest), FileRenamer::Result::Renamed);
    QVERIFY(QFile::exists(folder + u'/' + longest));
}

void TestRenameRun::progressDialogBar_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("percent");
    // With a total of zero or less there is nothing to divide by, so the bar has to stay at 0.
    QTest::newRow("no total") << 0 << 5 << 0;
    QTest::newRow("negative total") << -3 << 1 << 0;
    // 1 of 3 steps is 33.3 percent and is shown as 33. Rounding down keeps the bar from reaching
    // 100 before the last step.
    QTest::newRow("rounds down") << 3 << 1 << 33;
    QTest::newRow("last step") << 3 << 3 << 100;
    QTest::newRow("past the end") << 3 << 7 << 100;
    // Multiplying the step by 100 gives 9,999,999,900, which does not fit into a 32-bit int. The
    // calculation needs a wider type to arrive at 99.
    QTest::newRow("large counts") << 100000000 << 99999999 << 99;
}

// Works on a dialog that is never shown, as the value of the bar can be read without it.
void TestRenameRun::progressDialogBar()
{
    QFETCH(int, total);
    QFETCH(int, step);
    QFETCH(int, percent);

    ProgressDialog dialog(window);
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    dialog.setTotal(total);
    dialog.setCurrent(step);
    QCOMPARE(bar->value(), percent);

    // On the label page the bar stays as it was.
    dialog.setBarMode(false);
    // Page 1 of the stack is the label and page 0 is the bar.
    QCOMPARE(dialog.findChild<QStackedWidget *>()->currentIndex(), 1);
    // Step 1 of 1 would put the bar at 100, so in the rows that expect another value a change made
    // on the label page would be noticed.
    dialog.setTotal(1);
    dialog.setCurrent(1);
    QCOMPARE(bar->value(), percent);
    dialog.setBarMode(true);
    QCOMPARE(dialog.findChild<QStackedWidget *>()->currentIndex(), 0);
}

void TestRenameRun::progressDialogLooksAndCancels()
{
    RenamingTranslator translator;
    // Installed just while the dialog is built. The button takes its text at that time and keeps
    // it after the translator is gone.
    QCoreApplication::installTranslator(&translator);
    ProgressDialog dialog(window);
    QCoreApplication::removeTranslator(&translator);

    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.styleSheet(), u"QLabel,QProgressBar{font:bold 11pt;color:#444}"_s);
    QCOMPARE(dialog.size(), QSize(320, 110));
    QCOMPARE(dialog.findChild<QStackedWidget *>()->currentIndex(), 0);
    auto *cancel = dialog.findChild<QPushButton *>();
    QCOMPARE(cancel->text(), u"Abbrechen"_s);
    QCOMPARE(cancel->iconSize(), QSize(24, 24));
    QVERIFY(!cancel->icon().isNull());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel hides the dialog and does not destroy it, so the same dialog can be shown again to
    // try Escape.
    QVERIFY(dialog.isHidden());
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isHidden());
}

void TestRenameRun::emptyListDoesNothing()
{
    ModalAnswerer answerer(false);
    // Clicked directly and not through runAndAnswer(), which demands a report that must not come
    // here.
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
    // Gives the event loop a pass, so that a dialog opened a moment after the click would still be
    // met by the answerer.
    QTest::qWait(0);
    QVERIFY(!answerer.sawProgress);
    QVERIFY(!answerer.sawReport);
    QCOMPARE(takeLogMessages(), QStringList());
}

// Follows a run without failures through each place that shows its result: the report, the log,
// the disk, the preview button, the rows, and the test that keeps a file from being listed twice.
void TestRenameRun::successfulRunUpdatesRowsAndReports()
{
    const QString folder = files->path();
    addFiles(folder, { u"IMG_1.jpg"_s, u"IMG_2.jpg"_s, u"IMG_3.jpg"_s });
    addReplaceRule(u"IMG_"_s, u"Photo_"_s, false);
    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    // The preview is switched on so that the check further down can show that the run switches it
    // off again.
    QTest::mouseClick(preview, Qt::LeftButton);
    QVERIFY(preview->isChecked());

    ModalAnswerer answerer(false);
    // Slow enough for the dialog to be seen.
    RenameRun::setBeforeStepHook([](int) { QThread::msleep(20); });
    runAndAnswer(answerer);
    // The hook is set on the class and not on one run, so it would also slow down the runs of
    // later tests.
    RenameRun::setBeforeStepHook({});

    QVERIFY(answerer.sawProgress);
    QCOMPARE(answerer.reportTitle, u"Report"_s);
    QCOMPARE(answerer.reportText, u"Total 3\nProcessed 3\nFailed 0"_s);
    QCOMPARE(answerer.reportIcon, QMessageBox::Information);
    QCOMPARE(answerer.reportStyleSheet, u"QLabel{color:#444;font: bold 10pt}"_s);
    QCOMPARE(answerer.closeText, u"Close"_s);
    QCOMPARE(answerer.closeIconSize, QSize(24, 24));
    QVERIFY(answerer.closeHasIcon);
    // The log holds the same numbers as the report, with the line breaks turned into blanks.
    QCOMPARE(takeLogMessages(),
        (QStringList{ u"File renaming started"_s, u"Total 3 Processed 3 Failed 0"_s }));

    const QStringList renamed = { u"Photo_1.jpg"_s, u"Photo_2.jpg"_s, u"Photo_3.jpg"_s };
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), renamed);
    QVERIFY(!preview->isChecked());
    QStringList texts;
    QStringList paths;
    for (int row = 0; row < list()->count(); ++row) {
        texts.append(list()->item(row)->text());
        // The row shows the name, while Qt::UserRole holds the full path; the run has to update
        // both.
        paths.append(list()->item(row)->data(Qt::UserRole).toString());
    }
    QCOMPARE(texts, renamed);
    QCOMPARE(paths,
        (QStringList{
            folder + u"/Photo_1.jpg"_s, folder + u"/Photo_2.jpg"_s, folder + u"/Photo_3.jpg"_s }));

    // The duplicate test knows the new paths, and only those.
    window->acquireFiles(folder + u"/Photo_2.jpg"_s);
    QCOMPARE(list()->count(), 3);
    // The old path is free again after the run, so a new file of that name is accepted as a fourth
    // row.
    writeFile(folder + u"/IMG_2.jpg"_s, "new");
    window->acquireFiles(folder + u"/IMG_2.jpg"_s);
    QCOMPARE(list()->count(), 4);
    // A row taken out after the run can come back.
    delete list()->takeItem(1);
    window->acquireFiles(folder + u"/Photo_2.jpg"_s);
    // Row 1 was Photo_2.jpg. Four rows less one are three, and the file comes back at the end, as
    // row 3. If deleting the item left its path behind, the file would be refused as a duplicate.
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->item(3)->data(Qt::UserRole).toString(), folder + u"/Photo_2.jpg"_s);
}

// Each row gives the list, one Replace rule and the expected end state. Processed and failed files
// add up to the total, because these runs are not cancelled.
void TestRenameRun::runCountsFailures_data()
{
    QTest::addColumn<QStringList>("listed"); // in list order
    QTest::addColumn<QStringList>("unlisted"); // other files of the folder
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<QStringList>("after"); // every file below the temporary folder
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QString>("report");

    // Without its digit a1.txt becomes a.txt, and so does a2.txt. The first in the list gets the
    // name and the second fails. The file b.txt has no digit and counts as processed although its
    // name stays, which makes 2 processed and 1 failed.
    QTest::newRow("two files to one name")
        << QStringList{ u"a1.txt"_s, u"a2.txt"_s, u"b.txt"_s } << QStringList() << u"\\d"_s
        << QString() << true << QStringList{ u"in/a.txt"_s, u"in/a2.txt"_s, u"in/b.txt"_s }
        << QStringList{ u"a2.txt"_s } << u"Total 3\nProcessed 2\nFailed 1"_s;
    // The names m3.txt and m5.txt belong to files outside the list, so k3.txt and k5.txt fail
    // while the other eight go through. A failure in the middle must not stop the files after it.
    QTest::newRow("names taken by other files")
        << QStringList{ u"k0.txt"_s, u"k1.txt"_s, u"k2.txt"_s, u"k3.txt"_s, u"k4.txt"_s,
               u"k5.txt"_s, u"k6.txt"_s, u"k7.txt"_s, u"k8.txt"_s, u"k9.txt"_s }
        << QStringList{ u"m3.txt"_s, u"m5.txt"_s } << u"k"_s << u"m"_s << false
        << QStringList{ u"in/k3.txt"_s, u"in/k5.txt"_s, u"in/m0.txt"_s, u"in/m1.txt"_s,
               u"in/m2.txt"_s, u"in/m3.txt"_s, u"in/m4.txt"_s, u"in/m5.txt"_s, u"in/m6.txt"_s,
               u"in/m7.txt"_s, u"in/m8.txt"_s, u"in/m9.txt"_s }
        << QStringList{ u"k3.txt"_s, u"k5.txt"_s } << u"Total 10\nProcessed 8\nFailed 2"_s;
    QTest::newRow("name climbs out of the folder")
        << QStringList{ u"x.txt"_s } << QStringList() << u"x.txt"_s << u"../x.txt"_s << false
        << QStringList{ u"in/x.txt"_s } << QStringList{ u"x.txt"_s }
        << u"Total 1\nProcessed 0\nFailed 1"_s;
    // The folder "sub" really exists, so a refusal cannot come from a missing target folder.
    QTest::newRow("name reaches into a subfolder")
        << QStringList{ u"subx.txt"_s } << QStringList{ u"sub/keep.txt"_s } << u"subx"_s
        << u"sub/x"_s << false << QStringList{ u"in/sub/keep.txt"_s, u"in/subx.txt"_s }
        << QStringList{ u"subx.txt"_s } << u"Total 1\nProcessed 0\nFailed 1"_s;
    QTest::newRow("empty name") << QStringList{ u"e.txt"_s } << QStringList() << u"e.txt"_s
                                << QString() << false << QStringList{ u"in/e.txt"_s }
                                << QStringList{ u"e.txt"_s } << u"Total 1\nProcessed 0\nFailed 1"_s;
    QTest::newRow("name of the parent")
        << QStringList{ u"d.txt"_s } << QStringList() << u"d.txt"_s << u".."_s << false
        << QStringList{ u"in/d.txt"_s } << QStringList{ u"d.txt"_s }
        << u"Total 1\nProcessed 0\nFailed 1"_s;
    // 150 characters of two bytes each make 300 bytes before ".doc", more than the 255 that common
    // file systems allow, although there are just 154 characters. The other file has no "t" and
    // stays as it is.
    QTest::newRow("name too long")
        << QStringList{ u"t.doc"_s, u"u.doc"_s } << QStringList() << u"t"_s
        << QString(150, QChar(0xe9)) << false << QStringList{ u"in/t.doc"_s, u"in/u.doc"_s }
        << QStringList{ u"t.doc"_s } << u"Total 2\nProcessed 1\nFailed 1"_s;
    QTest::newRow("letter case only")
        << QStringList{ u"a.txt"_s, u"b.txt"_s } << QStringList() << u"a"_s << u"A"_s << false
        << QStringList{ u"in/A.txt"_s, u"in/b.txt"_s } << QStringList()
        << u"Total 2\nProcessed 2\nFailed 0"_s;
    // An empty search text means that the test adds no rule at all. Files that keep their names
    // count as processed.
    QTest::newRow("no rules") << QStringList{ u"a.txt"_s, u"b.txt"_s } << QStringList() << QString()
                              << QString() << false << QStringList{ u"in/a.txt"_s, u"in/b.txt"_s }
                              << QStringList() << u"Total 2\nProcessed 2\nFailed 0"_s;
}

void TestRenameRun::runCountsFailures()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, unlisted);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, regExp);
    QFETCH(QStringList, after);
    QFETCH(QStringList, failures);
    QFETCH(QString, report);

    const QString folder = files->filePath(u"in"_s);
    for (const QString &name : unlisted)
        writeFile(folder + u'/' + name, name.toUtf8());
    addFiles(folder, listed);
    if (!search.isEmpty())
        addReplaceRule(search, replacement, regExp);
    const QStringList contents = sortedValues(snapshot(files->path()));
    // Whatever was queued while files and rules were added goes away, so that the comparison sees
    // the lines of the run alone.
    AppLog::instance()->clearPending();

    ModalAnswerer answerer(false);
    runAndAnswer(answerer);

    QCOMPARE(answerer.reportText, report);
    QStringList expectedLog = { u"File renaming started"_s };
    // One line for each failure, in list order, between the start line and the summary. It gives
    // the old name, which the file still has.
    for (const QString &name : failures)
        expectedLog.append(u"Could not rename file '%1'"_s.arg(name));
    expectedLog.append(QString(report).replace(u'\n', u' '));
    QCOMPARE(takeLogMessages(), expectedLog);

    // Nothing lost: every file is still there, under its old or its new name.
    const QMap<QString, QByteArray> tree = snapshot(files->path());
    QCOMPARE(QStringList(tree.keys()), after);
    QCOMPARE(sortedValues(tree), contents);
    // A renamed row must point to the new path and a failed one to the old path; in both cases
    // there has to be a file.
    for (int row = 0; row < list()->count(); ++row)
        QVERIFY(QFile::exists(list()->item(row)->data(Qt::UserRole).toString()));
}

void TestRenameRun::cancelStopsBeforeTheNextStep()
{
    const QString folder = files->path();
    addFiles(folder, { u"f0.txt"_s, u"f1.txt"_s, u"f2.txt"_s, u"f3.txt"_s });
    addReplaceRule(u"f"_s, u"g"_s, false);

    ModalAnswerer answerer(true);
    // The run waits before its third step until Cancel has been clicked: the two steps before
    // it are done, the rest never starts. Cancel waits for that step, not to come while the run
    // writes its journal.
    answerer.mayCancel.store(false);
    // Steps count from 0, so step 2 is the third. Cancel is released here and not earlier, which
    // fixes the number of finished renames at two.
    RenameRun::setBeforeStepHook([&answerer](int step) {
        if (step == 2)
            answerer.mayCancel.store(true);
        // Waits for about five seconds at most, so a click that never comes makes the test fail
        // and not hang.
        for (int waited = 0; step == 2 && !answerer.cancelClicked && waited < 5000; ++waited)
            QThread::msleep(1);
    });
    runAndAnswer(answerer);
    // The hook holds a reference to the local answerer, so it is taken away while that object
    // still exists.
    RenameRun::setBeforeStepHook({});

    // The report says that the run was cancelled, and how many files it did not reach.
    const QString note
        = u"The renaming was cancelled: 2 files were not reached and keep their names."_s;
    // Two of four files are done and none failed. The other two appear in the note and are not
    // counted as failures.
    QCOMPARE(answerer.reportText, u"Total 4\nProcessed 2\nFailed 0"_s);
    QCOMPARE(answerer.reportNote, note);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
        (QStringList{ u"f2.txt"_s, u"f3.txt"_s, u"g0.txt"_s, u"g1.txt"_s }));
    QCOMPARE(takeLogMessages(),
        (QStringList{ u"File renaming started"_s, u"Total 4 Processed 2 Failed 0 "_s + note }));
}

// The preview works the new names out before the run; whatever changes in between, the run
// renames by the chain and the rows as they are when it starts.
void TestRenameRun::runWorksWithTheChainAndRowsOfNow_data()
{
    QTest::addColumn<QString>("change"); // made after the preview
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("after");

    // Traced through the chain, a1.txt becomes b1.txt, then c1.txt, and Enumerate puts the number
    // of the row in front: 1c1.txt.
    QTest::newRow("nothing") << QString() << 1 << QStringList{ u"1c1.txt"_s, u"2c2.txt"_s };
    QTest::newRow("first rule removed")
        << u"remove rule"_s << 1 << QStringList{ u"1a1.txt"_s, u"2a2.txt"_s };
    // With "b to c" first and "a to b" second, the b made from a is no longer replaced, so a1.txt
    // ends as 1b1.txt.
    QTest::newRow("second rule moved up")
        << u"rule up"_s << 1 << QStringList{ u"1b1.txt"_s, u"2b2.txt"_s };
    QTest::newRow("rules cleared")
        << u"clear rules"_s << 1 << QStringList{ u"a1.txt"_s, u"a2.txt"_s };
    // Numbers follow the rows: a2.txt is now first and becomes 1c2.txt, and a1.txt becomes
    // 2c1.txt.
    QTest::newRow("rows swapped, preview off")
        << u"swap rows"_s << 1 << QStringList{ u"1c2.txt"_s, u"2c1.txt"_s };
    // The second run starts from the names of the first. 1c1.txt contains neither a nor b, so it
    // just gets another number in front and becomes 11c1.txt.
    QTest::newRow("second run") << QString() << 2 << QStringList{ u"11c1.txt"_s, u"22c2.txt"_s };
}

void TestRenameRun::runWorksWithTheChainAndRowsOfNow()
{
    QFETCH(QString, change);
    QFETCH(int, runs);
    const QString folder = files->path();
    addFiles(folder, { u"a1.txt"_s, u"a2.txt"_s });
    addReplaceRule(u"a"_s, u"b"_s, false);
    addReplaceRule(u"b"_s, u"c"_s, false);
    addEnumerateRule(1);
    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    QTest::mouseClick(preview, Qt::LeftButton);
    // Makes sure that the preview has worked out names by the old chain before the change below,
    // as otherwise there would be nothing outdated to avoid.
    QCOMPARE(list()->item(1)->text(), u"2c2.txt"_s);

    if (change == u"remove rule") {
        clickRuleButton(0, u"buttonRuleListRemove"_s);
    } else if (change == u"rule up") {
        clickRuleButton(1, u"buttonRuleListUp"_s);
    } else if (change == u"clear rules") {
        clickRuleButton(0, u"buttonRuleListClear"_s);
    } else if (change == u"swap rows") {
        QTest::mouseClick(preview, Qt::LeftButton);
        list()->setCurrentRow(0);
        QTest::mouseClick(
            window->findChild<QToolButton *>(u"buttonFileListDown"_s), Qt::LeftButton);
        QCOMPARE(list()->item(0)->text(), u"a2.txt"_s);
    }
    // Each run gets a new answerer, so that a report seen in the first run cannot stand in for a
    // missing one in the second.
    for (int run = 0; run < runs; ++run) {
        ModalAnswerer answerer(false);
        runAndAnswer(answerer);
        QCOMPARE(answerer.reportText, u"Total 2\nProcessed 2\nFailed 0"_s);
    }
    // QTEST compares with the data column of that name, which therefore needs no QFETCH.
    QTEST(QDir(folder).entryList(QDir::Files, QDir::Name), "after");
}

// Makes a main() with a QApplication, which the widgets need. It needs the class declaration above
// and not the method bodies, so those can follow below.
QTEST_MAIN(TestRenameRun)
// Rules given as "search>replacement" (regular expressions); "#N" adds Enumerate from N.
void TestRenameRun::addRules(const QStringList &rules)
{
    // A rule that begins with '#' is always taken as Enumerate. One such as "^#>b" begins with '^'
    // and is a replacement. In "\d>" nothing follows the '>', so the match is deleted.
    for (const QString &rule : rules) {
        if (rule.startsWith(u'#'))
            addEnumerateRule(rule.mid(1).toInt());
        else
            addReplaceRule(rule.section(u'>', 0, 0), rule.section(u'>', 1), true);
    }
}

// a1.txt and a2.txt both become a.txt, b.txt becomes c.txt, which a file outside the list holds.
void TestRenameRun::listTwoConflicts(const QString &folder)
{
    addFiles(folder, { u"a1.txt"_s, u"a2.txt"_s, u"b.txt"_s });
    // Seven bytes, a size that reportListsEachFailure() checks to see that this file was not
    // overwritten.
    writeFile(folder + u"/c.txt"_s, "outside");
    addRules({ u"\\d>"_s, u"^b>c"_s });
}

void TestRenameRun::runSolvesSwapsRotationsAndShifts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("swap") << QStringList{ u"a.txt"_s, u"b.txt"_s }
                          << QStringList{ u"^a>#"_s, u"^b>a"_s, u"^#>b"_s }
                          << QStringList{ u"a.txt"_s, u"b.txt"_s };
    // The file c goes through # to a, b becomes c, and a becomes b. The rule for b stands before
    // the one for a, as otherwise a would go on from b to c.
    QTest::newRow("rotation") << QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s }
                              << QStringList{ u"^c>#"_s, u"^b>c"_s, u"^a>b"_s, u"^#>a"_s }
                              << QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s };
    // The number is removed and a new one from 2 on is put in front, so 1.txt becomes 2.txt and
    // 4.txt becomes 5.txt. Each new name but the last is held by the next row, so renaming in list
    // order would meet a taken name at once.
    QTest::newRow("shift") << QStringList{ u"1.txt"_s, u"2.txt"_s, u"3.txt"_s, u"4.txt"_s }
                           << QStringList{ u"^\\d+>"_s, u"#2"_s }
                           << QStringList{ u"2.txt"_s, u"3.txt"_s, u"4.txt"_s, u"5.txt"_s };
}

void TestRenameRun::runSolvesSwapsRotationsAndShifts()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, rules);
    QFETCH(QStringList, after);

    const QString folder = files->path();
    addFiles(folder, names);
    addRules(rules);
    const QMap<QString, QByteArray> before = snapshot(folder);

    ModalAnswerer answerer(false);
    runAndAnswer(answerer);
    // arg() puts the number into both places marked %1, so the line demands that each listed file
    // was processed.
    QCOMPARE(answerer.reportText, u"Total %1\nProcessed %1\nFailed 0"_s.arg(names.size()));
    // Every file once, under its new name, with its own content; nothing parked left behind.
    const QMap<QString, QByteArray> now = snapshot(folder);
    QCOMPARE(QStringList(now.keys()), after);
    QCOMPARE(sortedValues(now), sortedValues(before));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    for (int row = 0; row < list()->count(); ++row)
        QVERIFY(QFile::exists(list()->item(row)->data(Qt::UserRole).toString()));
}

// The rules turn c into a, b into c and a into b, which is a closed circle, while d.txt becomes
// e.txt on its own.
void TestRenameRun::cancelInACycleClosesIt()
{
    const QString folder = files->path();
    addFiles(folder, { u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s });
    addRules({ u"^c>#"_s, u"^b>c"_s, u"^a>b"_s, u"^#>a"_s, u"^d>e"_s });

    // Cancel comes while the rotation has its first file parked: the rotation still ends, the
    // rename after it never starts.
    ModalAnswerer answerer(true);
    answerer.mayCancel.store(false);
    // Waits at step 1, the second one, when the circle has been opened and not yet closed.
    // Stopping right there would leave a file under its temporary name.
    RenameRun::setBeforeStepHook([&answerer](int step) {
        if (step != 1)
            return;
        answerer.mayCancel.store(true);
        for (int waited = 0; !answerer.cancelClicked && waited < 5000; ++waited)
            QThread::msleep(1);
    });
    runAndAnswer(answerer);
    RenameRun::setBeforeStepHook({});

    // The three files of the circle are processed. The fourth was not reached, so it is neither
    // processed nor failed.
    QCOMPARE(answerer.reportText, u"Total 4\nProcessed 3\nFailed 0"_s);
    const QMap<QString, QByteArray> now = snapshot(folder);
    QCOMPARE(
        QStringList(now.keys()), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"d.txt"_s }));
    // The names are the same as before the run, so the contents have to prove the rotation: the
    // former a.txt is now b.txt, and the former c.txt is now a.txt.
    QCOMPARE(now.value(u"b.txt"_s), QByteArray("a.txt"));
    QCOMPARE(now.value(u"a.txt"_s), QByteArray("c.txt"));
    // Counts hidden files too, so that a file left under a temporary name would be noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

void TestRenameRun::reportListsEachFailure()
{
    const QString folder = files->path();
    listTwoConflicts(folder);

    ModalAnswerer answerer(false);
    runAndAnswer(answerer);
    QCOMPARE(answerer.reportText, u"Total 3\nProcessed 1\nFailed 2"_s);
    // The details hold one line per failure, in list order, with the old name, the new name and
    // the reason. For a2.txt the reason names a1.txt, the other file that wants the same name.
    const QStringList details = answerer.reportDetails.split(u'\n');
    QCOMPARE(details.size(), 2);
    QVERIFY(details.at(0).startsWith(u"a2.txt \u2192 a.txt: "_s));
    QVERIFY(details.at(0).contains(u"a1.txt"_s));
    QVERIFY(details.at(1).startsWith(u"b.txt \u2192 c.txt: "_s));
    // Resizable, and wide enough that a detail line does not wrap into a narrow strip.
    QVERIFY(answerer.reportResizable);
    QVERIFY(answerer.reportDetailsFit);
    QCOMPARE(QFile(folder + u"/c.txt"_s).size(), qint64(7));
}

// Without rules neither name changes, so the run has nothing to rename. A file that no longer
// exists must still count as failed and not pass as unchanged.
void TestRenameRun::unchangedFileThatIsGoneFails()
{
    const QString folder = files->path();
    addFiles(folder, { u"a.txt"_s, u"b.txt"_s });
    QVERIFY(QFile::remove(folder + u"/a.txt"_s));

    ModalAnswerer answerer(false);
    runAndAnswer(answerer);
    QCOMPARE(answerer.reportText, u"Total 2\nProcessed 1\nFailed 1"_s);
}

void TestRenameRun::previewMarksAndSumsUpThePlan()
{
    const QString folder = files->path();
    listTwoConflicts(folder);
    // A child of a hidden window never counts as visible, so the checks of the summary label need
    // the window on screen.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    auto *summary = window->findChild<QLabel *>(u"labelPlanSummary"_s);
    QVERIFY(summary && !summary->isVisible());
    QTest::mouseClick(preview, Qt::LeftButton);

    // Looks up the item anew on each call, so that it stays right after the preview has updated
    // the rows.
    const auto marked
        = [this](int row) { return list()->item(row)->data(FileListItem::PlanMarkRole).toBool(); };
    QVERIFY(summary->isVisible());
    // a1.txt can become a.txt, a2.txt wants that same name, and b.txt wants the name of c.txt: one
    // rename and two conflicts.
    QCOMPARE(summary->text(), u"3 files: 1 to rename, 0 unchanged, 2 conflicts"_s);
    QCOMPARE(list()->item(0)->text(), u"a.txt"_s);
    QVERIFY(!marked(0));
    QVERIFY(marked(1));
    QVERIFY(list()->item(1)->toolTip().contains(u"a1.txt"_s));
    QVERIFY(marked(2));
    QVERIFY(!list()->item(2)->toolTip().isEmpty());

    // The file outside the list goes: the watched folder tells the preview. Its watch is set in
    // the event loop's next pass, before any input.
    QCoreApplication::processEvents();
    QVERIFY(QFile::remove(folder + u"/c.txt"_s));
    // The news of the deleted file arrives through the event loop, so the comparison is repeated
    // until it holds or time runs out. With c.txt gone, b.txt can be renamed, which leaves the
    // conflict of a2.txt.
    QTRY_COMPARE(summary->text(), u"3 files: 2 to rename, 0 unchanged, 1 conflict"_s);
    QVERIFY(!marked(2));

    // A row goes.
    list()->setCurrentRow(1);
    QTest::mouseClick(window->findChild<QToolButton *>(u"buttonFileListRemove"_s), Qt::LeftButton);
    // Row 1 was a2.txt, the last conflict. Both remaining files can be renamed.
    QTRY_COMPARE(summary->text(), u"2 files: 2 to rename, 0 unchanged, 0 conflicts"_s);

    // The rules go.
    clickRuleButton(0, u"buttonRuleListClear"_s);
    QTRY_COMPARE(summary->text(), u"2 files: 0 to rename, 2 unchanged, 0 conflicts"_s);

    QTest::mouseClick(preview, Qt::LeftButton);
    QVERIFY(!summary->isVisible());
    // Switching the preview off also has to take the plan's data out of the rows, so that no old
    // status stays behind.
    QVERIFY(!list()->item(0)->data(FileListItem::PlanStatusRole).isValid());
}

// The run has to finish in the folder it started in, although the path of that folder changes on
// the way. Afterwards the rows have to show the new path, also for the file that was renamed
// before the move.
void TestRenameRun::folderMovedDuringTheRunLeavesNoStalePath()
{
    const QString folder = files->filePath(u"in"_s);
    const QString moved = files->filePath(u"moved"_s);
    QVERIFY(QDir().mkpath(folder));
    addFiles(folder, { u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
    // The pattern "^" matches the empty place at the start of the name, so a.txt becomes x_a.txt.
    addReplaceRule(u"^"_s, u"x_"_s, true);

    // Another program moves the folder after the first file.
    RenameRun::setBeforeStepHook([&](int step) {
        // Step 1 comes after the first rename, so one file is renamed under the old path of the
        // folder and two after the move.
        if (step == 1)
            QDir().rename(folder, moved);
    });
    ModalAnswerer answerer(false);
    runAndAnswer(answerer);
    RenameRun::setBeforeStepHook({});

    QCOMPARE(answerer.reportText, u"Total 3\nProcessed 3\nFailed 0"_s);
    for (int row = 0; row < list()->count(); ++row) {
        const QString path = list()->item(row)->data(Qt::UserRole).toString();
        // Checks the folder and the new name in one go, and prints the path if the check fails.
        QVERIFY2(path.startsWith(moved + u"/x_"_s), qPrintable(path));
        QVERIFY(QFile::exists(path));
    }
}

#include "tst_renamerun.moc"
