/*
 * Checks how a list of rename requests becomes a plan, with a status for each row and an ordered
 * list of steps, and how a run carries that plan out on disk. The planning tests mostly describe
 * rows as short strings, which requestsOf() turns into requests while filling a fake folder;
 * RenamePlan::build() then reads both, and statusLetters() and stepText() turn the result back
 * into strings to compare. The run tests use temporary folders and real files instead, start a
 * RenameRun and wait for its finished signal before they look at the outcomes and the disk.
 */
#include "engine/foldercontents.h"
#include "engine/numberpattern.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = RenamePlan::Status;

namespace {

// Folders as the test describes them: every listed file exists unless the row says it is gone.
class FakeContents final : public FolderContents
{
public:
    QSet<QString> entries; // "folder/name"
    // One limit for all folders; a test lowers it to make names too long.
    int limit = 255;

    bool contains(const QString &folder, const QString &name) override
    {
        return entries.contains(folder + u'/' + name);
    }
    int nameLimit(const QString &) override { return limit; }
    // No two names ever count as the same file here, so a name found in entries is a real obstacle
    // unless its row moves away.
    bool isSameEntry(const QString &, const QString &, const QString &) override { return false; }
    Platform::FileIdentity identity(const QString &folder) override
    {
        // The folder called "gone" has an empty identity even though requestsOf() still puts its
        // files into entries. A missing status for such a row therefore comes from the folder, not
        // from the file lookup.
        if (folder == u"gone")
            return {};
        // Hashing the name gives a folder the same identity at each call, so the one stored in a
        // request matches the one the plan asks for later, unless the test alters it.
        return { 1, quint64(qHash(folder)), true };
    }
};

// A row "d/a>b" lists d/a to be renamed b; a leading "!" means the file is gone, a leading "^"
// that its folder was another one when the row was added.
QVector<RenameRequest> requestsOf(const QStringList &rows, FakeContents &contents)
{
    QVector<RenameRequest> requests;
    for (QString row : rows) {
        const bool gone = row.startsWith(u'!');
        const bool moved = row.startsWith(u'^');
        if (gone || moved)
            row.remove(0, 1);
        const qsizetype slash = row.indexOf(u'/');
        const qsizetype arrow = row.indexOf(u'>');
        // For "d/a>b" the slash is at 1 and the arrow at 3, so the folder is "d", the old name is
        // mid(2, 1) = "a" and the new name is "b". Nothing after the arrow, as in "d/b>", gives an
        // empty new name.
        RenameRequest request { row.left(slash), row.mid(slash + 1, arrow - slash - 1),
            row.mid(arrow + 1), contents.identity(row.left(slash)), {} };
        // ">=" names the file by hand; the chain's name is then never read.
        if (request.newName.startsWith(u'='))
            request.handName = std::exchange(request.newName, u"chain"_s).mid(1);
        // One off is enough to differ from what identity() returns for the same folder when the
        // plan is built.
        if (moved)
            request.folderIdentity.inode += 1;
        // A gone file keeps its request but gets no entry, so the fake reports its name as free.
        if (!gone)
            contents.entries.insert(request.folder + u'/' + request.oldName);
        requests.append(request);
    }
    return requests;
}

QString statusLetters(const RenamePlan &plan)
{
    // Indexed by the numeric value of the status, so the letters must stay in the order of the
    // enum: R is Rename, U Unchanged, I InvalidName, D DuplicateName and E TargetExists. M marks a
    // missing file or folder, F a replaced folder.
    static const char letters[] = "RUIDEMF";
    QStringList shown;
    for (const RenamePlan::Item &item : plan.items())
        shown.append(QString(QLatin1Char(letters[int(item.status)])));
    return shown.join(u' ');
}

// "a>b" renames directly, "a>~" parks a file under its temporary name, "~>b" takes it out.
QString stepText(const RenamePlan &plan)
{
    QStringList shown;
    // Steps are shown in the order they are to run and without their folder, so rows from two
    // folders can look alike in the text.
    for (const RenamePlan::Step &step : plan.steps()) {
        const bool from = step.move == RenamePlan::Move::FromTemporary;
        const bool to = step.move == RenamePlan::Move::ToTemporary;
        shown.append((from ? u"~"_s : plan.source(step)) + u'>' + (to ? u"~"_s : plan.target(step)));
    }
    return shown.join(u' ');
}

// Truncates a file that is already there. The content is complete on disk when the function
// returns, because the QFile closes itself on leaving the scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestRenamePlan final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusesAndOrder_data();
    void statusesAndOrder();
    void invalidNames_data();
    void invalidNames();
    void takenNames_data();
    void takenNames();
    void numberedNameThatCannotStand_data();
    void numberedNameThatCannotStand();
    void numberPatterns_data();
    void numberPatterns();
    void notesSayWhatThePlanChose();
    void cycleStepsCannotBeCancelledApart();
    void temporaryNamesAreFree();
    void reasonsNameTheOtherFile();
    void diskContentsListAndLookUp();
    void runCarriesOutSwapRotationAndShift();
    void runFailsRowsOfAReplacedFolder();
    void runRenamesInAListedLinkToAFolder();
    void folderSwappedForALinkIsRefusedNotMoved();
    void runSaysWhereAParkedFileIsLeft();
};

void TestRenamePlan::statusesAndOrder_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("outside"); // files on disk that are not listed
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<QString>("steps");

    QTest::newRow("plain") << QStringList{ u"d/a>b"_s } << QStringList() << u"R"_s << u"a>b"_s;
    // The first row in the list gets the name, and the later one is the duplicate.
    QTest::newRow("two to one") << QStringList{ u"d/a>c"_s, u"d/b>c"_s } << QStringList()
                                << u"R D"_s << u"a>c"_s;
    // Neither name is free at the start. Parking "a" frees it for "b", which in turn frees "b" for
    // the parked file.
    QTest::newRow("swap") << QStringList{ u"d/a>b"_s, u"d/b>a"_s } << QStringList() << u"R R"_s
                          << u"a>~ b>a ~>b"_s;
    // One parked file is enough for a cycle of any length: once "a" is out of the way, each step
    // moves a file into the name the step before it has freed.
    QTest::newRow("rotation") << QStringList{ u"d/a>b"_s, u"d/b>c"_s, u"d/c>a"_s }
                              << QStringList() << u"R R R"_s << u"a>~ c>a b>c ~>b"_s;
    // Only f4 is free at first, so the last file has to move first; starting with f1 would run
    // into f2.
    QTest::newRow("shift from the far end")
        << QStringList{ u"d/f1>f2"_s, u"d/f2>f3"_s, u"d/f3>f4"_s } << QStringList() << u"R R R"_s
        << u"f3>f4 f2>f3 f1>f2"_s;
    // The same steps as for the rows in forward order: they follow from which name is free, not
    // from the order of the list.
    QTest::newRow("shift listed backwards")
        << QStringList{ u"d/f3>f4"_s, u"d/f2>f3"_s, u"d/f1>f2"_s } << QStringList() << u"R R R"_s
        << u"f3>f4 f2>f3 f1>f2"_s;
    // A conflict travels back along the chain: x is taken, so b stays, so the name that a wants is
    // never freed.
    QTest::newRow("chain into an outside file")
        << QStringList{ u"d/a>b"_s, u"d/b>x"_s } << QStringList{ u"d/x"_s } << u"E E"_s << u""_s;
    QTest::newRow("swap beside a conflict with an outside file")
        << QStringList{ u"d/a>b"_s, u"d/b>a"_s, u"d/c>x"_s } << QStringList{ u"d/x"_s }
        << u"R R E"_s << u"a>~ b>a ~>b"_s;
    // The second row asks for an empty name. Its file stays where it is and blocks the first row.
    QTest::newRow("chain whose head is invalid")
        << QStringList{ u"d/a>b"_s, u"d/b>"_s } << QStringList() << u"E I"_s << u""_s;
    // Row x claims "c" first, so b is a duplicate and stays, and a then finds its target still
    // there. Only the blocked row gets E; the row that lost the claim keeps D.
    QTest::newRow("chain whose head is a duplicate")
        << QStringList{ u"d/x>c"_s, u"d/a>b"_s, u"d/b>c"_s } << QStringList() << u"R E D"_s
        << u"x>c"_s;
    QTest::newRow("target held by an unchanged row")
        << QStringList{ u"d/b>a"_s, u"d/a>a"_s } << QStringList() << u"E U"_s << u""_s;
    // The file b is not on disk, so its name is free although a row still lists it.
    QTest::newRow("target held by a missing row is free")
        << QStringList{ u"d/a>b"_s, u"!d/b>c"_s } << QStringList() << u"R M"_s << u"a>b"_s;
    // Being gone outweighs having nothing to do: the row is not reported as unchanged.
    QTest::newRow("unchanged but gone") << QStringList{ u"!d/a>a"_s } << QStringList() << u"M"_s
                                        << u""_s;
    // Names clash only within one folder. In e the file a must leave before b can take its name,
    // while the step in d stands by itself.
    QTest::newRow("two folders with the same names")
        << QStringList{ u"d/a>b"_s, u"e/b>a"_s, u"e/a>c"_s } << QStringList() << u"R R R"_s
        << u"a>b a>c b>a"_s;
    QTest::newRow("folder gone") << QStringList{ u"gone/a>b"_s } << QStringList() << u"M"_s
                                 << u""_s;
    // Only the row whose stored identity differs fails; the same names in another folder go ahead.
    QTest::newRow("folder replaced since listing")
        << QStringList{ u"^d/a>b"_s, u"e/a>b"_s } << QStringList() << u"F R"_s << u"a>b"_s;
    // The third row loses "a" to the second, which asked for it earlier, and the swap is planned
    // as if the third row were not there.
    QTest::newRow("first claim wins across a cycle")
        << QStringList{ u"d/a>b"_s, u"d/b>a"_s, u"d/c>a"_s } << QStringList() << u"R R D"_s
        << u"a>~ b>a ~>b"_s;
}

void TestRenamePlan::statusesAndOrder()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, outside);
    QFETCH(QString, statuses);
    QFETCH(QString, steps);

    FakeContents contents;
    const QVector<RenameRequest> requests = requestsOf(rows, contents);
    // The outside files must be in the fake before the plan is built, since build() learns of them
    // only through contents.
    for (const QString &file : outside)
        contents.entries.insert(file);
    const RenamePlan plan = RenamePlan::build(requests, contents);
    QCOMPARE(statusLetters(plan), statuses);
    QCOMPARE(stepText(plan), steps);
}

void TestRenamePlan::invalidNames_data()
{
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("invalid");

    const int posix = int(FileRenamer::NameRules::Posix);
    const int windows = int(FileRenamer::NameRules::Windows);
    using Invalid = RenamePlan::Invalid;
    QTest::newRow("empty") << u"a"_s << u""_s << posix << int(Invalid::Empty);
    QTest::newRow("dot") << u"a"_s << u"."_s << posix << int(Invalid::Dots);
    QTest::newRow("dot dot") << u"a"_s << u".."_s << posix << int(Invalid::Dots);
    QTest::newRow("slash") << u"a"_s << u"x/y"_s << posix << int(Invalid::Separator);
    // The string literal operator keeps the full length, so the name has three characters with the
    // NUL in the middle. It is refused under the same heading as a slash.
    QTest::newRow("nul") << u"a"_s << u"x\0y"_s << posix << int(Invalid::Separator);
    // Half of a surrogate pair has no UTF-8 form, so no file name can be made from it.
    QTest::newRow("lone surrogate") << u"a"_s << QString(QChar(0xd800)) << posix
                                    << int(Invalid::NotEncodable);
    QTest::newRow("too long") << u"a"_s << QString(256, u'x') << posix << int(Invalid::TooLong);
    // The limit counts bytes here: 128 characters of two UTF-8 bytes each make 256, one more than
    // the 255 allowed.
    QTest::newRow("too long in bytes") << u"a"_s << QString(128, QChar(0xe9)) << posix
                                       << int(Invalid::TooLong);
    // Exactly at the limit is still allowed.
    QTest::newRow("longest") << u"a"_s << QString(255, u'x') << posix << int(Invalid::None);
    QTest::newRow("colon on Windows") << u"a"_s << u"a:b"_s << windows << int(Invalid::Reserved);
    QTest::newRow("colon elsewhere") << u"a"_s << u"a:b"_s << posix << int(Invalid::None);
    // The old name is checked as well: ".." is the parent folder and not a file in this one,
    // however good the new name is.
    QTest::newRow("old name names no file") << u".."_s << u"b"_s << posix << int(Invalid::OldName);
}

void TestRenamePlan::invalidNames()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, rules);
    QFETCH(int, invalid);

    FakeContents contents;
    contents.entries.insert(u"d/"_s + oldName);
    // The request has an empty identity, and the valid names still expect Rename, so a row without
    // an identity does not count as one whose folder was replaced.
    const RenamePlan plan = RenamePlan::build({ { u"d"_s, oldName, newName, {} } }, contents,
        FileRenamer::NameRules(rules));
    const RenamePlan::Item &item = plan.items().at(0);
    QCOMPARE(int(item.invalid), invalid);
    // Relies on Invalid::None being zero: any other value means the row must have the InvalidName
    // status and a reason.
    QCOMPARE(item.status, invalid ? Status::InvalidName : Status::Rename);
    QCOMPARE(plan.reason(0).isEmpty(), !invalid);
}

void TestRenamePlan::takenNames_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("outside");
    QTest::addColumn<int>("whenTaken");
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<QString>("names"); // every item's new name, "|" between them
    QTest::addColumn<QString>("steps");

    // The choices pass through the table as int and are cast back in takenNames().
    const int mark = int(RuleChainOptions::WhenTaken::MarkConflict);
    const int number = int(RuleChainOptions::WhenTaken::AddNumber);
    const int keep = int(RuleChainOptions::WhenTaken::LeaveUnchanged);
    const QStringList twoToOne{ u"d/a.jpg>p.jpg"_s, u"d/b.jpg>p.jpg"_s };
    QTest::newRow("two to one, marked")
        << twoToOne << QStringList() << mark << u"R D"_s << u"p.jpg|p.jpg"_s << u"a.jpg>p.jpg"_s;
    QTest::newRow("two to one, numbered")
        << twoToOne << QStringList() << number << u"R R"_s << u"p.jpg|p (2).jpg"_s
        << u"a.jpg>p.jpg b.jpg>p (2).jpg"_s;
    // The later row falls back to its old name, which is then also the new name shown for it, and
    // it needs no step.
    QTest::newRow("two to one, kept")
        << twoToOne << QStringList() << keep << u"R U"_s << u"p.jpg|b.jpg"_s << u"a.jpg>p.jpg"_s;
    QTest::newRow("outside file, numbered") << QStringList{ u"d/a>x"_s } << QStringList{ u"d/x"_s }
                                            << number << u"R"_s << u"x (2)"_s << u"a>x (2)"_s;
    QTest::newRow("outside file, kept") << QStringList{ u"d/a>x"_s } << QStringList{ u"d/x"_s }
                                        << keep << u"U"_s << u"a"_s << u""_s;
    // Row b tries (2), which row c asks for further down, then (3), which is on disk, and ends at
    // (4). Names that rows ask for outright are thus kept free even when those rows come later.
    QTest::newRow("(2) on disk and asked for by a later row")
        << QStringList{ u"d/a>p.jpg"_s, u"d/b>p.jpg"_s, u"d/c>p (2).jpg"_s }
        << QStringList{ u"d/p (3).jpg"_s } << number << u"R R R"_s << u"p.jpg|p (4).jpg|p (2).jpg"_s
        << u"a>p.jpg b>p (4).jpg c>p (2).jpg"_s;
    // Each folder counts by itself. In d the first row gets p and the next (2); in e the name p is
    // already on disk, so the rows get (2) and (3).
    QTest::newRow("numbers in two folders")
        << QStringList{ u"d/a>p"_s, u"e/b>p"_s, u"d/c>p"_s, u"e/f>p"_s } << QStringList{ u"e/p"_s }
        << number << u"R R R R"_s << u"p|p (2)|p (2)|p (3)"_s << u"a>p b>p (2) c>p (2) f>p (3)"_s;
    // "p (2)" is on disk but its row moves on to q, so the number may be used, provided that the
    // step to q runs first.
    QTest::newRow("numbered into a name another row frees")
        << QStringList{ u"d/a>p"_s, u"d/b>p"_s, u"d/p (2)>q"_s } << QStringList() << number
        << u"R R R"_s << u"p|p (2)|q"_s << u"a>p p (2)>q b>p (2)"_s;
    // The third row is numbered instead of marked, and the swap keeps its parked step.
    QTest::newRow("swap with a third row numbered")
        << QStringList{ u"d/a>b"_s, u"d/b>a"_s, u"d/c>a"_s } << QStringList() << number
        << u"R R R"_s << u"b|a|a (2)"_s << u"a>~ b>a ~>b c>a (2)"_s;
    // The first free number leads back to the name the file already has. That makes the row
    // unchanged, not a rename onto itself.
    QTest::newRow("numbered into its own name")
        << QStringList{ u"d/p (2)>p"_s } << QStringList{ u"d/p"_s } << number << u"U"_s
        << u"p (2)"_s << u""_s;
    // "p (2)" belongs to a row that does not move, so unlike a name that gets freed it has to be
    // skipped.
    QTest::newRow("not numbered past a listed file that stays")
        << QStringList{ u"d/a>p"_s, u"d/p (2)>p (2)"_s } << QStringList{ u"d/p"_s } << number
        << u"R U"_s << u"p (3)|p (2)"_s << u"a>p (3)"_s;
    QTest::newRow("chain into an outside file, marked")
        << QStringList{ u"d/a>b"_s, u"d/b>x"_s } << QStringList{ u"d/x"_s } << mark << u"E E"_s
        << u"b|x"_s << u""_s;
    // Numbering the last link of the chain lets the whole chain go: b leaves for "x (2)" and a can
    // then take its name. Marking the same rows stops both.
    QTest::newRow("chain into an outside file, numbered")
        << QStringList{ u"d/a>b"_s, u"d/b>x"_s } << QStringList{ u"d/x"_s } << number << u"R R"_s
        << u"b|x (2)"_s << u"b>x (2) a>b"_s;
    // Once b keeps its name, that name is taken for a, which therefore keeps its own too.
    QTest::newRow("chain into an outside file, kept")
        << QStringList{ u"d/a>b"_s, u"d/b>x"_s } << QStringList{ u"d/x"_s } << keep << u"U U"_s
        << u"a|b"_s << u""_s;
    // Names set by hand take part in the claims: the first row gets p and the second is numbered.
    QTest::newRow("names by hand are planned like any other")
        << QStringList{ u"d/a>=p"_s, u"d/b>=p"_s } << QStringList() << number << u"R R"_s
        << u"p|p (2)"_s << u"a>p b>p (2)"_s;
}

void TestRenamePlan::takenNames()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, outside);
    QFETCH(int, whenTaken);
    QFETCH(QString, statuses);
    QFETCH(QString, names);
    QFETCH(QString, steps);

    FakeContents contents;
    const QVector<RenameRequest> requests = requestsOf(rows, contents);
    for (const QString &file : outside)
        contents.entries.insert(file);
    RuleChainOptions options;
    options.whenTaken = RuleChainOptions::WhenTaken(whenTaken);
    const RenamePlan plan = RenamePlan::build(requests, contents, options);
    QCOMPARE(statusLetters(plan), statuses);
    QStringList newNames;
    // Read from the plan and not from the requests, because numbering or keeping a name changes
    // what was asked for.
    for (const RenamePlan::Item &item : plan.items())
        newNames.append(item.newName);
    QCOMPARE(newNames.join(u'|'), names);
    QCOMPARE(stepText(plan), steps);
}

void TestRenamePlan::numberedNameThatCannotStand_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("invalid");

    // With the limit of 8 set in the test, "long.jpg" just fits, while "long (2).jpg" has 12
    // characters.
    QTest::newRow("too long") << u" (2)"_s << int(RenamePlan::Invalid::TooLong);
    // "long/2.jpg" has 10 characters and is too long as well, so this row also fixes that the
    // separator is reported before the length.
    QTest::newRow("separator in the pattern") << u"/2"_s << int(RenamePlan::Invalid::Separator);
}

void TestRenamePlan::numberedNameThatCannotStand()
{
    QFETCH(QString, pattern);
    QFETCH(int, invalid);

    FakeContents contents;
    contents.limit = 8;
    RuleChainOptions options;
    options.whenTaken = RuleChainOptions::WhenTaken::AddNumber;
    options.numberPattern = pattern;
    // The file the numbered row would have freed stays, and so its chain fails too.
    const RenamePlan plan = RenamePlan::build(
        requestsOf({ u"d/a>b"_s, u"d/x>long.jpg"_s, u"d/b>long.jpg"_s }, contents), contents,
        options);
    QCOMPARE(statusLetters(plan), u"E R I"_s);
    QCOMPARE(int(plan.items().at(2).invalid), invalid);
    // The item shows the numbered name that failed, not the name the row asked for.
    QCOMPARE(plan.items().at(2).newName, NumberPattern(pattern).apply(u"long.jpg"_s, 2));
    QCOMPARE(stepText(plan), u"x>long.jpg"_s);
}

void TestRenamePlan::numberPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("numbered"); // with the pattern's first number, then with 12

    QTest::newRow("default") << u" (2)"_s << u"photo.jpg"_s << u"photo (2).jpg|photo (12).jpg"_s;
    // The digits set both the first number and the least width: "_02" starts at 2 and pads to two
    // digits, and 12 already fills them.
    QTest::newRow("zero padded") << u"_02"_s << u"photo.jpg"_s << u"photo_02.jpg|photo_12.jpg"_s;
    // Three digits turn 12 into 012. Only the last suffix counts as the extension, so the number
    // goes before ".gz".
    QTest::newRow("wider") << u"-001"_s << u"a.tar.gz"_s << u"a.tar-001.gz|a.tar-012.gz"_s;
    QTest::newRow("no extension") << u" (2)"_s << u"notes"_s << u"notes (2)|notes (12)"_s;
    // A leading dot does not start an extension, so the number goes at the end.
    QTest::newRow("dot file") << u"_2"_s << u".profile"_s << u".profile_2|.profile_12"_s;
    QTest::newRow("starts at one") << u"~1"_s << u"a.b"_s << u"a~1.b|a~12.b"_s;
    // Without a digit there is nothing to count with, so the text of the pattern is dropped
    // altogether.
    QTest::newRow("no digits: the default") << u"x"_s << u"a.b"_s << u"a (2).b|a (12).b"_s;
}

void TestRenamePlan::numberPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(QString, numbered);

    const NumberPattern numbers(pattern);
    QCOMPARE(numbers.apply(name, numbers.first()) + u'|' + numbers.apply(name, 12), numbered);
}

void TestRenamePlan::notesSayWhatThePlanChose()
{
    FakeContents contents;
    contents.entries.insert(u"d/x"_s);
    RuleChainOptions options;
    options.whenTaken = RuleChainOptions::WhenTaken::AddNumber;
    // One row for each kind of note: a name taken on disk, a name set by hand, and a plain rename
    // that has nothing to explain.
    const QVector<RenameRequest> requests
        = requestsOf({ u"d/a>x"_s, u"d/b>=y"_s, u"d/c>z"_s }, contents);
    const RenamePlan numbered = RenamePlan::build(requests, contents, options);
    QCOMPARE(numbered.note(0), u"The name x is taken; numbered"_s);
    QVERIFY(numbered.note(1).contains(u"by hand"_s));
    QVERIFY(numbered.note(2).isEmpty());
    QCOMPARE(numbered.numberedCount(), 1);
    // A numbered row still counts as a rename; numberedCount() tells how many of the renames were
    // numbered.
    QCOMPARE(numbered.count(Status::Rename), 3);

    options.whenTaken = RuleChainOptions::WhenTaken::LeaveUnchanged;
    const RenamePlan kept = RenamePlan::build(requests, contents, options);
    QVERIFY(kept.note(0).contains(u"keeps its name"_s));
    QCOMPARE(kept.count(Status::Unchanged), 1);
    QCOMPARE(kept.numberedCount(), 0);
}

void TestRenamePlan::cycleStepsCannotBeCancelledApart()
{
    FakeContents contents;
    const RenamePlan plan = RenamePlan::build(
        requestsOf({ u"d/x>y"_s, u"d/a>b"_s, u"d/b>c"_s, u"d/c>a"_s }, contents), contents);
    QVector<bool> continues;
    for (const RenamePlan::Step &step : plan.steps())
        continues.append(step.continuesCycle);
    // The steps are x>y, a>~, c>a, b>c and ~>b. The plain rename and the one that opens the cycle
    // may be the point to stop before; the other three continue the cycle, and stopping there
    // would leave a file parked.
    QCOMPARE(continues, (QVector<bool>{ false, false, true, true, true }));
}

void TestRenamePlan::temporaryNamesAreFree()
{
    FakeContents contents;
    const RenamePlan plan
        = RenamePlan::build(requestsOf({ u"d/a>b"_s, u"d/b>a"_s }, contents), contents);
    // One parked file opens the swap, so only the first row has a temporary name.
    const QString parked = plan.items().at(0).temporaryName;
    QVERIFY(parked.startsWith(u".parlevo-"_s));
    QVERIFY(!contents.contains(u"d"_s, parked));
    QVERIFY(plan.items().at(1).temporaryName.isEmpty());
}

void TestRenamePlan::reasonsNameTheOtherFile()
{
    FakeContents contents;
    contents.entries.insert(u"d/x"_s);
    // Rows b and e lose to a listed row and to an outside file. Row f loses to g, which is listed
    // but unchanged, so its reason has to name g.
    const RenamePlan plan = RenamePlan::build(
        requestsOf({ u"d/a>c"_s, u"d/b>c"_s, u"d/e>x"_s, u"d/f>g"_s, u"d/g>g"_s }, contents),
        contents);
    QVERIFY(plan.reason(0).isEmpty());
    QVERIFY(plan.reason(1).contains(u"a"_s));
    QVERIFY(!plan.reason(2).isEmpty());
    QVERIFY(plan.reason(3).contains(u": g"_s));
    QVERIFY(plan.reason(4).isEmpty());
    QCOMPARE(plan.count(Status::Rename), 1);
    QCOMPARE(plan.count(Status::DuplicateName), 1);
    QCOMPARE(plan.count(Status::TargetExists), 2);
    QCOMPARE(plan.count(Status::Unchanged), 1);
}

void TestRenamePlan::diskContentsListAndLookUp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i < 40; ++i)
        writeFile(dir.filePath(u"f%1"_s.arg(i)), "x");
    // A dangling link still takes its name.
    QFile::link(dir.filePath(u"nowhere"_s), dir.filePath(u"link"_s));

    DiskFolderContents few;
    QVERIFY(few.contains(dir.path(), u"f3"_s));
    QVERIFY(few.contains(dir.path(), u"link"_s));
    QVERIFY(!few.contains(dir.path(), u"f40"_s));
    DiskFolderContents many;
    // Announces 100 lookups in this folder, while the object above was told nothing. The answers
    // must be the same either way, for the last file as well as for the first name that does not
    // exist.
    many.expect(dir.path(), 100);
    QVERIFY(many.contains(dir.path(), u"f39"_s));
    QVERIFY(many.contains(dir.path(), u"link"_s));
    QVERIFY(!many.contains(dir.path(), u"f40"_s));
    // The folder's own "." must not pass for a file in it.
    QVERIFY(!many.contains(dir.path(), u"."_s));
    QVERIFY(many.nameLimit(dir.path()) > 0);
    QVERIFY(many.identity(dir.path()).valid);
}

void TestRenamePlan::runCarriesOutSwapRotationAndShift()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList names
        = { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"p1"_s, u"p2"_s, u"p3"_s, u"p4"_s };
    // Each file holds its original name, so its content later tells where it came from.
    for (const QString &name : names)
        writeFile(dir.filePath(name), name.toUtf8());
    QVector<RenameRequest> requests;
    const auto add = [&](const QString &from, const QString &to) {
        // The identity is taken while the rows are made, as for a listing, so the run can compare
        // the folder with it.
        requests.append({ dir.path(), from, to, Platform::fileIdentity(dir.path()) });
    };
    add(u"a"_s, u"b"_s); // swap
    add(u"b"_s, u"a"_s);
    add(u"c"_s, u"d"_s); // rotation
    add(u"d"_s, u"e"_s);
    add(u"e"_s, u"c"_s);
    // p1 to p4 each move up by one; only p5 is free, so p4 has to go first.
    for (int i = 1; i <= 4; ++i) // shift
        add(u"p%1"_s.arg(i), u"p%1"_s.arg(i + 1));
    DiskFolderContents contents;
    RenameRun run(RenamePlan::build(requests, contents));
    // Both spies are attached before start(), so no signal can be missed.
    QSignalSpy finished(&run, &RenameRun::finished);
    QSignalSpy outcomes(&run, &RenameRun::outcomesReady);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);

    int renamed = 0;
    // Outcomes may arrive in several signals, each with a vector as its first argument, so they
    // are added up over all of them.
    for (const QList<QVariant> &batch : std::as_const(outcomes)) {
        for (const RenameRun::Outcome &outcome : batch.at(0).value<QVector<RenameRun::Outcome>>())
            renamed += outcome.renamed;
    }
    QCOMPARE(renamed, int(requests.size()));
    // Each file under its new name with its own content, no temporary left.
    for (const RenameRequest &request : std::as_const(requests)) {
        QFile file(dir.filePath(request.newName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), request.oldName.toUtf8());
    }
    // Hidden files are counted too, because temporary names begin with a dot and a leftover would
    // otherwise go unseen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), names.size());
}

void TestRenamePlan::runFailsRowsOfAReplacedFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString listed = dir.filePath(u"listed"_s);
    const QString other = dir.filePath(u"other"_s);
    QVERIFY(QDir().mkpath(listed) && QDir().mkpath(other));
    writeFile(listed + u"/a"_s, "listed");
    writeFile(other + u"/a"_s, "other");
    // Taken while the path still leads to the real folder; this is what the run has to hold
    // against the link put there below.
    const QVector<RenameRequest> requests
        = { { listed, u"a"_s, u"b"_s, Platform::fileIdentity(listed) } };
    DiskFolderContents contents;
    RenameRun run(RenamePlan::build(requests, contents));
    // Between the plan and the run the folder becomes a link to another one.
    QVERIFY(QDir(listed).removeRecursively());
    // The other folder has an "a" of its own, so a run that went by the path alone would succeed
    // and rename the wrong file.
    QVERIFY(QFile::link(other, listed));
    QSignalSpy finished(&run, &RenameRun::finished);
    QSignalSpy outcomes(&run, &RenameRun::outcomesReady);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(outcomes.size(), 1);
    const auto batch = outcomes.at(0).at(0).value<QVector<RenameRun::Outcome>>();
    QCOMPARE(batch.size(), 1);
    QVERIFY(!batch.at(0).renamed);
    QVERIFY(QFile::exists(other + u"/a"_s));
    QVERIFY(!QFile::exists(other + u"/b"_s));
}

void TestRenamePlan::runRenamesInAListedLinkToAFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(u"real"_s);
    const QString link = dir.filePath(u"link"_s);
    QVERIFY(QDir().mkpath(real));
    QVERIFY(QFile::link(real, link));
    writeFile(real + u"/a"_s, "a");
    DiskFolderContents contents;
    // Here the link was already there when the identity was taken, and it still leads to the same
    // folder at the run. Being a link is therefore no reason to refuse a row; only a change is.
    RenameRun run(RenamePlan::build(
        { { link, u"a"_s, u"b"_s, Platform::fileIdentity(link) } }, contents));
    QSignalSpy finished(&run, &RenameRun::finished);
    QSignalSpy outcomes(&run, &RenameRun::outcomesReady);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(outcomes.size(), 1);
    QVERIFY(outcomes.at(0).at(0).value<QVector<RenameRun::Outcome>>().at(0).renamed);
    QVERIFY(QFile::exists(real + u"/b"_s));
}

// Between the listing and the run another program puts a link to elsewhere in the folder's place:
// its rows fail, and nothing says the folder moved to the link's target.
void TestRenamePlan::folderSwappedForALinkIsRefusedNotMoved()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"listed"_s);
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    writeFile(folder + u"/a"_s, "a");
    writeFile(elsewhere + u"/a"_s, "other");
    DiskFolderContents contents;
    RenameRun run(RenamePlan::build(
        { { folder, u"a"_s, u"b"_s, Platform::fileIdentity(folder) } }, contents));
    // The folder is moved aside and not deleted, so it still exists with its file under another
    // name, and the test can check that this file was left alone too.
    QVERIFY(QDir().rename(folder, dir.filePath(u"away"_s)));
    QVERIFY(QFile::link(elsewhere, folder));
    QSignalSpy finished(&run, &RenameRun::finished);
    QSignalSpy outcomes(&run, &RenameRun::outcomesReady);
    QSignalSpy moved(&run, &RenameRun::folderMoved);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(outcomes.size(), 1);
    const RenameRun::Outcome outcome
        = outcomes.at(0).at(0).value<QVector<RenameRun::Outcome>>().at(0);
    QVERIFY(!outcome.renamed);
    // The row must give the replaced folder as its reason, not just any failure.
    QVERIFY2(outcome.reason.contains(u"replaced"_s), qPrintable(outcome.reason));
    QCOMPARE(moved.size(), 0);
    QVERIFY(QFile::exists(elsewhere + u"/a"_s));
    QVERIFY(QFile::exists(dir.filePath(u"away/a"_s)));
}

void TestRenamePlan::runSaysWhereAParkedFileIsLeft()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(u"a"_s), "a");
    writeFile(dir.filePath(u"b"_s), "b");
    DiskFolderContents contents;
    RenameRun run(RenamePlan::build({ { dir.path(), u"a"_s, u"b"_s, {} },
                                        { dir.path(), u"b"_s, u"a"_s, {} } },
        contents));
    // Read from the plan before the start, to know which name the file must be found under at the
    // end.
    const QString parked = run.plan().items().at(0).temporaryName;
    // Before the swap closes, another program takes "b"; "a" is held by the other file by then.
    RenameRun::setBeforeStepHook([&](int step) {
        if (step == 2)
            writeFile(dir.filePath(u"b"_s), "outside");
    });
    QSignalSpy finished(&run, &RenameRun::finished);
    QSignalSpy outcomes(&run, &RenameRun::outcomesReady);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // The hook is set on the class and not on this run, and it holds references to locals of this
    // test, so it must be gone before the test returns.
    RenameRun::setBeforeStepHook({});
    QVector<RenameRun::Outcome> all;
    for (const QList<QVariant> &batch : std::as_const(outcomes))
        all += batch.at(0).value<QVector<RenameRun::Outcome>>();
    QCOMPARE(all.size(), 2);
    // Found by its item index, because the order of the outcomes need not be that of the rows.
    const auto first = std::find_if(all.begin(), all.end(), [](const auto &o) { return o.item == 0; });
    QVERIFY(first != all.end() && !first->renamed);
    QCOMPARE(first->leftAt, parked);
    QVERIFY(first->reason.contains(parked));
    QFile left(dir.filePath(parked));
    QVERIFY(left.open(QIODevice::ReadOnly));
    // The content shows that the file left under the temporary name is the original "a", neither
    // lost nor overwritten.
    QCOMPARE(left.readAll(), QByteArray("a"));
}

QTEST_GUILESS_MAIN(TestRenamePlan)
#include "tst_renameplan.moc"
