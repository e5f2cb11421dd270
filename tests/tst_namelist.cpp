/*
 * Checks how name lists in text and CSV form are read and how their lines are paired with file
 * rows. The data tables feed raw bytes and a format, carried as an int and cast back, to
 * NameListReader::parse(). The parsing tests look at the lines or the refusal message, and the
 * matching test hands the parsed lines on to NameListMatch::of() with a list of paths. Results are
 * flattened into short strings, so one comparison covers count, order and content.
 */
#include "engine/namelistmatch.h"
#include "engine/namelistreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Format = NameListReader::Format;

namespace {

// "current>new" for every line, "|" between lines; a text file's lines as their new names.
QString linesText(const NameListReader::Result &result)
{
    QStringList shown;
    // The form follows the format the parser reports, not the one asked for, so a wrongly reported
    // format changes the text as well.
    for (const NameListReader::Line &line : result.lines)
        shown.append(
            result.format == Format::Csv ? line.current + u'>' + line.newName : line.newName);
    return shown.join(u'|');
}

} // namespace

class TestNameList final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void refusedInput_data();
    void refusedInput();
    void onlyRegularFilesAreRead();
    void match_data();
    void match();
};

void TestNameList::parse_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("lines");

    const int text = int(Format::Text);
    const int csv = int(Format::Csv);
    QTest::newRow("text") << "a.jpg\nb.jpg\n"_ba << text << u"a.jpg|b.jpg"_s;
    // The three bytes of the mark must not become part of the first name, nor the carriage return
    // part of either.
    QTest::newRow("text, byte-order mark and CRLF")
        << "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9.jpg\r\nb.jpg\r\n"_ba << text << u"été.jpg|b.jpg"_s;
    // The empty line gives an empty name between the two bars. The last line counts without an end
    // of line, while the final "\n" of the first row adds no extra line.
    QTest::newRow("text, no end of line, an empty line kept") << "a\n\nc"_ba << text << u"a||c"_s;
    QTest::newRow("csv") << "a.jpg,x.jpg\nb.jpg,y.jpg\n"_ba << csv << u"a.jpg>x.jpg|b.jpg>y.jpg"_s;
    // A comma inside quotes does not split the field, and a doubled quote stands for one. The
    // blank line gives no entry here, unlike in a text list, so two lines remain of three.
    QTest::newRow("csv, quoted fields")
        << "\xEF\xBB\xBF\"a, b.jpg\",\"say \"\"hi\"\".jpg\"\r\n\r\n/d/c.jpg,z\r\n"_ba << csv
        << u"a, b.jpg>say \"hi\".jpg|/d/c.jpg>z"_s;
    // The quoted semicolon in the second line must stay in the name although semicolons separate
    // the fields.
    QTest::newRow("csv, semicolons") << "a;x\n\"b;c\";y\n"_ba << csv << u"a>x|b;c>y"_s;
    QTest::newRow("csv, a third column is left") << "a,x,note\n"_ba << csv << u"a>x"_s;
}

void TestNameList::parse()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QFETCH(QString, lines);

    const NameListReader::Result result = NameListReader::parse(data, Format(format));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(linesText(result), lines);
}

void TestNameList::refusedInput_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("message");

    const int text = int(Format::Text);
    const int csv = int(Format::Csv);
    // The _ba literal takes its length from the compiler, so the bytes after the NUL are kept; a
    // plain C string would end at "b".
    QTest::newRow("NUL byte") << "a\nb\0c\n"_ba << text << u"Line 2 holds a NUL"_s;
    // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte.
    QTest::newRow("invalid UTF-8") << "a\n\xC3\x28\n"_ba << text << u"Line 2 is not valid UTF-8"_s;
    QTest::newRow("unbalanced quote") << "a,x\n\"b,y\n"_ba << csv << u"Line 2 has a quote"_s;
    QTest::newRow("one column") << "a\n"_ba << csv << u"Line 1 has one column"_s;
    QTest::newRow("a line of 10 MB")
        << QByteArray("a\n") + QByteArray(10 * 1024 * 1024, 'x') << text << u"Line 2 is longer"_s;
    QTest::newRow("a million lines")
        << QByteArray(1'000'000, '\n') << text << u"more than 500000 lines"_s;
}

void TestNameList::refusedInput()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QFETCH(QString, message);

    const NameListReader::Result result = NameListReader::parse(data, Format(format));
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(message), qPrintable(result.message));
    QVERIFY(result.lines.isEmpty());
}

void TestNameList::onlyRegularFilesAreRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The pipe has a list's suffix, so its name gives no ground for refusing it.
    const QString fifo = dir.filePath(u"names.csv"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe with no writer would block: the reader must refuse it first.
    QVERIFY(NameListReader::readFile(fifo).message.contains(u"not a regular file"_s));
    QVERIFY(!NameListReader::readFile(dir.path()).ok);

    const QString csv = dir.filePath(u"list.CSV"_s);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a,b\n");
    // QFile buffers what is written, so the file is closed before the reader opens it by path.
    file.close();
    const NameListReader::Result result = NameListReader::readFile(csv);
    QVERIFY(result.ok);
    QCOMPARE(result.format, Format::Csv);
}

void TestNameList::match_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("rows"); // the row of every line, "-" for none
    QTest::addColumn<QString>("without"); // the rows no line names

    // Two rows share the name b.jpg, so that name alone does not settle a row, while a.jpg does.
    const QStringList paths{ u"/d/a.jpg"_s, u"/d/b.jpg"_s, u"/e/b.jpg"_s };
    QTest::newRow("text, fewer lines")
        << "x\ny\n"_ba << int(Format::Text) << paths << u"0 1"_s << u"2"_s;
    // Text lines pair with rows by position, and an empty line uses up its place: "x" takes row 0,
    // the empty line skips row 1, "z" takes row 2 and "w" finds no row left.
    QTest::newRow("text, more lines and an empty one")
        << "x\n\nz\nw\n"_ba << int(Format::Text) << paths << u"0 - 2 -"_s << u"1"_s;
    // The full path picks row 2 and the unique name a.jpg row 0. The bare b.jpg fits rows 1 and 2
    // and gets neither, even though row 2 is already taken.
    QTest::newRow("csv, by path, then by a unique name")
        << "/e/b.jpg,x\na.jpg,y\nb.jpg,z\nnone.jpg,w\n"_ba << int(Format::Csv) << paths
        << u"2 0 - -"_s << u"1"_s;
    QTest::newRow("csv, a path from elsewhere names its file")
        << "C:\\Photos\\a.jpg,x\n"_ba << int(Format::Csv) << paths << u"0"_s << u"1 2"_s;
    // Both lines lead to row 0; the second is left without a row instead of replacing the first.
    QTest::newRow("csv, the first line for a row wins")
        << "/d/a.jpg,x\na.jpg,y\n"_ba << int(Format::Csv) << paths << u"0 -"_s << u"1 2"_s;
}

void TestNameList::match()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QFETCH(QStringList, paths);
    QFETCH(QString, rows);
    QFETCH(QString, without);

    const NameListReader::Result list = NameListReader::parse(data, Format(format));
    QVERIFY(list.ok);
    const NameListMatch match = NameListMatch::of(list.lines, list.format, paths);
    QStringList shown;
    for (const int row : match.rowOfLine)
        shown.append(row < 0 ? u"-"_s : QString::number(row));
    QCOMPARE(shown.join(u' '), rows);
    QStringList missing;
    for (const int row : match.rowsWithoutLine)
        missing.append(QString::number(row));
    QCOMPARE(missing.join(u' '), without);
    // A line is either matched or listed as unmatched: four text lines on three rows, one of them
    // empty, give 2 + 2.
    QCOMPARE(match.matched + match.unmatchedLines.size(), list.lines.size());
}

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
