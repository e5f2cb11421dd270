// The Format rule without a window: templates and what they make of names, the date fields'
// options, parse errors, the Match expression's bound, content hashes and the stored form.
#include "metadata/contenthashes.h"
#include "metadata/filemetadata.h"
#include "metadata/metadatacache.h"
#include "metadata/metadatasource.h"
#include "rules/formatentry.h"
#include "rules/rulechainxml.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Fields handed out as given; a path without fields is still being read.
class FixedSource final : public MetadataSource
{
public:
    // A null result means "not known yet" to the rule, which is different from fields that are
    // present but unset.
    const FileMetadata *fields(const QString &path) override
    {
        const auto found = files.constFind(path);
        // The pointer leads into the hash itself, so it holds only until files is next changed.
        // Looking up with constFind() adds no empty entry for an unknown path.
        return found == files.cend() ? nullptr : &*found;
    }

    // Filled by each test before the rule is applied.
    QHash<QString, FileMetadata> files;
};

// Serves as a lookup key and as the source of the folder fields; no such file has to exist. Its
// four folders set the limit for {folder:N}.
const QString photoPath = u"/home/ann/Holiday 2023/Day 1/IMG_4711.JPG"_s;

// Album and year are left unset on purpose: the tests for fallbacks and missing fields rely on
// that.
FileMetadata photoFields()
{
    FileMetadata fields;
    // Kept as UTC so that the local time zone of the machine cannot shift the expected hours.
    fields.taken = QDateTime(QDate(2023, 7, 15), QTime(9, 41, 5), Qt::UTC);
    fields.cameraMaker = u"Canon"_s;
    fields.cameraModel = u"EOS R6"_s;
    fields.width = 6000;
    fields.height = 4000;
    // A slash would split a file name in two, so this value shows what a field does with one.
    fields.artist = u"AC/DC"_s;
    fields.title = u"  the dark SIDE  "_s;
    fields.track = 7;
    fields.size = 1234;
    return fields;
}

// Opening for writing empties an existing file, so a second call replaces the content. The file is
// closed when the function returns, before the caller reads it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests build their own entries and notes, so none depends on what an earlier one left behind.
class TestFormat final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templates_data();
    void templates();
    void missingAndPendingFields();
    void dateOptions_data();
    void dateOptions();
    void parseErrors_data();
    void parseErrors();
    void nameThatDoesNotMatchStays();
    void runawayExpressionGivesUp();
    void hashesMatchTheTools_data();
    void hashesMatchTheTools();
    void hashFieldFillsInFromTheCache();
    void storedWithTheChain();
    void brokenStoredTemplateIsRefused();
};

// Rows count from 0. A folderRow of -1 means that no place within the folder is known, and an
// empty match means that there is no expression.
void TestFormat::templates_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("folderRow");
    QTest::addColumn<QString>("expected");

    const QString photo = u"IMG_4711.JPG"_s;
    QTest::newRow("name and extension")
        << u"{name}{ext}"_s << QString() << photo << 0 << -1 << photo;
    // Row 4 counts from the default start of 1, giving 5, padded to three digits.
    QTest::newRow("counter with width")
        << u"{name} {n:3}{ext}"_s << QString() << photo << 4 << -1 << u"IMG_4711 005.JPG"_s;
    // 10 + 2 × -3 = 4, padded to two digits.
    QTest::newRow("counter start and step")
        << u"{n:2,start=10,step=-3}"_s << QString() << photo << 2 << -1 << u"04"_s;
    // 0 + 5 × -1 = -5. The sign takes one of the three places, so one zero is added and not two.
    QTest::newRow("counter below zero keeps its sign")
        << u"{n:3,start=0,step=-1}"_s << QString() << photo << 5 << -1 << u"-05"_s;
    // The place in the folder, 2, is used instead of row 7: 1 + 2 = 3.
    QTest::newRow("counter restarts per folder")
        << u"{n:2,folder}"_s << QString() << photo << 7 << 2 << u"03"_s;
    // With no place in the folder the counter falls back to row 7, giving 8.
    QTest::newRow("per folder without a place counts rows")
        << u"{n:2,folder}"_s << QString() << photo << 7 << -1 << u"08"_s;
    // Each counter keeps its own settings: the first turns row 3 into 4, the second starts at 0
    // and takes folder place 1.
    QTest::newRow("two counters") << u"{n}-{n:2,start=0,folder}"_s << QString() << photo << 3 << 1
                                  << u"4-01"_s;
    QTest::newRow("the issue's photo")
        << u"{taken:yyyy-MM-dd} {maker} {n:3}{ext|lower}"_s << QString() << photo << 0 << -1
        << u"2023-07-15 Canon 001.jpg"_s;
    QTest::newRow("date taken, default format")
        << u"{taken}"_s << QString() << photo << 0 << -1 << u"2023-07-15"_s;
    // Only the first colon separates the field from its format; later ones belong to the format,
    // and quoted text is copied as it stands.
    QTest::newRow("date format with colons and text")
        << u"{taken:HH:mm 'h'}"_s << QString() << photo << 0 << -1 << u"09:41 h"_s;
    // The track number is padded to two digits, while sizes are written as they are.
    QTest::newRow("numbers") << u"{width}x{height} {size} {track}"_s << QString() << photo << 0
                             << -1 << u"6000x4000 1234 07"_s;
    // The text after the question mark stands in because the album is unset.
    QTest::newRow("fallback") << u"{album?No Album} - {model}"_s << QString() << photo << 0 << -1
                              << u"No Album - EOS R6"_s;
    QTest::newRow("fallback unused")
        << u"{maker?x}"_s << QString() << photo << 0 << -1 << u"Canon"_s;
    QTest::newRow("a field's slash")
        << u"{artist}"_s << QString() << photo << 0 << -1 << u"AC_DC"_s;
    // {original} comes from the context and keeps its extension; {name} comes from the name handed
    // in, which an earlier rule may already have changed.
    QTest::newRow("original name") << u"{original} ({name})"_s << QString() << u"new.txt"_s << 0
                                   << -1 << u"IMG_4711.JPG (new)"_s;
    QTest::newRow("folder") << u"{folder}"_s << QString() << photo << 0 << -1 << u"Day 1"_s;
    // Folders are counted from the file upwards, with 1 for the one that holds it.
    QTest::newRow("folder above") << u"{folder:2}"_s << QString() << photo << 0 << -1
                                  << u"Holiday 2023"_s;
    // The path has only four folders, so the ninth is missing and the fallback is used.
    QTest::newRow("folder beyond the root")
        << u"{folder:9?none}"_s << QString() << photo << 0 << -1 << u"none"_s;
    // A doubled brace stands for one literal brace, so the outer pairs are text around an ordinary
    // field.
    QTest::newRow("braces") << u"{{{name}}}"_s << QString() << photo << 0 << -1 << u"{IMG_4711}"_s;
    // In the template each of these is a single backslash. It keeps the brace, the bar and the
    // question mark from ending or splitting the fallback.
    QTest::newRow("escapes in a field")
        << u"{album?a\\}b\\|c\\?}"_s << QString() << photo << 0 << -1 << u"a}b|c?"_s;
    // A leading dot does not start an extension, so the whole name is the base.
    QTest::newRow("hidden file has no extension")
        << u"{name}[{ext}]"_s << QString() << u".bashrc"_s << 0 << -1 << u".bashrc[]"_s;
    QTest::newRow("no extension") << u"{name}[{ext}]"_s << QString() << u"README"_s << 0 << -1
                                  << u"README[]"_s;
    // The groups capture 47 and 11, and the template swaps them.
    QTest::newRow("groups") << u"{2}-{1}{ext}"_s << u"^IMG_(\\d\\d)(\\d\\d)"_s << photo << 0 << -1
                            << u"11-47.JPG"_s;
    QTest::newRow("whole match") << u"[{0}]"_s << u"\\d+"_s << photo << 0 << -1 << u"[4711]"_s;
    QTest::newRow("named group") << u"{<num>|first:2}"_s << u"(?<num>\\d+)"_s << photo << 0 << -1
                                 << u"47"_s;
    // The x is optional and absent, so group 1 exists in the expression but holds nothing. That
    // counts as missing and is no error.
    QTest::newRow("group that took no part")
        << u"{1?none}{2}"_s << u"(x)?(\\d+)"_s << photo << 0 << -1 << u"none4711"_s;
    QTest::newRow("upper") << u"{name|upper}"_s << QString() << u"mixed Case.txt"_s << 0 << -1
                           << u"MIXED CASE"_s;
    QTest::newRow("lower") << u"{name|lower}"_s << QString() << u"Mixed Case.txt"_s << 0 << -1
                           << u"mixed case"_s;
    // Transforms run from left to right. Title case also lowers the rest of each word, so SIDE
    // becomes Side.
    QTest::newRow("title") << u"{title|trim|title}"_s << QString() << photo << 0 << -1
                           << u"The Dark Side"_s;
    QTest::newRow("trim") << u"[{title|trim}]"_s << QString() << photo << 0 << -1
                          << u"[the dark SIDE]"_s;
    QTest::newRow("first and last")
        << u"{name|first:3}-{name|last:2}"_s << QString() << photo << 0 << -1 << u"IMG-11"_s;
    // Each emoji takes two UTF-16 units. Counting units would return just the first one; counting
    // characters returns both.
    QTest::newRow("first keeps a surrogate pair whole")
        << u"{name|first:2}"_s << QString() << u"\U0001F600\U0001F601x.txt"_s << 0 << -1
        << u"\U0001F600\U0001F601"_s;
    QTest::newRow("chained") << u"{name|first:4|lower|upper}"_s << QString() << u"img_4711.jpg"_s
                             << 0 << -1 << u"IMG_"_s;
    // Accents are dropped, and Æ, which has no base letter to fall back on, becomes two letters.
    QTest::newRow("ascii, accented Latin")
        << u"{name|ascii}"_s << QString() << u"Crème Brûlée Ærø.txt"_s << 0 << -1
        << u"Creme Brulee AEro"_s;
    // One Greek letter may also turn into two: theta becomes th.
    QTest::newRow("ascii, Greek") << u"{name|ascii}"_s << QString() << u"Αθήνα.txt"_s << 0 << -1
                                  << u"Athena"_s;
    QTest::newRow("ascii, Cyrillic")
        << u"{name|ascii}"_s << QString() << u"Москва.txt"_s << 0 << -1 << u"Moskva"_s;
    // The symbol is one character but two UTF-16 units, and two underscores come out.
    QTest::newRow("ascii, no letters for it")
        << u"{name|ascii}"_s << QString() << u"a\U0001F3B5.txt"_s << 0 << -1 << u"a__"_s;
}

// Runs one row against the same photo fields; only the name, the rows and the template change.
void TestFormat::templates()
{
    QFETCH(QString, format);
    QFETCH(QString, match);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, folderRow);
    QFETCH(QString, expected);
    FixedSource source;
    // Must be the path given in the context below. Under another one the fields would count as
    // still being read.
    source.files.insert(photoPath, photoFields());
    FormatEntry entry;
    entry.setTemplate(format, match);
    // An entry that fails to parse returns names unchanged, so the parse problem is reported here
    // before it shows up as a puzzling wrong name.
    QVERIFY2(entry.problem().isEmpty(), qPrintable(entry.problem()));
    ChainNotes notes;
    // The original name stays fixed while the name handed in varies, which is what tells
    // {original} and {name} apart.
    const RuleContext context{ photoPath, &source, u"IMG_4711.JPG"_s, folderRow };
    QCOMPARE(entry.applyTo(name, row, context, notes), expected);
    QVERIFY(!notes.pending);
    // Missing fields are not checked here, because the rows that use a fallback do have them.
    QVERIFY(notes.problems.isEmpty());
}

// Covers three states of a field: read but unset, not read yet, and no source to ask.
void TestFormat::missingAndPendingFields()
{
    FixedSource source;
    source.files.insert(photoPath, photoFields());
    FormatEntry entry;
    // The year has no fallback and becomes empty text, which leaves the two spaces in a row in the
    // result.
    entry.setTemplate(u"{album?none} {year} {maker}"_s);
    ChainNotes notes;
    QCOMPARE(
        entry.applyTo(u"a.jpg"_s, 0, RuleContext{ photoPath, &source }, notes), u"none  Canon"_s);
    // A field is noted as missing even when its fallback was used. The notes hold readable labels
    // in template order.
    QCOMPARE(notes.missing, QStringList({ u"Album"_s, u"Year"_s }));
    QVERIFY(!notes.pending);

    // Still being read: the placeholder, no fallback, and the name is not final.
    ChainNotes waiting;
    // The source does not know this path and returns null, so even the maker shows the
    // placeholder.
    QCOMPARE(entry.applyTo(u"a.jpg"_s, 0, RuleContext{ u"/elsewhere/a.jpg"_s, &source }, waiting),
        u"\u2026 \u2026 \u2026"_s);
    QVERIFY(waiting.pending);
    // Nothing may be called missing before the file has been read.
    QVERIFY(waiting.missing.isEmpty());

    // Without a source (a rule applied without the file): missing, with the fallback.
    ChainNotes without;
    // The maker is now empty too, so all three fields are noted, and two spaces follow the
    // fallback.
    QCOMPARE(entry.applyTo(u"a.jpg"_s, 0, RuleContext(), without), u"none  "_s);
    QCOMPARE(without.missing.size(), 3);
}

// An invalid QDateTime stands for a date the file does not have, and -1 for sub-seconds that were
// not recorded.
void TestFormat::dateOptions_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("taken");
    QTest::addColumn<int>("subSecondMs");
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("missing");

    // Wall-clock dates are kept as UTC; the date modified is a moment, written in local time.
    const QDateTime taken(QDate(2023, 7, 15), QTime(9, 41, 5), Qt::UTC);
    // No time zone is given, so this is local time and prints the same wall clock on every
    // machine.
    const QDateTime modified(QDate(2024, 2, 29), QTime(23, 59, 30));
    const QStringList none;
    QTest::newRow("taken, else modified: taken there")
        << u"{taken:yyyyMMdd-HHmmss,else=modified}"_s << taken << -1 << modified
        << u"20230715-094105"_s << none;
    // A date found through else counts as found, so nothing is noted as missing.
    QTest::newRow("taken, else modified: taken missing")
        << u"{taken:yyyyMMdd-HHmmss,else=modified}"_s << QDateTime() << -1 << modified
        << u"20240229-235930"_s << none;
    QTest::newRow("modified, else taken")
        << u"{modified:yyyy-MM-dd,else=taken}"_s << taken << -1 << QDateTime() << u"2023-07-15"_s
        << none;
    // Text after the question mark is used only when both dates are absent. The note names just
    // the date asked for first.
    QTest::newRow("neither date: the text fallback")
        << u"{taken:yyyy,else=modified?undated}"_s << QDateTime() << -1 << QDateTime()
        << u"undated"_s << QStringList{ u"Date taken"_s };
    // 09:41 less ten hours is 23:41 on the day before, so the date has to move with the time.
    QTest::newRow("shift back across midnight")
        << u"{taken:yyyy-MM-dd HH.mm,shift=-10:00}"_s << taken << -1 << modified
        << u"2023-07-14 23.41"_s << none;
    QTest::newRow("shift forward into the next year")
        << u"{taken:yyyy-MM-dd HH.mm,shift=+0:20}"_s
        << QDateTime(QDate(2023, 12, 31), QTime(23, 50), Qt::UTC) << -1 << modified
        << u"2024-01-01 00.10"_s << none;
    // A shift without a colon is in whole hours: 12 + 15 = 27, which is 03 on the first of May.
    QTest::newRow("shift of whole hours past a month's end")
        << u"{taken:MM-dd HH,shift=15}"_s << QDateTime(QDate(2023, 4, 30), QTime(12, 0), Qt::UTC)
        << -1 << modified << u"05-01 03"_s << none;
    // The minus must apply to the minutes although the hours are zero; reading "-0" as a plain
    // number would lose it. 09:41 less 45 minutes is 08:56.
    QTest::newRow("shift of minutes only, negative")
        << u"{taken:HHmm,shift=-0:45}"_s << taken << -1 << modified << u"0856"_s << none;
    // 23:59:30 plus 31 minutes is 00:30:30. The next day is the first of March, since the 29th was
    // the last day of February 2024.
    QTest::newRow("shift moves the fallback date too")
        << u"{taken:yyyy-MM-dd HH.mm,else=modified,shift=+0:31}"_s << QDateTime() << -1
        << modified << u"2024-03-01 00.30"_s << none;
    QTest::newRow("sub-seconds") << u"{taken:HHmmss.zzz,subsec}"_s << taken << 250 << modified
                                 << u"094105.250"_s << none;
    QTest::newRow("without the option, no sub-seconds")
        << u"{taken:HHmmss.zzz}"_s << taken << 250 << modified << u"094105.000"_s << none;
    // An unrecorded value prints as zeros and must not let the -1 reach the time.
    QTest::newRow("sub-seconds the camera did not write")
        << u"{taken:HHmmss.zzz,subsec}"_s << taken << -1 << modified << u"094105.000"_s << none;
    // Spaces around an option are ignored, 7 milliseconds print as 007, and the shift turns hour
    // 09 into 10.
    QTest::newRow("options in any order, with spaces")
        << u"{taken:HHmmss.zzz, subsec ,shift=+1:00,else=modified}"_s << taken << 7 << modified
        << u"104105.007"_s << none;
    // With no format before the options the default one applies; 24 hours back is the previous
    // day.
    QTest::newRow("options alone: the default format")
        << u"{taken:shift=-24}"_s << taken << -1 << modified << u"2023-07-14"_s << none;
    // What follows the comma is no known option, so it is taken as part of the date format.
    QTest::newRow("a comma of the format stays in it")
        << u"{taken:d MMM, yyyy}"_s << taken << -1 << modified << u"15 Jul, 2023"_s << none;
    // The duration is 83,600 ms, which is rounded up to 84 and not cut to 83.
    QTest::newRow("duration in whole seconds")
        << u"{duration}s"_s << taken << -1 << modified << u"84s"_s << none;
}

// Builds the fields from the row, so each one controls exactly which dates exist.
void TestFormat::dateOptions()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, taken);
    QFETCH(int, subSecondMs);
    QFETCH(QDateTime, modified);
    FixedSource source;
    FileMetadata fields;
    fields.taken = taken;
    fields.takenSubSecondMs = subSecondMs;
    fields.modified = modified;
    fields.durationMs = 83'600;
    source.files.insert(photoPath, fields);
    FormatEntry entry;
    entry.setTemplate(format);
    QVERIFY2(entry.problem().isEmpty(), qPrintable(entry.problem()));
    ChainNotes notes;
    // QTEST compares with the named column of the current row, so that column needs no fetch of
    // its own.
    QTEST(entry.applyTo(u"IMG_4711.JPG"_s, 0, RuleContext{ photoPath, &source }, notes),
        "expected");
    QTEST(notes.missing, "missing");
}

// Positions count from 0 in the template, or in the expression when inMatch is set. Most point at
// the opening brace of the field at fault.
void TestFormat::parseErrors_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("match");
    QTest::addColumn<bool>("inMatch");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("reason");

    QTest::newRow("field not closed") << u"ab{name"_s << QString() << false << 2 << u"not closed"_s;
    QTest::newRow("lone closing brace")
        << u"ab}"_s << QString() << false << 2 << u"closes no field"_s;
    QTest::newRow("empty field") << u"x{}"_s << QString() << false << 1 << u"no name"_s;
    // {name} fills positions 0 to 5, so the unknown field opens at 6.
    QTest::newRow("unknown field")
        << u"{name}{bogus}"_s << QString() << false << 6 << u"\"bogus\" is unknown"_s;
    QTest::newRow("value on a plain field")
        << u"{name:3}"_s << QString() << false << 0 << u"takes no value"_s;
    QTest::newRow("counter width not a number")
        << u"{n:abc}"_s << QString() << false << 0 << u"\"abc\" is unknown"_s;
    // Zero is a number but no usable width, so it is refused like the one that is too large.
    QTest::newRow("counter width zero") << u"{n:0}"_s << QString() << false << 0 << u"\"0\""_s;
    QTest::newRow("counter width too large")
        << u"{n:100000}"_s << QString() << false << 0 << u"\"100000\""_s;
    QTest::newRow("counter start") << u"{n:start=x}"_s << QString() << false << 0 << u"start"_s;
    QTest::newRow("counter step too large")
        << u"{n:step=99999999}"_s << QString() << false << 0 << u"step"_s;
    QTest::newRow("unknown transform")
        << u"{name|shout}"_s << QString() << false << 0 << u"\"shout\" is unknown"_s;
    QTest::newRow("transform without its count")
        << u"{name|first}"_s << QString() << false << 0 << u"number of characters"_s;
    // The error points at the inner brace, at position 7, and not at the field that opened at 2.
    QTest::newRow("brace inside a field")
        << u"ab{name{x}}"_s << QString() << false << 7 << u"cannot hold"_s;
    // 64 is the length of a SHA-256 in hex digits, the longest of the hashes.
    QTest::newRow("hash cut") << u"{md5:0}"_s << QString() << false << 0 << u"1 to 64"_s;
    QTest::newRow("group without an expression")
        << u"{1}"_s << QString() << false << 0 << u"need a Match expression"_s;
    // The expression has one group, so {1} passes and the error lands on {2} at position 3.
    QTest::newRow("group the expression lacks")
        << u"{1}{2}"_s << u"(a)"_s << false << 3 << u"no group 2"_s;
    QTest::newRow("named group the expression lacks")
        << u"{<x>}"_s << u"(?<y>a)"_s << false << 0 << u"no group named \"x\""_s;
    // Only another date can stand in for a date, although artist is a known field elsewhere.
    QTest::newRow("date falling back to no date")
        << u"{name}{taken:yyyy,else=artist}"_s << QString() << false << 6
        << u"only to \"taken\" or \"modified\""_s;
    QTest::newRow("clock shift not in hours and minutes")
        << u"{taken:yyyy,shift=1h}"_s << QString() << false << 0 << u"clock shift \"1h\""_s;
    // Minutes run to 59; 1:75 is refused and not carried over into 2:15.
    QTest::newRow("clock shift of 75 minutes past the hour")
        << u"{taken:shift=1:75}"_s << QString() << false << 0 << u"clock shift"_s;
    QTest::newRow("clock shift beyond 9999 hours")
        << u"{taken:shift=-10000}"_s << QString() << false << 0 << u"clock shift"_s;
    QTest::newRow("date option on a number")
        << u"{width:subsec}"_s << QString() << false << 0 << u"takes no value"_s;
    // The missing bracket is noticed only at the end of the expression, so the position equals its
    // length, 4.
    QTest::newRow("expression that does not compile")
        << u"{name}"_s << u"ab(c"_s << true << 4 << u"Match expression is not valid"_s;
}

// Reasons are matched as parts of the message, which leaves its other wording free to change.
void TestFormat::parseErrors()
{
    QFETCH(QString, format);
    QFETCH(QString, match);
    QFETCH(bool, inMatch);
    QFETCH(int, position);
    QFETCH(QString, reason);
    FormatEntry entry;
    entry.setTemplate(format, match);
    QVERIFY2(entry.problem().contains(reason), qPrintable(entry.problem()));
    // The message counts characters from 1 for the reader, while problemPosition() counts from 0.
    QVERIFY2(
        entry.problem().contains(u"character %1"_s.arg(position + 1)), qPrintable(entry.problem()));
    QCOMPARE(entry.problemInMatch(), inMatch);
    QCOMPARE(entry.problemPosition(), position);
    // An entry that does not parse leaves names alone.
    ChainNotes notes;
    QCOMPARE(entry.applyTo(u"keep.txt"_s, 0, RuleContext(), notes), u"keep.txt"_s);
}

// The template is valid here and the name is what fails, so the problem goes into the notes and
// not into the entry. The name keeps its extension too.
void TestFormat::nameThatDoesNotMatchStays()
{
    FormatEntry entry;
    entry.setTemplate(u"{1}{ext}"_s, u"^IMG_(\\d+)"_s);
    ChainNotes notes;
    QCOMPARE(entry.applyTo(u"DSC_1.jpg"_s, 0, RuleContext(), notes), u"DSC_1.jpg"_s);
    QCOMPARE(notes.problems.size(), 1);
    QVERIFY(notes.problems.first().contains(u"does not match"_s));
}

void TestFormat::runawayExpressionGivesUp()
{
    // Nested repetition on a name that almost matches backtracks for longer than the universe
    // lasts; the step limit ends it.
    FormatEntry entry;
    entry.setTemplate(u"x{1}"_s, u"^(a+)+$"_s);
    // Sixty letters can be divided among the repeated groups in 2^59 ways, and the final b makes
    // the end anchor fail for every one of them.
    const QString name = QString(60, u'a') + u'b';
    ChainNotes notes;
    // Giving up has to return the whole name, as for an ordinary mismatch, and not a half-built
    // one.
    QCOMPARE(entry.applyTo(name, 0, RuleContext(), notes), name);
    QCOMPARE(notes.problems.size(), 1);
    QVERIFY2(notes.problems.first().contains(u"gave up"_s), qPrintable(notes.problems.first()));
    // The same expression still works on names it can match.
    ChainNotes matched;
    // The group takes all four letters in one go. The limit applies to a single match and does not
    // disable the entry.
    QCOMPARE(entry.applyTo(u"aaaa"_s, 0, RuleContext(), matched), u"xaaaa"_s);
}

// An empty xxh64 means that the row has no value to compare.
void TestFormat::hashesMatchTheTools_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("sha1");
    QTest::addColumn<QString>("sha256");
    QTest::addColumn<QString>("crc32");
    QTest::addColumn<QString>("xxh64");

    // From md5sum, sha1sum, sha256sum, crc32 and the published XXH64 vectors.
    QTest::newRow("empty") << QByteArray() << u"d41d8cd98f00b204e9800998ecf8427e"_s
                           << u"da39a3ee5e6b4b0d3255bfef95601890afd80709"_s
                           << u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s
                           << u"00000000"_s << u"ef46db3751d8e999"_s;
    QTest::newRow("abc") << QByteArray("abc") << u"900150983cd24fb0d6963f7d28e17f72"_s
                         << u"a9993e364706816aba3e25717850c26c9cd0d89d"_s
                         << u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s
                         << u"352441c2"_s << u"44bc2cf5ad770999"_s;
    // Three pieces and a bit: the pieces are fed on in order.
    QByteArray pattern;
    // Every byte value occurs once, so zero bytes and bytes above 127 are hashed too.
    for (int byte = 0; byte < 256; ++byte)
        pattern.append(char(byte));
    // 256 × 12,289 is 3,145,984 bytes, which is 3 MiB and 256 bytes more, so the last piece is a
    // short one.
    QTest::newRow("3 MiB") << pattern.repeated(12289) << u"87655cb9e87a968c3f7254e28db408de"_s
                           << u"df25f2c65eb8a2d0c51feaa36aef162999fb453d"_s
                           << u"679361bf172a2b2f3d48919ee7b2b6fea9cf6e351005736ac7274ac8fde4e0f2"_s
                           << u"116c3df1"_s << QString();
}

void TestFormat::hashesMatchTheTools()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"file.bin"_s);
    QVERIFY(writeFile(path, content));
    // All kinds come from one call, so a mistake in feeding one of them cannot hide behind a
    // separate read.
    const FileHashes hashes = ContentHashes::compute(path, ContentHashes::allKinds);
    QVERIFY2(hashes.problem.isEmpty(), qPrintable(hashes.problem));
    QCOMPARE(hashes.kinds, ContentHashes::allKinds);
    QTEST(hashes.md5, "md5");
    QTEST(hashes.sha1, "sha1");
    QTEST(hashes.sha256, "sha256");
    QTEST(hashes.crc32, "crc32");
    // Fetched by hand, unlike the others, because the comparison is skipped when it is empty.
    QFETCH(QString, xxh64);
    if (!xxh64.isEmpty())
        QCOMPARE(hashes.xxh64, xxh64);
    QCOMPARE(hashes.size, qint64(content.size()));

    // Only the kinds asked for are worked out.
    const FileHashes one = ContentHashes::compute(path, ContentHashes::Crc32);
    // The result reports what was computed, so an empty hash can be told apart from one that was
    // never asked for.
    QCOMPARE(one.kinds, int(ContentHashes::Crc32));
    QVERIFY(one.md5.isEmpty());
    QTEST(one.crc32, "crc32");
}

// Goes through the life of a hash: pending, filled in, reused, and worked out again after the file
// has changed.
void TestFormat::hashFieldFillsInFromTheCache()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"abc.txt"_s);
    QVERIFY(writeFile(path, "abc"));
    MetadataCache cache;
    FormatEntry entry;
    // The number after the colon keeps the first eight hex digits of the hash.
    entry.setTemplate(u"{sha256:8}-{crc32}{ext}"_s);
    // The entry reports exactly the kinds its template uses, and the same set is passed to the
    // cache further down.
    QCOMPARE(entry.hashKinds(), ContentHashes::Sha256 | ContentHashes::Crc32);
    QVERIFY(entry.readsFileFields());
    // Takes the notes from the caller so that each call can be judged on its own.
    const auto name = [&](ChainNotes &notes) {
        return entry.applyTo(u"abc.txt"_s, 0, RuleContext{ path, &cache }, notes);
    };
    ChainNotes first;
    // The hashes are not waited for: placeholders come back at once, while the extension is
    // already final.
    QCOMPARE(name(first), u"\u2026-\u2026.txt"_s);
    QVERIFY(first.pending);
    QSignalSpy settled(&cache, &MetadataCache::settled);
    // Lets events run until the cache is done. Applying the entry again earlier could still give
    // placeholders.
    QTRY_VERIFY(cache.isSettled({ path }, entry.hashKinds()));
    ChainNotes second;
    QCOMPARE(name(second), u"ba7816bf-352441c2.txt"_s);
    QVERIFY(!second.pending);
    // Counts files and not hashes: two kinds were needed, but the file counts once.
    QCOMPARE(cache.filesHashed(), 1);

    // Asked again, it is not read again; a change of the file is seen with its fields.
    ChainNotes third;
    QCOMPARE(name(third), u"ba7816bf-352441c2.txt"_s);
    QCOMPARE(cache.filesHashed(), 1);
    // A byte more: the size tells the change.
    QVERIFY(writeFile(path, "abcd"));
    // The cache is told to look at the file again; the previous calls used what it had stored.
    cache.recheck({ path }, entry.hashKinds());
    // Waits for the count as well, so being settled with the old hashes is not enough to go on.
    QTRY_VERIFY(cache.isSettled({ path }, entry.hashKinds()) && cache.filesHashed() == 2);
    ChainNotes changed;
    QVERIFY(name(changed).startsWith(u"88d4266f-"_s));
}

// Writes an entry to XML and reads it back. The texts contain quotes, an ampersand and angle
// brackets, which would break the XML if they were not escaped.
void TestFormat::storedWithTheChain()
{
    FormatEntry entry;
    entry.setTemplate(u"{<y>} \"{n:3}\" & {name|ascii}{ext}"_s, u"(?<y>\\d{4})"_s);
    // The chain is passed as plain pointers, so the entry on the stack stays with this test.
    const QByteArray bytes = RuleChainXml::write({ &entry });
    QVERIFY(bytes.contains("kind=\"Format\""));
    const RuleChainXml::ReadResult read = RuleChainXml::read(bytes);
    QCOMPARE(read.status, RuleChainXml::ReadResult::Ok);
    QCOMPARE(read.entries.size(), size_t(1));
    // Gives null if the entry came back as another kind of rule. The pointer belongs to read and
    // is valid only as long as that lives.
    const auto *back = dynamic_cast<const FormatEntry *>(read.entries.front().get());
    QVERIFY(back);
    QCOMPARE(back->templateText(), entry.templateText());
    QCOMPARE(back->matchText(), entry.matchText());
    // The template was parsed again on reading, so the entry is ready for use and not just a copy
    // of the texts.
    QVERIFY(back->problem().isEmpty());
}

void TestFormat::brokenStoredTemplateIsRefused()
{
    // The XML itself is well formed; only the unclosed field in the template is wrong, so the
    // refusal has to come from parsing the rule.
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<RuleChain version=\"2\">\n"
                             "<Rule kind=\"Format\" template=\"{name\" match=\"\"/>\n"
                             "</RuleChain>\n";
    const RuleChainXml::ReadResult read = RuleChainXml::read(bytes);
    QCOMPARE(read.status, RuleChainXml::ReadResult::Broken);
    // The message must show both the faulty text and the attribute it came from.
    QVERIFY2(read.message.contains(u"{name"_s) && read.message.contains(u"template"_s),
        qPrintable(read.message));
    // A broken rule leaves no partial chain behind.
    QVERIFY(read.entries.empty());
}

// The core application this sets up provides the event loop that the cache test waits on.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
