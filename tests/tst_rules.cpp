/*
 * Sets the fields of single rule entries directly, without a window, and checks the new names from
 * applyTo() and the texts from describe(). Most tests read their cases from the function with the
 * same name and _data, copy them into a fresh entry and compare the result with the column called
 * expected. The last three tests go through the entry's rule pointer instead, with applyChain(),
 * apply(), name() and description(), so there the kind matters.
 */
#include "rules/changecaseentry.h"
#include "rules/enumerateentry.h"
#include "rules/enumeraterule.h"
#include "rules/inserttextentry.h"
#include "rules/replaceentry.h"
#include "rules/replacerule.h"
#include "rules/ruleentry.h"
#include "rules/trimentry.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestRules final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trim_data();
    void trim();
    void replace_data();
    void replace();
    void replaceIgnoringCase_data();
    void replaceIgnoringCase();
    void expressionError();
    void insertText_data();
    void insertText();
    void enumerate_data();
    void enumerate();
    void enumerateStep_data();
    void enumerateStep();
    void changeCase_data();
    void changeCase();
    void properties_data();
    void properties();

    void chainFeedsEachEntryIntoTheNext();
    void chainGivesEveryEntryTheSameRow();
    void entryWithoutKindYieldsEmptyTexts();
};

// A trim from the start removes length characters from position on; abcdef with 2 and 2 loses cd
// and becomes abef.
void TestRules::trim_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("start, prefix") << 0 << 4 << true << u"IMG_1234.jpg"_s << u"1234.jpg"_s;
    QTest::newRow("start, middle closes up") << 2 << 2 << true << u"abcdef"_s << u"abef"_s;
    QTest::newRow("start, cut off at position") << 3 << 10 << true << u"abcdef"_s << u"abc"_s;
    QTest::newRow("start, position at end") << 6 << 1 << true << u"abcdef"_s << u"abcdef"_s;
    QTest::newRow("start, empty name") << 0 << 1 << true << QString() << QString();
    // The cut takes the last five characters, 2.txt, with no special treatment of the extension.
    QTest::newRow("end, extension counts") << 0 << 5 << false << u"notes_v2.txt"_s << u"notes_v"_s;
    QTest::newRow("end, whole name") << 0 << 6 << false << u"abcdef"_s << QString();
    // Position 2 with length 3 gives what position 0 would: def goes, instead of bcd.
    QTest::newRow("end, small position acts as 0") << 2 << 3 << false << u"abcdef"_s << u"abc"_s;
    // The cut still begins three characters before the end, but f is kept and just de goes.
    QTest::newRow("end, large position removes less")
        << 4 << 3 << false << u"abcdef"_s << u"abcf"_s;
    QTest::newRow("end, position at end") << 6 << 1 << false << u"abcdef"_s << u"abcdef"_s;
    QTest::newRow("end, position beyond end") << 9 << 1 << false << u"abcdef"_s << u"abcdef"_s;
    QTest::newRow("end, length beyond name") << 0 << 10 << false << u"abc"_s << QString();
    QTest::newRow("end, length beyond name, position 1") << 1 << 10 << false << u"abc"_s << u"c"_s;
    QTest::newRow("end, empty name") << 0 << 3 << false << QString() << QString();
}

void TestRules::trim()
{
    QFETCH(int, position);
    QFETCH(int, length);
    QFETCH(bool, fromStart);
    QFETCH(QString, name);
    TrimEntry entry;
    entry.position = position;
    entry.length = length;
    entry.fromStart = fromStart;
    QTEST(entry.applyTo(name), "expected");
}

void TestRules::replace_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("isRegExp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain, extension dot too")
        << u"."_s << u"_"_s << false << u"a.b.txt"_s << u"a_b_txt"_s;
    QTest::newRow("plain, case-sensitive")
        << u"IMG"_s << u"X"_s << false << u"img_01.jpg"_s << u"img_01.jpg"_s;
    // After the first two letters are replaced the search goes on behind them, and the single a
    // left over does not match.
    QTest::newRow("plain, no overlap") << u"aa"_s << u"b"_s << false << u"aaa"_s << u"ba"_s;
    // Each a gives two, so three letters become six; searching the inserted text again would not
    // end.
    QTest::newRow("plain, replacement not searched")
        << u"a"_s << u"aa"_s << false << u"aaa"_s << u"aaaaaa"_s;
    QTest::newRow("plain, pattern characters literal")
        << u"(1)"_s << QString() << false << u"a(1).txt"_s << u"a.txt"_s;
    // An empty search text matches before each of the three characters and at the end, so X goes
    // in four times.
    QTest::newRow("plain, empty search")
        << QString() << u"X"_s << false << u"abc"_s << u"XaXbXcX"_s;
    QTest::newRow("plain, empty search and replacement")
        << QString() << QString() << false << u"abc"_s << u"abc"_s;
    // The group catches 0042, so \1_photo turns the matched IMG_0042 into 0042_photo, and .jpg
    // stays.
    QTest::newRow("regexp, back-reference")
        << u"^IMG_(\\d+)"_s << u"\\1_photo"_s << true << u"IMG_0042.jpg"_s << u"0042_photo.jpg"_s;
    QTest::newRow("regexp, two groups swapped")
        << u"(\\w+)\\.(\\w+)"_s << u"\\2.\\1"_s << true << u"name.txt"_s << u"txt.name"_s;
    QTest::newRow("regexp, greedy") << u"a+"_s << u"X"_s << true << u"caaat"_s << u"cXt"_s;
    QTest::newRow("regexp, case-sensitive")
        << u"IMG"_s << u"X"_s << true << u"img.jpg"_s << u"img.jpg"_s;
    // x* matches nothing at each of the four places; the search must step on after a zero-length
    // match or it would stay at index 0.
    QTest::newRow("regexp, zero-length moves on")
        << u"x*"_s << u"-"_s << true << u"abc"_s << u"-a-b-c-"_s;
    QTest::newRow("regexp, empty pattern")
        << QString() << u"X"_s << true << u"abc"_s << u"XaXbXcX"_s;
    QTest::newRow("regexp, empty pattern and replacement")
        << QString() << QString() << true << u"abc"_s << u"abc"_s;
    // An expression that does not compile leaves the name unchanged and does not empty it.
    QTest::newRow("regexp, invalid") << u"("_s << u"X"_s << true << u"a(b.txt"_s << u"a(b.txt"_s;
}

void TestRules::replace()
{
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, isRegExp);
    QFETCH(QString, name);
    // ignoreCase is left alone, so the case-sensitive rows also pin that it starts off.
    ReplaceEntry entry;
    entry.searchText = search;
    entry.replaceText = replacement;
    entry.isRegExp = isRegExp;
    QTEST(entry.applyTo(name), "expected");
}

// Pick names that a case-sensitive search leaves alone, since the test expects them unchanged
// before and after ignoreCase is on.
void TestRules::replaceIgnoringCase_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("isRegExp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << u"img"_s << u"P"_s << false << u"IMG_1 Img.jpg"_s << u"P_1 P.jpg"_s;
    QTest::newRow("plain, non-ASCII")
        << u"ärger"_s << u"x"_s << false << u"ÄRGER.txt"_s << u"x.txt"_s;
    QTest::newRow("regexp") << u"^img_(\\d+)"_s << u"\\1"_s << true << u"IMG_0042.jpg"_s
                            << u"0042.jpg"_s;
    QTest::newRow("regexp, class of letters")
        << u"[a-c]+"_s << u"-"_s << true << u"xABCx"_s << u"x-x"_s;
}

// Case is ignored only when asked for, and the entry's kept expression follows a change of it.
void TestRules::replaceIgnoringCase()
{
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, isRegExp);
    QFETCH(QString, name);
    // One entry must serve all three steps; a fresh one for each would hide an expression that is
    // kept too long.
    ReplaceEntry entry;
    entry.searchText = search;
    entry.replaceText = replacement;
    entry.isRegExp = isRegExp;
    QCOMPARE(entry.applyTo(name), name);
    entry.ignoreCase = true;
    QTEST(entry.applyTo(name), "expected");
    entry.ignoreCase = false;
    QCOMPARE(entry.applyTo(name), name);
}

void TestRules::expressionError()
{
    // An empty result means that the pattern is valid, and the empty pattern counts as valid.
    QCOMPARE(ReplaceEntry::expressionError(u"^IMG_(\\d+)"_s), QString());
    QCOMPARE(ReplaceEntry::expressionError(QString()), QString());
    // In turn: an open group, a closing bracket with no opening one, an open character class, and
    // a repeat range whose minimum is above its maximum.
    for (const QString &pattern : { u"("_s, u"a)"_s, u"[a-"_s, u"x{2,1}"_s }) {
        const QString error = ReplaceEntry::expressionError(pattern);
        QVERIFY2(!error.isEmpty(), qPrintable(pattern));
        QCOMPARE(error, QRegExp(pattern).errorString());
    }
}

// Positions past the name differ by side: from the start abc at position 5 is padded with two
// spaces, from the end it is left without the text.
void TestRules::insertText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("start, front") << u"new_"_s << 0 << true << u"a.txt"_s << u"new_a.txt"_s;
    QTest::newRow("start, at end") << u"X"_s << 3 << true << u"abc"_s << u"abcX"_s;
    QTest::newRow("start, beyond end pads") << u"X"_s << 5 << true << u"abc"_s << u"abc  X"_s;
    QTest::newRow("end, after extension") << u"_x"_s << 0 << false << u"a.txt"_s << u"a.txt_x"_s;
    // photo.jpg has 9 characters, so position 4 from the end means index 5, in front of the dot.
    QTest::newRow("end, before extension")
        << u"_x"_s << 4 << false << u"photo.jpg"_s << u"photo_x.jpg"_s;
    QTest::newRow("end, whole length") << u"X"_s << 3 << false << u"abc"_s << u"Xabc"_s;
    QTest::newRow("end, beyond start") << u"X"_s << 5 << false << u"abc"_s << u"abc"_s;
    QTest::newRow("empty text") << QString() << 1 << true << u"abc"_s << u"abc"_s;
}

void TestRules::insertText()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, fromStart);
    QFETCH(QString, name);
    InsertTextEntry entry;
    entry.text = text;
    entry.position = position;
    entry.fromStart = fromStart;
    QTEST(entry.applyTo(name), "expected");
}

// The number is padded to leadingZeros plus one characters, so 2 gives 001 for 1, while 1234 is
// longer and stays whole.
void TestRules::enumerate_data()
{
    QTest::addColumn<int>("leadingZeros");
    QTest::addColumn<int>("startNumber");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zeros, row 0") << 2 << 1 << 0 << true << u"a.jpg"_s << 0 << u"001a.jpg"_s;
    QTest::newRow("zeros, row 2") << 2 << 1 << 0 << true << u"c.jpg"_s << 2 << u"003c.jpg"_s;
    QTest::newRow("initial, row 0") << 0 << 0 << 0 << true << u"a.jpg"_s << 0 << u"0a.jpg"_s;
    QTest::newRow("initial, row 10") << 0 << 0 << 0 << true << u"k.jpg"_s << 10 << u"10k.jpg"_s;
    QTest::newRow("longer number not cut") << 2 << 1234 << 0 << true << u"a"_s << 0 << u"1234a"_s;
    // -5 plus row 1 is -4, and the sign counts towards the width of four, which gives -004.
    QTest::newRow("sign before the zeros") << 3 << -5 << 0 << true << u"a"_s << 1 << u"-004a"_s;
    QTest::newRow("end, before extension")
        << 0 << 1 << 4 << false << u"photo.jpg"_s << 0 << u"photo1.jpg"_s;
    QTest::newRow("end, after extension") << 0 << 0 << 0 << false << u"a.txt"_s << 2 << u"a.txt2"_s;
    QTest::newRow("start, beyond end pads")
        << 0 << 5 << 10 << true << u"abc"_s << 0 << u"abc       5"_s;
    QTest::newRow("end, beyond start") << 0 << 0 << 5 << false << u"abc"_s << 0 << u"abc"_s;
}

void TestRules::enumerate()
{
    QFETCH(int, leadingZeros);
    QFETCH(int, startNumber);
    QFETCH(int, position);
    QFETCH(bool, fromStart);
    QFETCH(QString, name);
    QFETCH(int, row);
    // step keeps its default, and the rows expect it to be 1: start number 1 and row 2 give 3.
    EnumerateEntry entry;
    entry.leadingZeros = leadingZeros;
    entry.startNumber = startNumber;
    entry.position = position;
    entry.fromStart = fromStart;
    QTEST(entry.applyTo(name, row), "expected");
}

// The number is startNumber plus row times step; for each row number in rows, expected holds the
// name at the same place.
void TestRules::enumerateStep_data()
{
    QTest::addColumn<int>("startNumber");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("step 1 as before")
        << 1 << 1 << QList<int>{ 0, 1, 2 } << QStringList{ u"01a"_s, u"02a"_s, u"03a"_s };
    QTest::newRow("step 10") << 10 << 10 << QList<int>{ 0, 1, 2 }
                             << QStringList{ u"10a"_s, u"20a"_s, u"30a"_s };
    // From 3 in steps of -1, row 4 gives -1. The sign uses up the second of the two places, so
    // there is no zero.
    QTest::newRow("counting down")
        << 3 << -1 << QList<int>{ 0, 1, 2, 3, 4 }
        << QStringList{ u"03a"_s, u"02a"_s, u"01a"_s, u"00a"_s, u"-1a"_s };
    QTest::newRow("step 0 repeats")
        << 7 << 0 << QList<int>{ 0, 5 } << QStringList{ u"07a"_s, u"07a"_s };
    QTest::newRow("largest start") << 999'999'999 << 1 << QList<int>{ 0, 1 }
                                   << QStringList{ u"999999999a"_s, u"1000000000a"_s };
    // Beyond the range of int: worked out in 64 bits.
    QTest::newRow("largest start and step, far row")
        << 999'999'999 << 1'000'000 << QList<int>{ 3000, 10'000'000 }
        << QStringList{ u"3999999999a"_s, u"10000999999999a"_s };
    QTest::newRow("largest negative step, far row")
        << 0 << -1'000'000 << QList<int>{ 10'000'000 } << QStringList{ u"-10000000000000a"_s };
}

void TestRules::enumerateStep()
{
    QFETCH(int, startNumber);
    QFETCH(int, step);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, expected);
    EnumerateEntry entry;
    entry.startNumber = startNumber;
    entry.step = step;
    // Pads to two characters, which is why 1 shows up as 01a.
    entry.leadingZeros = 1;
    QStringList names;
    for (const int row : rows)
        names.append(entry.applyTo(u"a"_s, row));
    QCOMPARE(names, expected);
}

void TestRules::changeCase_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("ignoreExtension");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower, extension kept")
        << u"lower"_s << true << u"IMG_0042.JPG"_s << u"img_0042.JPG"_s;
    QTest::newRow("lower, extension too")
        << u"lower"_s << false << u"IMG_0042.JPG"_s << u"img_0042.jpg"_s;
    QTest::newRow("lower, no dot") << u"lower"_s << true << u"README"_s << u"readme"_s;
    // Just the part behind the last dot counts as the extension, so .tar is changed and .gz is
    // not.
    QTest::newRow("upper, last dot only")
        << u"upper"_s << true << u"archive.tar.gz"_s << u"ARCHIVE.TAR.gz"_s;
    // The one dot is at index 0, so the whole name counts as extension and nothing is left to
    // change.
    QTest::newRow("upper, dot file") << u"upper"_s << true << u".bashrc"_s << u".bashrc"_s;
    QTest::newRow("first, dot file") << u"first"_s << true << u".bashrc"_s << u".bashrc"_s;
    QTest::newRow("first, words") << u"first"_s << true << u"my holiday photo.jpg"_s
                                  << u"My Holiday Photo.jpg"_s;
    // With the extension included, the dot ends a word and jpg becomes Jpg.
    QTest::newRow("first, after the dot")
        << u"first"_s << false << u"my holiday photo.jpg"_s << u"My Holiday Photo.Jpg"_s;
    // Letters after the first of a word are left as they are, even capitals.
    QTest::newRow("first, never lowers")
        << u"first"_s << true << u"hELLO wORLD.txt"_s << u"HELLO WORLD.txt"_s;
    QTest::newRow("first, after digit")
        << u"first"_s << true << u"2nd try.txt"_s << u"2Nd Try.txt"_s;
    QTest::newRow("first, after apostrophe")
        << u"first"_s << true << u"don't stop.mp3"_s << u"Don'T Stop.mp3"_s;
    QTest::newRow("first, Latin-1 letters")
        << u"first"_s << true << u"élan vital.txt"_s << u"Élan Vital.txt"_s;
    // ß maps to itself as a single character and still counts as a letter for the next one.
    QTest::newRow("first, sharp s") << u"first"_s << true << u"ßa öl"_s << u"ßa Öl"_s;
    // The multiplication sign lies among the Latin-1 letters but is none, so b begins a new word.
    QTest::newRow("first, Latin-1 non-letter") << u"first"_s << true << u"a×b"_s << u"A×B"_s;
    QTest::newRow("first, Greek") << u"first"_s << true << u"αβγ δέλτα.txt"_s << u"Αβγ Δέλτα.txt"_s;
    QTest::newRow("first, Cyrillic")
        << u"first"_s << true << u"привет мир.txt"_s << u"Привет Мир.txt"_s;
    // U+10428 DESERET SMALL LETTER LONG I upper-cases to U+10400; both are surrogate pairs.
    QTest::newRow("first, surrogate letters")
        << u"first"_s << true << u"\U00010428\U00010428 \U00010428.txt"_s
        << u"\U00010400\U00010428 \U00010400.txt"_s;
    // The emoji is a surrogate pair too but not a letter, so the a behind it is raised.
    QTest::newRow("first, surrogate non-letter")
        << u"first"_s << true << u"\U0001F600a"_s << u"\U0001F600A"_s;
}

void TestRules::changeCase()
{
    QFETCH(QString, mode);
    QFETCH(bool, ignoreExtension);
    QFETCH(QString, name);
    ChangeCaseEntry entry;
    // The mode switches on one of the three flags. lowerCase must be cleared for the other two,
    // since a new entry starts with it on.
    entry.firstLetters = mode == u"first";
    entry.upperCase = mode == u"upper";
    entry.lowerCase = mode == u"lower";
    entry.ignoreExtension = ignoreExtension;
    QTEST(entry.applyTo(name), "expected");
}

void TestRules::properties_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // describe() runs while the rows are built. An entry is changed from row to row and keeps its
    // earlier values, so the order of these lines matters.
    TrimEntry trim;
    QTest::newRow("trim, start") << trim.describe() << u"0 - 1 / Start"_s;
    trim.position = 2;
    trim.length = 5;
    trim.fromStart = false;
    QTest::newRow("trim, end") << trim.describe() << u"2 - 5 / End"_s;

    ReplaceEntry replace;
    replace.searchText = u"IMG_"_s;
    replace.replaceText = u"Photo_"_s;
    QTest::newRow("replace") << replace.describe() << u"'IMG_' - 'Photo_'"_s;
    replace.replaceText.clear();
    QTest::newRow("replace, empty replacement") << replace.describe() << u"'IMG_' - ''"_s;
    // The search text looks like a placeholder. Filling in the texts with one arg() after the
    // other would replace it and give 'x' - 'x'.
    replace.searchText = u"%2"_s;
    replace.replaceText = u"x"_s;
    QTest::newRow("replace, placeholder in search") << replace.describe() << u"'%2' - 'x'"_s;
    // The note on case is added just when the flag is set; the rows above have none.
    replace.ignoreCase = true;
    QTest::newRow("replace, ignoring case") << replace.describe() << u"'%2' - 'x' / Ignore case"_s;

    InsertTextEntry insert;
    insert.text = u"new_"_s;
    QTest::newRow("insert, start") << insert.describe() << u"'new_' / Position 0 / Start"_s;
    insert.text = u"_v2"_s;
    insert.position = 4;
    insert.fromStart = false;
    QTest::newRow("insert, end") << insert.describe() << u"'_v2' / Position 4 / End"_s;

    EnumerateEntry enumerate;
    enumerate.startNumber = 1;
    // The leading zeros do not appear in the description.
    enumerate.leadingZeros = 3;
    QTest::newRow("enumerate, start")
        << enumerate.describe() << u"Start Number 1 / Position 0 / Start"_s;
    enumerate.startNumber = 0;
    enumerate.position = 3;
    enumerate.fromStart = false;
    QTest::newRow("enumerate, end")
        << enumerate.describe() << u"Start Number 0 / Position 3 / End"_s;
    // The step is part of the text when it is not the default, as the two rows before show.
    enumerate.step = -2;
    QTest::newRow("enumerate, step")
        << enumerate.describe() << u"Start Number 0 / Step -2 / Position 3 / End"_s;

    ChangeCaseEntry changeCase;
    QTest::newRow("case, lower") << changeCase.describe() << u"Lowercase letters"_s;
    changeCase.lowerCase = false;
    changeCase.upperCase = true;
    QTest::newRow("case, upper") << changeCase.describe() << u"Uppercase letters"_s;
    changeCase.upperCase = false;
    changeCase.firstLetters = true;
    QTest::newRow("case, first letters")
        << changeCase.describe() << u"Uppercase first letter of each word"_s;
}

void TestRules::properties()
{
    QFETCH(QString, text);
    QTEST(text, "expected");
}

void TestRules::chainFeedsEachEntryIntoTheNext()
{
    // Entries only point at their kind, so it is declared first and outlives them.
    const ReplaceRule kind;
    ReplaceEntry first;
    first.rule = &kind;
    first.searchText = u"a"_s;
    first.replaceText = u"b"_s;
    ReplaceEntry second;
    second.rule = &kind;
    second.searchText = u"b"_s;
    second.replaceText = u"c"_s;

    QCOMPARE(Rules::applyChain({}, u"a.txt"_s, 0), u"a.txt"_s);
    QCOMPARE(Rules::applyChain({ &first, &second }, u"a.txt"_s, 0), u"c.txt"_s);
    // In reverse, b finds nothing in a.txt and then a becomes b, so the order decides between
    // c.txt and b.txt.
    QCOMPARE(Rules::applyChain({ &second, &first }, u"a.txt"_s, 0), u"b.txt"_s);
    QCOMPARE(first.name(), u"Replace"_s);
    QCOMPARE(first.description(), u"'a' - 'b'"_s);
}

void TestRules::chainGivesEveryEntryTheSameRow()
{
    const EnumerateRule kind;
    EnumerateEntry first;
    first.rule = &kind;
    EnumerateEntry second;
    second.rule = &kind;
    second.startNumber = 10;
    second.position = 1;
    second.fromStart = false;
    // The first entry puts 0 + 3 in front of x. The second puts 10 + 3 one character before the
    // end of 3x, so 13 lands between 3 and x.
    QCOMPARE(Rules::applyChain({ &first, &second }, u"x"_s, 3), u"313x"_s);
}

void TestRules::entryWithoutKindYieldsEmptyTexts()
{
    TrimEntry orphan;
    QVERIFY(orphan.name().isEmpty());
    QVERIFY(orphan.description().isEmpty());
    // TrimEntry could work out a name, but apply() goes through the missing kind and so returns an
    // empty string, not the old name.
    QVERIFY(orphan.apply(u"a.txt"_s, 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
