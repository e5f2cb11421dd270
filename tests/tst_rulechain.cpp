// The rule chain as a file: every parameter of every kind survives a round trip, and files that
// are damaged, foreign or newer are refused whole.
#include "rules/changecaseentry.h"
#include "rules/enumerateentry.h"
#include "rules/insertmetadataentry.h"
#include "rules/inserttextentry.h"
#include "rules/replaceentry.h"
#include "rules/rulechainbounds.h"
#include "rules/rulechainxml.h"
#include "rules/trimentry.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What an entry holds, as one comparable text.
QString fields(const RuleEntry &entry)
{
    // The casts are tried one kind at a time and the first that fits builds the text. Flags print
    // as 0 or 1, so trim position 512, length 3, counted from the end gives "trim 512 3 0".
    if (const auto *e = dynamic_cast<const TrimEntry *>(&entry))
        return u"trim %1 %2 %3"_s.arg(e->position).arg(e->length).arg(e->fromStart);
    // Both texts go in with a single arg() call, so a %2 inside the search text is not taken for
    // the place of the replacement. The brackets make empty texts and outer spaces visible in a
    // failure.
    if (const auto *e = dynamic_cast<const ReplaceEntry *>(&entry))
        return u"replace [%1] [%2] %3 %4"_s.arg(e->searchText, e->replaceText)
            .arg(e->isRegExp)
            .arg(e->ignoreCase);
    if (const auto *e = dynamic_cast<const InsertTextEntry *>(&entry))
        return u"insert [%1] %2 %3"_s.arg(e->text).arg(e->position).arg(e->fromStart);
    if (const auto *e = dynamic_cast<const EnumerateEntry *>(&entry))
        return u"enumerate %1 %2 %3 %4 %5"_s.arg(e->startNumber)
            .arg(e->step)
            .arg(e->leadingZeros)
            .arg(e->position)
            .arg(e->fromStart);
    if (const auto *e = dynamic_cast<const ChangeCaseEntry *>(&entry))
        return u"case %1 %2 %3 %4"_s.arg(e->firstLetters)
            .arg(e->upperCase)
            .arg(e->lowerCase)
            .arg(e->ignoreExtension);
    // Enum values are printed as numbers, and -1 stands for an entry without a fallback field. A
    // null text and an empty one both print as [], so the comparison does not tell them apart.
    if (const auto *e = dynamic_cast<const InsertMetadataEntry *>(&entry))
        return u"metadata %1 [%2] [%3] %4 %5 else %6 shift %7 sub %8"_s.arg(int(e->field))
            .arg(e->dateFormat, e->fallback)
            .arg(e->position)
            .arg(e->fromStart)
            .arg(e->fallbackField ? int(*e->fallbackField) : -1)
            .arg(e->shiftMinutes)
            .arg(e->subSeconds);
    // Reached when no cast fits. A new kind of rule needs its own branch above, or its parameters
    // are not compared.
    return u"?"_s;
}

QByteArray chainFile(const QByteArray &rules, const QByteArray &version = "1")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RuleChain version=\"" + version + "\">"
        + rules + "</RuleChain>\n";
}

// Puts the given number of <a> elements, one inside the other, into a valid Trim rule. The root
// and the rule are two levels themselves, so the whole file is levels + 2 deep.
QByteArray nestedInRule(int levels)
{
    return chainFile("<Rule kind=\"Trim\" position=\"0\" length=\"1\" fromStart=\"true\">"
        + QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels) + "</Rule>");
}

// The search text goes into the attribute as it is, so callers can pass references such as &#10;
// or &e;. It must already be escaped.
QByteArray replaceRule(const QByteArray &search)
{
    // One element and four attributes make the five nodes that rulesAllowed divides by. An
    // attribute added or dropped here changes that count.
    return "<Rule kind=\"Replace\" search=\"" + search + "\" replacement=\"\" regExp=\"false\"/>";
}

// The root and its version are two nodes, a Replace rule and its attributes five.
constexpr int rulesAllowed = int((RuleChainBounds::maxNodes - 2) / 5);

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each row.
class TestRuleChain final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryParameter();
    void olderFileGetsDefaultsOfLaterParameters();
    void optionsRoundTrip();
    void refusedFiles_data();
    void refusedFiles();
    void chainsWithinTheLimitsAreRead_data();
    void chainsWithinTheLimitsAreRead();
};

void TestRuleChain::roundTripKeepsEveryParameter()
{
    std::vector<std::unique_ptr<RuleEntry>> owned;
    auto trim = std::make_unique<TrimEntry>();
    // 512 is the largest position a file may hold: refusedFiles has 513 refused.
    trim->position = 512;
    trim->length = 3;
    trim->fromStart = false;
    auto replace = std::make_unique<ReplaceEntry>();
    // Characters with a meaning in XML, one beyond 16 bits and a tab. XML turns a plain tab or
    // line break in an attribute into a space when reading, so this text and the next come back
    // intact only if the writer stores them as character references.
    replace->searchText = u"<&\"'> é 😀\t"_s;
    replace->replaceText = u"\\1 line\nbreak"_s;
    replace->isRegExp = true;
    replace->ignoreCase = true;
    auto insert = std::make_unique<InsertTextEntry>();
    // The outer spaces are part of the text and must not be trimmed on the way.
    insert->text = u"  spaces  "_s;
    insert->position = 7;
    auto enumerate = std::make_unique<EnumerateEntry>();
    // Start and step sit on the ends of their ranges, one positive and one negative, so a limit
    // that is off by one in the reader shows here.
    enumerate->startNumber = EnumerateEntry::maxStartNumber;
    enumerate->step = -EnumerateEntry::maxStep;
    enumerate->leadingZeros = 9;
    enumerate->position = 2;
    enumerate->fromStart = false;
    auto changeCase = std::make_unique<ChangeCaseEntry>();
    // The file holds the case as a single mode value, so lowerCase is cleared where firstLetters
    // is set.
    changeCase->lowerCase = false;
    changeCase->firstLetters = true;
    changeCase->ignoreExtension = false;
    auto metadata = std::make_unique<InsertMetadataEntry>();
    metadata->field = InsertMetadataEntry::Field::Artist;
    metadata->fallback = u"unknown"_s;
    // The null text is read back as null or empty. Either passes, as fields() prints both as [].
    metadata->dateFormat = QString();
    // A second metadata entry, because the fallback field is optional: the first one leaves it out
    // and this one sets it, along with a negative shift at its limit.
    auto dated = std::make_unique<InsertMetadataEntry>();
    dated->fallbackField = InsertMetadataEntry::Field::Modified;
    dated->shiftMinutes = -InsertMetadataEntry::maxShiftMinutes;
    dated->subSeconds = true;
    // The list borrows the entries. The unique_ptrs above own them and outlive both the writing
    // and the comparison.
    QList<RuleEntry *> chain;
    // The type of the initializer list is spelled out because the pointers are of different
    // classes and no common type could be deduced.
    for (RuleEntry *entry : std::initializer_list<RuleEntry *>{ trim.get(), replace.get(),
             insert.get(), enumerate.get(), changeCase.get(), metadata.get(), dated.get() })
        chain.append(entry);

    const QByteArray bytes = RuleChainXml::write(chain);
    // Looked up in the bytes, since the read result compared below does not show which format was
    // written.
    QVERIFY(bytes.contains("<RuleChain version=\"2\">"));
    const RuleChainXml::ReadResult result = RuleChainXml::read(bytes);
    QCOMPARE(result.status, RuleChainXml::ReadResult::Ok);
    QCOMPARE(result.message, QString());
    // This has to come before the loop: a failed QCOMPARE leaves the test, so the loop cannot
    // index past the entries that were read.
    QCOMPARE(result.entries.size(), size_t(chain.size()));
    for (qsizetype i = 0; i < chain.size(); ++i)
        QCOMPARE(fields(*result.entries[size_t(i)]), fields(*chain.at(i)));
    // The kind objects are not stored: the reader sets them.
    QVERIFY(result.entries.front()->rule == nullptr);
    // A chain without rules is a valid file that reads back as an empty chain.
    QCOMPARE(RuleChainXml::read(RuleChainXml::write({})).entries.size(), size_t(0));
}

void TestRuleChain::olderFileGetsDefaultsOfLaterParameters()
{
    // The rules lack ignoreCase, step, fallbackField, shiftMinutes and subSeconds. The reader
    // fills these in, while a parameter version 1 already had, such as replacement, is refused
    // when it is left out.
    const RuleChainXml::ReadResult result = RuleChainXml::read(
        chainFile("<Rule kind=\"Replace\" search=\"a\" replacement=\"b\" regExp=\"false\"/>"
                  "<Rule kind=\"Enumerate\" start=\"5\" leadingZeros=\"0\" position=\"0\" "
                  "fromStart=\"true\"/>"
                  "<Rule kind=\"InsertMetadata\" field=\"0\" dateFormat=\"yy\" fallback=\"\" "
                  "position=\"0\" fromStart=\"true\"/>"));
    QCOMPARE(result.status, RuleChainXml::ReadResult::Ok);
    QCOMPARE(fields(*result.entries.at(0)), u"replace [a] [b] 0 0"_s);
    // Start 5 comes from the file and the step of 1 is the default. Leading zeros 0, position 0
    // and fromStart 1 are from the file again.
    QCOMPARE(fields(*result.entries.at(1)), u"enumerate 5 1 0 0 1"_s);
    QCOMPARE(fields(*result.entries.at(2)), u"metadata 0 [yy] [] 0 1 else -1 shift 0 sub 0"_s);
    // The file has no Options element at all, which leaves the options at their defaults.
    QVERIFY(result.options == RuleChainOptions());
}

void TestRuleChain::optionsRoundTrip()
{
    // The chain written below is empty, so nothing but the options can make this test fail.
    RuleChainOptions options;
    options.whenTaken = RuleChainOptions::WhenTaken::AddNumber;
    options.numberPattern = u"_02"_s;
    options.companions = true;
    options.sidecarExtensions = QStringList{ u"xmp"_s, u"pp3"_s };
    const RuleChainXml::ReadResult result = RuleChainXml::read(RuleChainXml::write({}, options));
    QCOMPARE(result.status, RuleChainXml::ReadResult::Ok);
    QCOMPARE(int(result.options.whenTaken), int(RuleChainOptions::WhenTaken::AddNumber));
    QCOMPARE(result.options.numberPattern, u"_02"_s);
    QVERIFY(result.options.companions);
    QCOMPARE(result.options.sidecarExtensions, QStringList({ u"xmp"_s, u"pp3"_s }));
    // Attributes a file leaves out keep their defaults.
    const RuleChainXml::ReadResult sparse = RuleChainXml::read(
        chainFile("<Options whenTaken=\"leave\"/>", "2"));
    // This file has to say version 2: the same element in a version 1 file is refused, as a row of
    // refusedFiles checks.
    QCOMPARE(sparse.status, RuleChainXml::ReadResult::Ok);
    QCOMPARE(int(sparse.options.whenTaken), int(RuleChainOptions::WhenTaken::LeaveUnchanged));
    QCOMPARE(sparse.options.sidecarExtensions, RuleChainOptions::defaultSidecarExtensions());
}

void TestRuleChain::refusedFiles_data()
{
    // The message is the beginning of what the reader says. Rows whose reason comes from the XML
    // parser stop before its wording.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // A rule that reads without complaint, so the refusal of a row using it comes from what the
    // row adds.
    const QByteArray good = "<Rule kind=\"Trim\" position=\"0\" length=\"1\" fromStart=\"true\"/>";
    QTest::newRow("not XML") << QByteArray("just text") << int(RuleChainXml::ReadResult::Broken)
                             << u"The file is damaged (line 1: "_s;
    // The declaration with its line break is 39 bytes and the root's start tag 23. Sixty bytes
    // therefore end right after the version's 1, inside that tag.
    QTest::newRow("cut off") << chainFile(good).left(60) << int(RuleChainXml::ReadResult::Broken)
                             << u"The file is damaged"_s;
    QTest::newRow("empty file") << QByteArray() << int(RuleChainXml::ReadResult::Broken)
                                << u"The file is damaged"_s;
    QTest::newRow("settings file")
        << QByteArray("<?xml version=\"1.0\"?><Settings version=\"1.2.0.5\"/>")
        << int(RuleChainXml::ReadResult::Foreign) << u"The file is not a rule chain of Parlevo."_s;
    // One above the version 2 that write() produces.
    QTest::newRow("newer")
        << chainFile(good, "3") << int(RuleChainXml::ReadResult::Newer)
        << u"The rule chain was saved by a newer version of Parlevo (format 3;"_s;
    QTest::newRow("unknown choice when a name is taken")
        << chainFile("<Options whenTaken=\"sometimes\"/>" + good, "2")
        << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the value \"sometimes\" of whenTaken"_s;
    QTest::newRow("companions not a flag")
        << chainFile("<Options companions=\"yes\"/>" + good, "2")
        << int(RuleChainXml::ReadResult::Broken) << u"The file is damaged (line 2: the value"_s;
    QTest::newRow("options in a file of version 1")
        << chainFile("<Options whenTaken=\"number\"/>" + good)
        << int(RuleChainXml::ReadResult::Broken) << u"The file is damaged (line 2:"_s;
    // The root has the right name, so an unusable version counts as damage and not as a foreign
    // file.
    QTest::newRow("no version") << chainFile(good, "x") << int(RuleChainXml::ReadResult::Broken)
                                << u"The file is damaged (it has no valid version)."_s;
    // The first rule alone would be read. It must not be handed out when a later one fails.
    QTest::newRow("unknown kind, after a good rule")
        << chainFile(good + "<Rule kind=\"Shuffle\"/>") << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the rule kind \"Shuffle\" is unknown)."_s;
    QTest::newRow("value out of range")
        << chainFile("<Rule kind=\"Trim\" position=\"513\" length=\"1\" fromStart=\"true\"/>")
        << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the value \"513\" of position cannot be used)."_s;
    // A parameter left out is reported with an empty value, but it is not the same as an empty
    // one: replaceRule writes replacement="" and is accepted.
    QTest::newRow("missing value")
        << chainFile("<Rule kind=\"Replace\" search=\"a\" regExp=\"false\"/>")
        << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the value \"\" of replacement cannot be used)."_s;
    QTest::newRow("not a flag") << chainFile(
        "<Rule kind=\"Trim\" position=\"0\" length=\"1\" fromStart=\"yes\"/>")
                                << int(RuleChainXml::ReadResult::Broken)
                                << u"The file is damaged (line 2: the value"_s;
    QTest::newRow("unknown case mode")
        << chainFile("<Rule kind=\"ChangeCase\" mode=\"wavy\" ignoreExtension=\"true\"/>")
        << int(RuleChainXml::ReadResult::Broken) << u"The file is damaged (line 2: the value"_s;
    // The number still fits an int, so it is the range check that has to refuse it, not the
    // conversion.
    QTest::newRow("start beyond the page")
        << chainFile("<Rule kind=\"Enumerate\" start=\"1000000000\" leadingZeros=\"0\" "
                     "position=\"0\" fromStart=\"true\"/>")
        << int(RuleChainXml::ReadResult::Broken) << u"The file is damaged (line 2: the value"_s;
    // The tag is left open for a row to add its own attribute and the end. Up to here it matches a
    // rule that olderFileGetsDefaultsOfLaterParameters reads.
    const QByteArray metadata = "<Rule kind=\"InsertMetadata\" field=\"0\" dateFormat=\"yy\" "
                                "fallback=\"\" position=\"0\" fromStart=\"true\" ";
    QTest::newRow("another date that is no date")
        << chainFile(metadata + "fallbackField=\"5\"/>") << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the value \"5\" of fallbackField cannot be used)."_s;
    // 600000 / 60 is exactly 10,000 hours, and that much is already refused.
    QTest::newRow("clock shift beyond ten thousand hours")
        << chainFile(metadata + "shiftMinutes=\"600000\"/>")
        << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the value \"600000\" of shiftMinutes cannot be used)."_s;
    // An unknown element beside the rules is refused, while the <a> elements inside a rule are let
    // through up to the depth limit.
    QTest::newRow("other element")
        << chainFile(good + "<Note/>") << int(RuleChainXml::ReadResult::Broken)
        << u"The file is damaged (line 2: the element \"Note\""_s;

    // Refused by the limits, before a tree is built: each of these took seconds or gigabytes.
    const int broken = int(RuleChainXml::ReadResult::Broken);
    // 100,000 times 3 + 4 bytes is 700,000, below 1 MiB, so the depth and not the size is what
    // refuses it.
    QTest::newRow("100,000 levels deep")
        << chainFile(QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000))
        << broken << u"The file is damaged (line 2: its elements are nested too deep)."_s;
    // maxDepth - 1 elements inside the root and the rule make maxDepth + 1 levels.
    QTest::newRow("one level too deep")
        << nestedInRule(RuleChainBounds::maxDepth - 1) << broken
        << u"The file is damaged (line 2: its elements are nested too deep)."_s;
    // The attributes share one name, which is an XML error too. The expected message means that
    // the count stops the reading before the repeated name is reported.
    QTest::newRow("60,000 attributes")
        << chainFile("<Rule kind=\"Trim\" " + QByteArray("a0=\"\" ").repeated(60000) + "/>")
        << broken << u"The file is damaged (line 2: an element has too many attributes)."_s;
    // With n = rulesAllowed, the division rounds down, so 2 + 5 * (n + 1) is more than maxNodes.
    QTest::newRow("too many rules")
        << chainFile(replaceRule("x").repeated(rulesAllowed + 1)) << broken
        << u"The file is damaged (line 2: it has too many elements)."_s;
    // The search text alone is as large as the limit, and the tags around it push the file over.
    // The message has no line number, unlike those found while reading.
    QTest::newRow("over 1 MiB") << chainFile(replaceRule(QByteArray(RuleChainBounds::maxSize, 'x')))
                                << broken << u"The file is damaged (it is larger than 1 MiB)."_s;
    // 500,000 bytes and a single rule pass the limits on size and elements, which leaves the
    // number of character references.
    QTest::newRow("long text full of line breaks")
        << chainFile(replaceRule(QByteArray("&#10;").repeated(100000))) << broken
        << u"The file is damaged (line 2: it has too many special characters)."_s;
    QTest::newRow("entity of its own document type")
        << QByteArray("<!DOCTYPE RuleChain [<!ENTITY e \"x\">]><RuleChain version=\"1\">"
                      "<Rule kind=\"Replace\" search=\"&e;\" replacement=\"\" regExp=\"false\"/>"
                      "</RuleChain>")
        << broken << u"The file is damaged (line 1: it has a document type declaration)."_s;
    QTest::newRow("undeclared entity")
        << chainFile(replaceRule("&e;")) << broken << u"The file is damaged (line 2: "_s;
}

void TestRuleChain::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Runs once for each row, with the status passed as an int so that the table needs no type of
    // its own.
    const RuleChainXml::ReadResult result = RuleChainXml::read(bytes);
    QCOMPARE(int(result.status), status);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    // Nothing read before the error may be left in the result.
    QVERIFY(result.entries.empty());
}

// The limits leave room for any chain the program writes and for what a later version may add.
void TestRuleChain::chainsWithinTheLimitsAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rules");

    // maxDepth - 2 elements plus the root and the rule are exactly maxDepth levels, one fewer than
    // the refused row.
    QTest::newRow("nested as deep as allowed") << nestedInRule(RuleChainBounds::maxDepth - 2) << 1;
    QTest::newRow("as many rules as allowed")
        << chainFile(replaceRule("x").repeated(rulesAllowed)) << rulesAllowed;
    // The value is 19 bytes repeated 1000 times. Its 1000 references are read, where the 100,000
    // of refusedFiles are not.
    QTest::newRow("a thousand lines in a value")
        << chainFile(replaceRule(QByteArray("a line of text&#10;").repeated(1000))) << 1;
}

void TestRuleChain::chainsWithinTheLimitsAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rules);
    const RuleChainXml::ReadResult result = RuleChainXml::read(bytes);
    // On failure this prints the reader's own reason, which says which limit was hit.
    QVERIFY2(result.status == RuleChainXml::ReadResult::Ok, qPrintable(result.message));
    QCOMPARE(result.entries.size(), size_t(rules));
}

// Reading and writing chains needs no window system, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestRuleChain)
#include "tst_rulechain.moc"
