/*
 * Tests the natural name order, the sort by key and the background sort worker. The name order is
 * checked against tables of fixed pairs and against runByRun(), a second implementation that works
 * the order out from plain runs. The key tests write real files, let FileSort read their sizes and
 * times where a key needs them, and map the returned indexes back to paths. The worker test
 * depends on the event loop: results are collected through a signal, so it has to wait before it
 * counts them.
 */
#include "engine/filesort.h"
#include "engine/naturalorder.h"
#include "engine/sortworker.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The order as its description reads, run by run: digit runs by value (then fewer leading zeros),
// text runs without case and accents, digits before text, fewer runs first, then exact text.
int runByRun(const QString &a, const QString &b)
{
    // For a number, text holds the digits without leading zeros; for the rest it holds the folded
    // letters, which may be empty.
    struct Run
    {
        QString text;
        bool number = false;
    };
    // Cuts a name into the longest possible runs of digits and of everything else. The zeros
    // removed are added up over the whole name: "a007b00" gives a, 7, b, 0 and a count of 3.
    const auto runs = [](const QString &name, int &zeros) {
        std::vector<Run> result;
        for (qsizetype at = 0; at < name.size();) {
            // Only ASCII digits count. QChar::isDigit() would also accept digits of other scripts,
            // which this order treats as text.
            const bool number = name.at(at) >= u'0' && name.at(at) <= u'9';
            qsizetype end = at;
            // Comparing the digit test with the run's own kind lets one loop serve both. The first
            // character always passes, so end moves past at and the outer loop terminates.
            while (end < name.size() && (name.at(end) >= u'0' && name.at(end) <= u'9') == number)
                ++end;
            QString text = name.mid(at, end - at);
            if (number) {
                // The last digit stays even if it is a zero, so "000" becomes "0" and not an empty
                // number that would look shorter than "5".
                while (text.size() > 1 && text.startsWith(u'0')) {
                    text.remove(0, 1);
                    ++zeros;
                }
            } else {
                // Decomposing has to come first: a precomposed é is one letter and only splits
                // into e and a mark here, which the next step can then remove.
                text = text.normalized(QString::NormalizationForm_D);
                text.removeIf([](QChar c) { return c.isMark(); });
                text = text.toCaseFolded();
            }
            // A run that held nothing but marks is empty by now but is still added, so it counts
            // when the numbers of runs are compared.
            result.push_back({ text, number });
            at = end;
        }
        return result;
    };
    int zerosA = 0;
    int zerosB = 0;
    const std::vector<Run> left = runs(a, zerosA);
    const std::vector<Run> right = runs(b, zerosB);
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (left[i].number != right[i].number)
            return left[i].number ? -1 : 1;
        // Without leading zeros the longer number is the larger one, as with 9 and 10. No
        // conversion to an integer is needed, so numbers of any length work.
        if (left[i].number && left[i].text.size() != right[i].text.size())
            return left[i].text.size() < right[i].text.size() ? -1 : 1;
        // Numbers get here only with equal lengths, where comparing character by character gives
        // the same result as comparing values.
        if (const int order = left[i].text.compare(right[i].text))
            return order < 0 ? -1 : 1;
    }
    // All shared runs are equal, so one name continues where the other ends: "file" has one run,
    // "file1" has two.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    // Zeros decide only after every run has tied. "IMG_9" has none and "IMG_009" has two, so the
    // first wins.
    if (zerosA != zerosB)
        return zerosA < zerosB ? -1 : 1;
    // Last resort for names that differ in case or accents alone; only identical strings give 0.
    // The result is cut to -1, 0 or 1 because orderMatchesRunByRun() compares it for equality.
    const int exact = a.compare(b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

} // namespace

// Qt Test runs each slot as a test, and one with a matching _data slot once for every row of that
// table.
class TestFileSort final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void naturalOrder_data();
    void naturalOrder();
    void orderIsTotal();
    void orderMatchesRunByRun();
    void keys_data();
    void keys();
    void unreadableFilesSortFirst();
    void workerHandsOverTheNewestRequestOnly();
};

// Each row is a pair in strictly ascending order, which naturalOrder() checks in both directions.
void TestFileSort::naturalOrder_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("widths") << u"IMG_2.jpg"_s << u"IMG_10.jpg"_s;
    // Neither side of the step fits a signed 64-bit integer with room to spare, so the digits must
    // be compared as digits.
    QTest::newRow("widths, many digits")
        << u"a99999999999999999999"_s << u"a100000000000000000000"_s;
    QTest::newRow("leading zeros count by value") << u"IMG_0009"_s << u"IMG_10"_s;
    QTest::newRow("same value: fewer zeros first") << u"IMG_9"_s << u"IMG_009"_s;
    QTest::newRow("second number") << u"v1.2.10"_s << u"v1.10.2"_s;
    QTest::newRow("case ignored") << u"apple"_s << u"Banana"_s;
    QTest::newRow("case ignored, numbers") << u"img_2"_s << u"IMG_10"_s;
    QTest::newRow("same but case: exact order") << u"ABC"_s << u"abc"_s;
    QTest::newRow("no digits") << u"alpha"_s << u"beta"_s;
    QTest::newRow("prefix first") << u"file"_s << u"file1"_s;
    QTest::newRow("digits before letters") << u"1abc"_s << u"abc"_s;
    QTest::newRow("accent beside its letter") << u"éclair"_s << u"fig"_s;
    QTest::newRow("umlaut before z") << u"Ärger"_s << u"Zebra"_s;
    QTest::newRow("Cyrillic") << u"Яблоко 2"_s << u"Яблоко 10"_s;
    // By value 22 would follow 3. As text the first characters decide, and the digit two comes
    // before the digit three.
    QTest::newRow("non-ASCII digits stay text") << u"٢٢"_s << u"٣"_s;
    QTest::newRow("empty first") << QString() << u"a"_s;
}

// Asking both ways round, and for a name against itself, catches a comparison that gives the same
// answer whatever it is handed.
void TestFileSort::naturalOrder()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const auto order = NaturalOrder();
    QVERIFY2(order.compare(before, after) < 0, qPrintable(before + u" < "_s + after));
    QVERIFY2(order.compare(after, before) > 0, qPrintable(after + u" > "_s + before));
    QCOMPARE(order.compare(before, before), 0);
}

// A sort needs a strict weak order: no two different names compare equal, and the order is
// transitive over a mixed set.
void TestFileSort::orderIsTotal()
{
    // Several names tie on their runs, such as "a10", "A10" and "a010", so the later tie-breaks
    // are exercised as well.
    const QStringList names{ u"a10"_s, u"A10"_s, u"a010"_s, u"a9"_s, u"a"_s, u"a 1"_s, u"b"_s,
        u"a1b"_s, u"a1B"_s, u"0"_s, u"00"_s, u"é"_s, u"e"_s, u"E"_s };
    const NaturalOrder order;
    for (const QString &a : names) {
        for (const QString &b : names) {
            const int ab = order.compare(a, b);
            QCOMPARE(ab == 0, a == b);
            QCOMPARE(ab<0, order.compare(b, a)> 0);
            // All 14 × 14 × 14 triples are tried, but only those already in ascending order a, b,
            // c say anything about transitivity.
            for (const QString &c : names) {
                if (ab < 0 && order.compare(b, c) < 0)
                    QVERIFY2(order.compare(a, c) < 0, qPrintable(a + u","_s + b + u","_s + c));
            }
        }
    }
}

// Random names of digits, zeros, letters in both cases, accents precomposed and combining, a mark
// alone, and other scripts: the prepared keys order them as the runs do.
void TestFileSort::orderMatchesRunByRun()
{
    // Pieces are joined without separators, so neighbours merge into new runs: "0" and "7" make
    // 07, while a mark after a digit makes a text run that folds to nothing.
    const QStringList pieces{ u"0"_s, u"00"_s, u"7"_s, u"10"_s, u"a"_s, u"A"_s, u"b"_s, u"é"_s,
        u"é"_s, u"́"_s, u"_"_s, u"."_s, u" "_s, u"Ä"_s, u"я"_s, u"٢"_s, u"😀"_s };
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    QRandomGenerator random(24);
    const auto name = [&] {
        QString text;
        // Draws 0 to 5 pieces, so empty names occur too. The count is drawn once, in the
        // initialiser.
        for (int i = int(random.bounded(6)); i > 0; --i)
            text += pieces.at(int(random.bounded(qsizetype(pieces.size()))));
        return text;
    };
    const NaturalOrder order;
    for (int i = 0; i < 20000; ++i) {
        const QString a = name();
        const QString b = name();
        // Both sides must return exactly -1, 0 or 1; a comparison that returned a distance would
        // fail here despite a correct sign.
        QVERIFY2(order.compare(a, b) == runByRun(a, b), qPrintable(a + u" | "_s + b));
    }
}

// The key travels as an int and is cast back in keys(). Expected paths are relative to the
// temporary folder.
void TestFileSort::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    // Files written by keys(): name, size, age in hours.
    //   b/IMG_10.jpg  30  1     a/IMG_2.png  10  3     a/IMG_10.jpg  20  2     b/notes  30  4
    using K = FileSort::Key;
    // The two IMG_10.jpg tie by name and the one in b is written first, so keeping the input order
    // would not give this result.
    QTest::newRow("name") << int(K::Name) << false
                          << QStringList{ u"a/IMG_2.png"_s, u"a/IMG_10.jpg"_s, u"b/IMG_10.jpg"_s,
                                 u"b/notes"_s };
    QTest::newRow("name, descending")
        << int(K::Name) << true
        << QStringList{ u"b/notes"_s, u"b/IMG_10.jpg"_s, u"a/IMG_10.jpg"_s, u"a/IMG_2.png"_s };
    QTest::newRow("folder then name")
        << int(K::FolderThenName) << false
        << QStringList{ u"a/IMG_2.png"_s, u"a/IMG_10.jpg"_s, u"b/IMG_10.jpg"_s, u"b/notes"_s };
    // A file without an extension comes first, then jpg before png.
    QTest::newRow("extension") << int(K::Extension) << false
                               << QStringList{ u"b/notes"_s, u"a/IMG_10.jpg"_s, u"b/IMG_10.jpg"_s,
                                      u"a/IMG_2.png"_s };
    QTest::newRow("size, equal sizes by name")
        << int(K::Size) << false
        << QStringList{ u"a/IMG_2.png"_s, u"a/IMG_10.jpg"_s, u"b/IMG_10.jpg"_s, u"b/notes"_s };
    QTest::newRow("size, descending")
        << int(K::Size) << true
        << QStringList{ u"b/notes"_s, u"b/IMG_10.jpg"_s, u"a/IMG_10.jpg"_s, u"a/IMG_2.png"_s };
    // Ascending means the oldest first, so the file aged 4 hours leads.
    QTest::newRow("modified") << int(K::Modified) << false
                              << QStringList{ u"b/notes"_s, u"a/IMG_2.png"_s, u"a/IMG_10.jpg"_s,
                                     u"b/IMG_10.jpg"_s };
    QTest::newRow("modified, descending")
        << int(K::Modified) << true
        << QStringList{ u"b/IMG_10.jpg"_s, u"a/IMG_10.jpg"_s, u"a/IMG_2.png"_s, u"b/notes"_s };
}

// Runs one row from files on disk to sorted relative paths.
void TestFileSort::keys()
{
    QFETCH(int, key);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opening a file for writing does not create its folder, so both must exist before the loop.
    QVERIFY(QDir(dir.path()).mkpath(u"a"_s) && QDir(dir.path()).mkpath(u"b"_s));
    struct Sample
    {
        QString name;
        int size;
        int hoursAgo;
    };
    // This order equals none of the expected lists, so a sort that returned its input unchanged
    // would fail every row.
    const Sample samples[] = { { u"b/IMG_10.jpg"_s, 30, 1 }, { u"a/IMG_2.png"_s, 10, 3 },
        { u"a/IMG_10.jpg"_s, 20, 2 }, { u"b/notes"_s, 30, 4 } };
    QStringList paths;
    // Read once, so the files lie exactly whole hours apart however long writing them takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Sample &sample : samples) {
        QFile file(dir.filePath(sample.name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(sample.size, 'x'));
        QVERIFY(file.flush()); // a write after the time would set it again
        QVERIFY(file.setFileTime(
            now.addSecs(-3600 * sample.hoursAgo), QFileDevice::FileModificationTime));
        paths.append(file.fileName());
    }
    const auto sortKey = FileSort::Key(key);
    // Facts belong to paths by position. For a key that reads no files the list stays empty.
    const std::vector<FileSort::Facts> facts = FileSort::readsFiles(sortKey)
        ? FileSort::readFacts(paths)
        : std::vector<FileSort::Facts>();
    QStringList sorted;
    // The sort returns indexes into paths; the folder and the slash after it are cut off to match
    // the table.
    for (const int index : FileSort::order(paths, facts, sortKey, descending))
        sorted.append(paths.at(index).mid(dir.path().size() + 1));
    QCOMPARE(sorted, expected);
}

// The missing file is second in the input, so {1, 0} can only come from sorting.
void TestFileSort::unreadableFilesSortFirst()
{
    QTemporaryDir dir;
    const QString present = dir.filePath(u"b"_s);
    QFile file(present);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1");
    file.close();
    const QStringList paths{ present, dir.filePath(u"a-gone"_s) };
    const std::vector<FileSort::Facts> facts = FileSort::readFacts(paths);
    // A failed read keeps its place in the list with size -1, which is below the 1 byte of the
    // file that exists.
    QCOMPARE(facts.at(1).size, -1);
    QCOMPARE(FileSort::order(paths, facts, FileSort::Key::Size, false), (std::vector<int>{ 1, 0 }));
    // Facts that do not fit the paths are not read at all: the name decides.
    QCOMPARE(FileSort::order(paths, {}, FileSort::Key::Size, false), (std::vector<int>{ 1, 0 }));
}

void TestFileSort::workerHandsOverTheNewestRequestOnly()
{
    const QStringList paths{ u"/p/b"_s, u"/p/c"_s, u"/p/a"_s };
    // Declared outside the block so that it outlives the worker and can still be checked after the
    // worker is destroyed.
    std::vector<std::pair<quint64, std::vector<int>>> handed;
    {
        SortWorker worker;
        connect(&worker, &SortWorker::sorted, this,
            [&handed](quint64 request, const std::vector<int> &order) {
                handed.emplace_back(request, order);
            });
        worker.start(paths, {}, FileSort::Key::Name, false);
        // Started before control returns to the event loop, so it replaces the first request,
        // whose result must not show up.
        const quint64 newest = worker.start(paths, {}, FileSort::Key::Name, true);
        // Waiting this way keeps events running, which a result sent from another thread needs in
        // order to arrive.
        QTRY_VERIFY(!worker.isBusy());
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(handed.front().first, newest);
        // Descending names are c, b, a, at positions 1, 0 and 2 of paths.
        QCOMPARE(handed.front().second, (std::vector<int>{ 1, 0, 2 }));

        // settle() hands a short request over at once; a cancelled one never comes.
        handed.clear();
        const quint64 settled = worker.start(paths, {}, FileSort::Key::Name, false);
        // The result is checked straight afterwards with no event processing in between, so it
        // must be delivered before settle() returns.
        QVERIFY(worker.settle(5000));
        QCOMPARE(handed.size(), size_t(1));
        QCOMPARE(handed.front().first, settled);
        QCOMPARE(handed.front().second, (std::vector<int>{ 2, 0, 1 }));
        worker.start(paths, {}, FileSort::Key::Size, false);
        worker.cancel();
        QVERIFY(!worker.isBusy());
        // Destroyed with a thread still running: it waits for it.
        worker.start(paths, {}, FileSort::Key::Size, false);
    }
    // Gives a late result the chance to arrive. The one entry left is from settle(); neither the
    // cancelled request nor the one cut off by destruction adds another.
    QCoreApplication::processEvents();
    QCOMPARE(handed.size(), size_t(1));
}

// Supplies a main() with a core application but no window system; the moc output is included after
// it because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestFileSort)
#include "tst_filesort.moc"
