// Companion files: listed files of one base name renamed as one unit, unlisted sidecars that
// follow, a unit that fails whole, and the run and its undo in the window.
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/companionplan.h"
#include "engine/companionunits.h"
#include "engine/foldercontents.h"
#include "engine/nameworker.h"
#include "engine/renameplan.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "rules/rizevavule.h"
#include "rules/rulechainoptions.h"
#include "rules/ruleentry.h"
#include "reportcloser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// One list serves both the grouping of rows and the sidecarExtensions option. Its entries are
// lower case without a dot, while rows below use .AAE and .XMP, so a match has to ignore case.
const QStringList sidecars{ u"xmp"_s, u"aae"_s, u"thm"_s };

// Answers the planner's questions about a folder from a set in memory, so conflicts can be set up
// without files on disk. Names are looked up by exact spelling, and one folder string gives the
// same valid identity each time.
class FakeContents final : public FolderContents
{
public:
    QSet<QString> entries; // "folder/name"

    bool contains(const QString &folder, const QString &name) override
    {
        return entries.contains(folder + u'/' + name);
    }
    int nameLimit(const QString &) override { return 255; }
    bool isSameEntry(const QString &, const QString &, const QString &) override { return false; }
    Platform::FileIdentity identity(const QString &folder) override
    {
        return { 1, quint64(qHash(folder)), true };
    }
};

// Gives one letter per item, in item order, such as "C R E". The letter is picked by the numeric
// value of the status, so a status added or moved in the enum needs the same change in this
// string.
QString statusLetters(const RenamePlan &plan)
{
    static const char letters[] = "RUIDEMFC";
    QStringList shown;
    for (const RenamePlan::Item &item : plan.items())
        shown.append(QString(QLatin1Char(letters[int(item.status)])));
    return shown.join(u' ');
}

// Puts the index the chain counts the file by in front of its name.
class IndexEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override
    {
        return std::make_unique<IndexEntry>(*this);
    }
};

// A rule without a page. apply() makes the index visible in the name, a.txt with index 0 becoming
// 0_a.txt, so a wrong count shows up in the result.
class IndexKind final : public RizevaVule
{
public:
    QString name() const override { return u"Index"_s; }
    RuleEntry *createEntry(RulePage *) const override { return nullptr; }
    QString describe(const RuleEntry &) const override { return {}; }
    bool showEntry(RulePage *, const RuleEntry &) const override { return false; }
    RulePage *createPage(QWidget *) const override { return nullptr; }
    QString apply(const RuleEntry &, QString name, int index) const override
    {
        return QString::number(index) + u'_' + name;
    }
};

// Entries hold the plain address of this object, so it has to outlive them; static storage sees to
// that.
const IndexKind indexKind;

} // namespace

class TestCompanions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void unitsAndNames_data();
    void unitsAndNames();
    void plan_data();
    void plan();
    void longListKeepsUnitsWholeInParts_data();
    void longListKeepsUnitsWholeInParts();
    void windowRenamesUnitsAndUndoes();

private:
    QTemporaryDir dataDir;
};

// The directory changes before the store is first used here, because building a ConfigStore makes
// a "config" folder in the current directory.
void TestCompanions::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

// The expected text has one word per row: "-n" for a leader with chain index n, or the leader's
// row number for a follower. In "-0 0 -1 2" row 2 leads with index 1, not 2, because the follower
// in row 1 used up no number.
void TestCompanions::unitsAndNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected"); // per row: its leader (or -) and its chain index

    QTest::newRow("raw and jpeg, then another pair") << QStringList{ u"IMG_1.CR2"_s, u"IMG_1.JPG"_s,
        u"IMG_2.CR2"_s, u"IMG_2.JPG"_s } << u"-0 0 -1 2"_s;
    // IMG_1.JPG.xmp loses both the sidecar extension and the .JPG before it, so its base is IMG_1
    // like that of the other two. The first row leads, even when it is a sidecar.
    QTest::newRow("a sidecar listed first leads")
        << QStringList{ u"IMG_1.xmp"_s, u"IMG_1.JPG.xmp"_s, u"IMG_1.JPG"_s } << u"-0 0 0"_s;
    QTest::newRow("only sidecars: the first leads")
        << QStringList{ u"a.xmp"_s, u"a.AAE"_s } << u"-0 0"_s;
    // Only the last extension goes: IMG_1.tar.gz has the base IMG_1.tar, but IMG_1.tar has IMG_1,
    // so they are two units. A name without an extension is its own base, so notes.txt follows
    // notes in row 2.
    QTest::newRow("other bases and no extension stay alone") << QStringList{ u"IMG_1.tar.gz"_s,
        u"IMG_1.tar"_s, u"notes"_s, u"notes.txt"_s } << u"-0 -1 -2 2"_s;
}

void TestCompanions::unitsAndNames()
{
    QFETCH(QStringList, names);
    QVector<QString> paths;
    for (const QString &name : names)
        paths.append(u"/d/"_s + name);
    const CompanionUnits units(paths, sidecars);
    QStringList shown;
    for (int row = 0; row < names.size(); ++row) {
        const int leader = units.leaderOf(row);
        shown.append(leader < 0 ? u"-%1"_s.arg(units.chainIndexOf(row)) : QString::number(leader));
    }
    QTEST(shown.join(u' '), "expected");
    // The 5 is the length of the old base IMG_1. What stands behind it in the follower's name,
    // .JPG.xmp, is joined to the leader's new base 2024_7.
    QCOMPARE(CompanionUnits::followerName(u"IMG_1.CR2"_s, u"2024_7.CR2"_s, 5, u"IMG_1.JPG.xmp"_s),
        u"2024_7.JPG.xmp"_s);
    // A chain that changed the leader's extension still gives the followers its new base.
    QCOMPARE(
        CompanionUnits::followerName(u"IMG_1.CR2"_s, u"x.cr2"_s, 5, u"IMG_1.xmp"_s), u"x.xmp"_s);
}

// In the statuses, R marks an item that moves, U one that keeps its name, E one whose new name is
// taken and C one held back by another file of its unit. The rows come first, then the sidecars
// found in the folder. A failed unit adds nothing to the steps.
void TestCompanions::plan_data()
{
    QTest::addColumn<QStringList>("rows"); // "old>new" for leaders, "old" for companions
    QTest::addColumn<QStringList>("present"); // other files of the folder
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<QStringList>("sidecarNames"); // "old>new" of the items after the rows
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("whenTaken");
    const int mark = int(RuleChainOptions::WhenTaken::MarkConflict);

    // The four steps are two rows and two sidecars. IMG_10.xmp starts with IMG_1 too, but its base
    // is IMG_10, so it stays; the upper-case .XMP is kept as it is.
    QTest::newRow("pair and unlisted sidecars")
        << QStringList{ u"IMG_1.CR2>A.CR2"_s, u"IMG_1.JPG"_s }
        << QStringList{ u"IMG_1.xmp"_s, u"IMG_1.JPG.XMP"_s, u"IMG_10.xmp"_s, u"other.xmp"_s }
        << u"R R R R"_s << QStringList{ u"IMG_1.JPG.XMP>A.JPG.XMP"_s, u"IMG_1.xmp>A.xmp"_s } << 4
        << mark;
    QTest::newRow("a companion's new name is taken")
        << QStringList{ u"IMG_1.CR2>A.CR2"_s, u"IMG_1.JPG"_s } << QStringList{ u"A.JPG"_s }
        << u"C E"_s << QStringList() << 0 << mark;
    // A number for the JPEG alone would part it from its raw file.
    QTest::newRow("a number would part the unit")
        << QStringList{ u"IMG_1.CR2>A.CR2"_s, u"IMG_1.JPG"_s } << QStringList{ u"A.JPG"_s }
        << u"C E"_s << QStringList() << 0 << int(RuleChainOptions::WhenTaken::AddNumber);
    // The sidecar would land on the existing A.xmp and gets E, which holds its leader back with C.
    // IMG_2 is a unit of its own and still moves: the single step.
    QTest::newRow("a sidecar's new name is taken")
        << QStringList{ u"IMG_1.CR2>A.CR2"_s, u"IMG_2.CR2>B.CR2"_s }
        << QStringList{ u"IMG_1.xmp"_s, u"A.xmp"_s } << u"C R E"_s
        << QStringList{ u"IMG_1.xmp>A.xmp"_s } << 1 << mark;
    // y stays because z.JPG is taken, so x.JPG cannot take y.JPG, and x stays whole.
    QTest::newRow("a failed unit keeps the names it would have freed")
        << QStringList{ u"x.CR2>y.CR2"_s, u"x.JPG"_s, u"y.CR2>z.CR2"_s, u"y.JPG"_s }
        << QStringList{ u"z.JPG"_s } << u"C E C E"_s << QStringList() << 0 << mark;
    QTest::newRow("a unit that stays takes no sidecars along")
        << QStringList{ u"IMG_1.CR2>IMG_1.CR2"_s, u"IMG_1.JPG"_s } << QStringList{ u"IMG_1.xmp"_s }
        << u"U U"_s << QStringList() << 0 << mark;
}

// Leaders take their new name from the row text, while companions have theirs derived with
// followerName(), so the planner gets names that already belong together. The rows and the other
// files must be in the fake folder before build() looks at it.
void TestCompanions::plan()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, present);
    FakeContents contents;
    QVector<QString> names;
    for (const QString &row : rows)
        names.append(row.section(u'>', 0, 0));
    QVector<QString> paths;
    for (const QString &name : names)
        paths.append(u"d/"_s + name);
    const CompanionUnits units(paths, sidecars);
    QVector<RenameRequest> requests;
    for (int row = 0; row < rows.size(); ++row) {
        const int leader = units.leaderOf(row);
        // For x.JPG under x.CR2>y.CR2 the base length is 1, so .JPG joins the new base y and gives
        // y.JPG.
        const QString newName = leader < 0
            ? rows.at(row).section(u'>', 1)
            : CompanionUnits::followerName(names.at(leader), rows.at(leader).section(u'>', 1),
                CompanionUnits::baseOf(names.at(row), sidecars).size(), names.at(row));
        requests.append({ u"d"_s, names.at(row), newName, contents.identity(u"d"_s) });
        contents.entries.insert(u"d/"_s + names.at(row));
    }
    for (const QString &name : present)
        contents.entries.insert(u"d/"_s + name);

    RuleChainOptions options;
    options.companions = true;
    options.sidecarExtensions = sidecars;
    QFETCH(int, whenTaken);
    options.whenTaken = RuleChainOptions::WhenTaken(whenTaken);
    const RenamePlan plan = CompanionPlan::build(requests, units, options, contents);
    QTEST(statusLetters(plan), "statuses");
    QStringList followers;
    // Items past the row count are sidecars found in the folder. In the data above they belong to
    // the unit of row 0. They are sorted below, so the order of finding them does not matter.
    for (qsizetype i = rows.size(); i < plan.items().size(); ++i) {
        const RenamePlan::Item &item = plan.items().at(i);
        QCOMPARE(item.followsRow, 0);
        followers.append(item.oldName + u'>' + item.newName);
    }
    followers.sort();
    QTEST(followers, "sidecarNames");
    QTEST(int(plan.steps().size()), "steps");
    // Nothing of a failing unit moves, and each failure says which file stopped it.
    for (qsizetype i = 0; i < plan.items().size(); ++i) {
        if (plan.items().at(i).status == RenamePlan::Status::CompanionFailed)
            QVERIFY(
                plan.reason(int(i)).startsWith(u"A file that moves with it cannot be renamed: "_s));
    }
}

void TestCompanions::longListKeepsUnitsWholeInParts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // A file alone first puts a pair across the middle, where a list of this length is cut.
    QStringList names{ u"a.txt"_s };
    QStringList expected{ u"0_a.txt"_s };
    // Pair p fills rows 2p+1 and 2p+2 of 40,001. A cut at half, before row 20,000, would part rows
    // 19,999 and 20,000, the two files of IMG_9999. Index 0 belongs to a.txt, so pair p gets p+1.
    for (int pair = 0; pair < 20'000; ++pair) {
        const QString base = u"IMG_%1"_s.arg(pair);
        names << base + u".CR2"_s << base + u".JPG"_s;
        const QString number = QString::number(pair + 1);
        expected << number + u'_' + base + u".CR2"_s << number + u'_' + base + u".JPG"_s;
    }
    QTest::newRow("pairs, one across the middle") << names << expected;

    // One unit from the first row to the last: no cut can part it.
    names = QStringList{ u"IMG_0.CR2"_s };
    expected = QStringList{ u"0_IMG_0.CR2"_s };
    for (int row = 1; row < 40'000; ++row) {
        names << u"f%1.txt"_s.arg(row);
        // arg() fills both places of %1, so row 7 becomes 7_f7.txt. The closing IMG_0.JPG gets its
        // 0 from row 0, 40,000 rows earlier.
        expected << u"%1_f%1.txt"_s.arg(row);
    }
    names << u"IMG_0.JPG"_s;
    expected << u"0_IMG_0.JPG"_s;
    QTest::newRow("a unit around the whole list") << names << expected;
}

// Long lists are named in parts side by side; a companion takes its leader's name, so the
// parts end where they part no unit.
void TestCompanions::longListKeepsUnitsWholeInParts()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    NameRequest request;
    auto entry = std::make_unique<IndexEntry>();
    entry->rule = &indexKind;
    request.chain.push_back(std::move(entry));
    for (int row = 0; row < names.size(); ++row) {
        NameRow named;
        named.path = u"/nowhere/"_s + names.at(row);
        named.row = row;
        request.rows.append(named);
    }
    request.options.companions = true;
    request.options.sidecarExtensions = sidecars;
    NameWorker worker;
    QVector<QString> made(names.size());
    QVector<int> seen(names.size());
    // With this object as context the lambda runs in the test's thread, so the vectors need no
    // lock. A part is placed by its first row, whatever order the parts arrive in, and seen
    // catches a row named twice or left out.
    connect(&worker, &NameWorker::rowsNamed, this,
        [&](quint64, int first, const QVector<NamedRow> &named) {
            for (int i = 0; i < named.size(); ++i) {
                made[first + i] = named.at(i).newName;
                ++seen[first + i];
            }
        });
    // The spy is connected before start(), so an early signal is not missed. wait() runs the event
    // loop, which also delivers queued rowsNamed calls.
    QSignalSpy finished(&worker, &NameWorker::finished);
    worker.start(std::move(request));
    QVERIFY(finished.wait(60'000));
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(seen.at(row), 1);
        QCOMPARE(made.at(row), expected.at(row));
    }
}

void TestCompanions::windowRenamesUnitsAndUndoes()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QStringList listed{ u"IMG_0001.CR2"_s, u"IMG_0001.JPG"_s, u"IMG_0002.CR2"_s,
        u"IMG_0002.JPG"_s };
    // The xmp file goes on disk but not into the list, so the plan has to find it by itself.
    for (const QString &name : listed + QStringList{ u"IMG_0001.xmp"_s }) {
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) > 0);
    }
    MainWindow window;
    window.setupWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList paths;
    for (const QString &name : listed)
        paths.append(files.filePath(name));
    window.acquirePaths(paths);
    auto *list = window.findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
    QCOMPARE(list->count(), 4);

    auto *companions = window.findChild<QCheckBox *>(u"checkBoxCompanions"_s);
    QVERIFY(companions);
    QVERIFY(!companions->isChecked());
    companions->click();
    QVERIFY(window.ruleChainOptions().companions);
    auto *chooser = window.findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Enumerate"_s));
    auto *pages = window.findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    // The number's spin box is found by its place in the grid, row 0 and column 1, so a change of
    // the page's layout has to be followed here.
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget())->setValue(1);
    window.findChild<QPushButton *>(u"buttonAddRule"_s)->click();
    window.findChild<QPushButton *>(u"buttonPreview"_s)->click();

    // One number per unit; the JPEG takes its raw file's new base.
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    QCOMPARE(texts,
        (QStringList{
            u"1IMG_0001.CR2"_s, u"1IMG_0001.JPG"_s, u"2IMG_0002.CR2"_s, u"2IMG_0002.JPG"_s }));
    // The leader's tip names the listed JPEG and the unlisted sidecar together, while the summary
    // below counts just the unlisted one.
    QVERIFY2(list->item(0)->toolTip().contains(u"Moves with it: IMG_0001.JPG, IMG_0001.xmp"_s),
        qPrintable(list->item(0)->toolTip()));
    QVERIFY(list->item(1)->toolTip().contains(u"Renamed with IMG_0001.CR2"_s));
    QVERIFY2(window.findChild<QLabel *>(u"labelPlanSummary"_s)
                 ->text()
                 .contains(u"(1 companion file not in the list)"_s),
        qPrintable(window.findChild<QLabel *>(u"labelPlanSummary"_s)->text()));

    {
        // The closer exists before the click because its count is read as soon as click() returns.
        // The block ends it, so the undo below starts a new count.
        ReportCloser closer;
        window.findChild<QPushButton *>(u"buttonRename"_s)->click();
        QCOMPARE(closer.reports, 1);
    }
    const auto onDisk = [&files] { return QDir(files.path()).entryList(QDir::Files, QDir::Name); };
    QCOMPARE(onDisk(),
        (QStringList{ u"1IMG_0001.CR2"_s, u"1IMG_0001.JPG"_s, u"1IMG_0001.xmp"_s,
            u"2IMG_0002.CR2"_s, u"2IMG_0002.JPG"_s }));
    {
        ReportCloser closer;
        window.findChild<QAction *>(u"actionUndoLastRun"_s)->trigger();
        QCOMPARE(closer.reports, 1);
    }
    QCOMPARE(onDisk(),
        (QStringList{ u"IMG_0001.CR2"_s, u"IMG_0001.JPG"_s, u"IMG_0001.xmp"_s, u"IMG_0002.CR2"_s,
            u"IMG_0002.JPG"_s }));
}

QTEST_MAIN(TestCompanions)
#include "tst_companions.moc"
