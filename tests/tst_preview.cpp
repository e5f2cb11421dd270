/*
 * Drives a real main window through its widgets to check what happens when a rule's regular
 * expression practically never finishes: the window still handles events, the rows end up marked
 * with a note, and a later rule that does finish takes over. init() gives each test a new folder
 * and a new window, and cleanup() takes both down again. Widgets are found by object name and rule
 * fields by grid position, so the test depends on both.
 */
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/nameworker.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

// The preview's names come from the naming worker: the window goes on while a chain works.
class TestPreview final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void endlessPatternMarksTheRows();

private:
    ListWidgetFiles *list() const;
    void addReplaceRule(const QString &search, const QString &replacement);

    QTemporaryDir dataDir;
    std::unique_ptr<QTemporaryDir> files;
    MainWindow *window = nullptr;
};

void TestPreview::initTestCase()
{
    // Comes before the first use of ConfigStore here, so that paths asked of QStandardPaths from
    // now on are the test ones and not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestPreview::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = new MainWindow;
    window->setupWindow();
}

void TestPreview::cleanup()
{
    // The window goes before the folder, because its list may still hold files that reset()
    // removes from disk.
    delete window;
    window = nullptr;
    files.reset();
}

ListWidgetFiles *TestPreview::list() const
{
    return window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
}

void TestPreview::addReplaceRule(const QString &search, const QString &replacement)
{
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    // The rule must be chosen first: the fields below are taken from whichever page the stack
    // shows at that moment.
    chooser->setCurrentIndex(chooser->findText(u"Replace"_s));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    QVERIFY(grid);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget())->setText(search);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget())->setText(replacement);
    auto *regExp = qobject_cast<QToolButton *>(grid->itemAtPosition(0, 2)->widget());
    // A click toggles the button, so a second rule added with it already on would otherwise turn
    // regular expressions off.
    if (!regExp->isChecked())
        QTest::mouseClick(regExp, Qt::LeftButton);
    QTest::mouseClick(window->findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);
}

void TestPreview::endlessPatternMarksTheRows()
{
    QStringList names;
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        // Names of 200 to 219 letters differ only in length, and none contains a "b", so the
        // pattern below can never match.
        names.append(QString(200 + i, u'a') + u".txt"_s);
        paths.append(files->filePath(names.last()));
        QFile file(paths.last());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    window->acquirePaths(paths);
    QCOMPARE(list()->count(), 20);
    auto *preview = window->findChild<QPushButton *>(u"buttonPreview"_s);
    QTest::mouseClick(preview, Qt::LeftButton);

    // Backtracking without end on every one of these names.
    addReplaceRule(u"(a{1,200}){1,200}b"_s, u"x"_s);
    // The window takes events while the chain is stuck.
    bool answered = false;
    // A zero timer fires only once the event loop runs, so the flag proves that events get
    // through.
    QTimer::singleShot(0, window, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
    QTRY_VERIFY_WITH_TIMEOUT(!window->previewBusy(), 120'000);

    int slow = 0;
    for (int row = 0; row < 20; ++row) {
        QListWidgetItem *item = list()->item(row);
        QCOMPARE(item->text(), names.at(row));
        QVERIFY(item->data(FileListItem::PlanMarkRole).toBool());
        const QString tip = item->toolTip();
        QVERIFY2(
            tip == NameWorker::tooSlowNote() || tip == NameWorker::leftOutNote(), qPrintable(tip));
        slow += tip == NameWorker::tooSlowNote();
    }
    // Only this many rows may be reported as too slow; the others must carry the left-out note.
    QCOMPARE(slow, NameWorker::slowNamesPerRequest);
    // A chain that ends replaces it: the newest request wins, while the stuck threads go on.
    window->onClickedRuleList(8); // clear
    addReplaceRule(u"^a"_s, u"b"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!window->previewBusy(), 60'000);
    // The anchor limits the replacement to the first letter: 200 times "a" becomes "b" and 199
    // times "a".
    QCOMPARE(list()->item(0)->text(), u"b"_s + names.at(0).mid(1));
    QVERIFY(!list()->item(0)->data(FileListItem::PlanMarkRole).toBool());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
