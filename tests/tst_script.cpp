// The Script rule: what scripts make of names, every way a script can fail, its sandbox and
// limits, its stored form, and engines on several threads at once.
#include "metadata/filemetadata.h"
#include "rules/rulechainxml.h"
#include "rules/scriptengine.h"
#include "rules/scriptentry.h"
#include "rules/scriptrule.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    QString name;
    QStringList problems;
};

Outcome applyScript(const QString &code, const QString &name, int row = 0)
{
    ScriptEntry entry;
    entry.code = code;
    ChainNotes notes;
    RuleContext context{ u"/photos/"_s + name, nullptr, u"orig.txt"_s, 3 };
    Outcome outcome;
    outcome.name = entry.applyTo(name, row, context, notes);
    outcome.problems = notes.problems;
    return outcome;
}

} // namespace

class TestScript final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper") << u"return name.toUpperCase();"_s << u"a.txt"_s << 0 << u"A.TXT"_s;
        QTest::newRow("swap halves")
            << u"var p = stem.split(' - ');\nreturn p.length == 2 ? p[1] + ' - ' + p[0] + '.' + ext : name;"_s
            << u"Artist - Title.mp3"_s << 0 << u"Title - Artist.mp3"_s;
        QTest::newRow("number drafts only")
            << u"return stem.indexOf('draft') >= 0 ? stem + '_' + (index + 1) + '.' + ext : name;"_s
            << u"draft.doc"_s << 4 << u"draft_5.doc"_s;
        QTest::newRow("not a draft")
            << u"return stem.indexOf('draft') >= 0 ? stem + '_' + (index + 1) + '.' + ext : name;"_s
            << u"final.doc"_s << 4 << u"final.doc"_s;
        QTest::newRow("season and episode")
            << u"var m = name.match(/^(.*)\\.S(\\d+)E(\\d+)/);\nreturn m ? m[1] + ' ' + Number(m[2]) + 'x' + m[3] : name;"_s
            << u"Show.S01E02.720p.mkv"_s << 0 << u"Show 1x02"_s;
        QTest::newRow("context")
            << u"return [folder, original, folderIndex, ext, stem].join('|');"_s << u"x.tar.gz"_s
            << 0 << u"/photos|orig.txt|3|gz|x.tar"_s;
        QTest::newRow("no extension")
            << u"return stem + '[' + ext + ']';"_s << u"README"_s << 0 << u"README[]"_s;
    }
    void names()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(QString, expected);
        const Outcome outcome = applyScript(code, name, row);
        QCOMPARE(outcome.problems, QStringList());
        QCOMPARE(outcome.name, expected);
    }

    // Each failure leaves the name as it was and says why.
    void failures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("syntax error")
            << u"var x = 1;\nreturn f(;"_s << u"does not compile on line 2"_s;
        QTest::newRow("throws") << u"\n\nthrow new Error('boom');"_s
                                << u"failed on line 3: Error: boom"_s;
        QTest::newRow("number") << u"return 5;"_s << u"returned a number, not a text"_s;
        QTest::newRow("nothing") << u"name.toUpperCase();"_s << u"returned nothing"_s;
        QTest::newRow("object") << u"return {};"_s << u"returned an object"_s;
        QTest::newRow("endless loop") << u"while (true) {}"_s << u"ran over its time"_s;
        QTest::newRow("deep recursion")
            << u"function f(n) { return f(n + 1); }\nreturn f(0);"_s << u"RangeError"_s;
        QTest::newRow("huge repeat") << u"return 'x'.repeat(1e9);"_s << u"too long"_s;
        QTest::newRow("huge fill")
            << u"var a = new Array(1e9);\na.fill(0);\nreturn name;"_s << u"too long"_s;
        QTest::newRow("huge join")
            << u"var a = new Array(1e5);\na.fill('x'.repeat(1e5));\nreturn a.join('');"_s
            << u"too long"_s;
        QTest::newRow("huge JSON")
            << u"return JSON.stringify([new Array(1e8)]);"_s << u"too long"_s;
        QTest::newRow("huge pad") << u"return name.padStart(5e8);"_s << u"too long"_s;
        QTest::newRow("growing list")
            << u"var a = [];\nwhile (true) a.push('abcdefgh' + a.length);"_s
            << u"ran over its time"_s;
        QTest::newRow("long result") << u"return 'x'.repeat(5000);"_s << u"at most 4096"_s;
    }
    void failures()
    {
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const Outcome outcome = applyScript(code, u"keep.txt"_s);
        QCOMPARE(outcome.name, u"keep.txt"_s);
        QCOMPARE(outcome.problems.size(), 1);
        QVERIFY2(outcome.problems.first().contains(reason), qPrintable(outcome.problems.first()));
    }

    void onlyTheLanguageIsThere()
    {
        const Outcome outcome = applyScript(
            u"return [typeof console, typeof print, typeof Qt, typeof XMLHttpRequest, typeof require, typeof gc, typeof Uint8Array, typeof ArrayBuffer, typeof Math, typeof JSON].join(',');"_s,
            u"a"_s);
        QCOMPARE(outcome.name,
            u"undefined,undefined,undefined,undefined,undefined,undefined,undefined,undefined,object,object"_s);
    }

    // What one script changes, another does not see.
    void scriptsDoNotMeet()
    {
        QCOMPARE(applyScript(
                     u"leak = 1; String.prototype.toUpperCase = null; Math.PI = 3; return name;"_s,
                     u"a"_s)
                     .name,
            u"a"_s);
        QCOMPARE(applyScript(u"return typeof leak + name.toUpperCase() + Math.PI;"_s, u"a"_s).name,
            u"undefinedA3.141592653589793"_s);
    }

    // A script that keeps running over its time is not started again, so a long list does not
    // take the budget once per file.
    void overrunsStopTheScript()
    {
        const QString code = u"while (true) {} // overruns"_s;
        for (int i = 0; i < ScriptEngine::overrunsAllowed; ++i)
            QVERIFY(applyScript(code, u"a"_s).problems.first().contains(u"was stopped"_s));
        QVERIFY(applyScript(code, u"a"_s).problems.first().contains(u"is not run again"_s));
        // The engine is usable for other scripts.
        QCOMPARE(applyScript(u"return name + '!';"_s, u"a"_s).name, u"a!"_s);
    }

    void checkTellsTheLine()
    {
        const ScriptEngine::Result result
            = ScriptEngine::forThisThread().check(u"var a = 1;\n\nreturn (;"_s);
        QVERIFY(!result.ok);
        QCOMPARE(result.line, 3);
        QVERIFY(ScriptEngine::forThisThread().check(u"return name;"_s).ok);
    }

    void fieldsWhenAskedFor()
    {
        FileMetadata fields;
        fields.artist = u"Ann"_s;
        fields.track = 7;
        const QVariantMap values = ScriptEntry::fieldValues(fields);
        QCOMPARE(values.value(u"artist"_s).toString(), u"Ann"_s);
        QCOMPARE(values.value(u"track"_s).toInt(), 7);
        QVERIFY(!values.contains(u"album"_s));
        ScriptRule kind;
        ScriptEntry entry;
        QVERIFY(!kind.readsFileFields(entry));
        entry.withFields = true;
        QVERIFY(kind.readsFileFields(entry));
    }

    void storedWithTheChain()
    {
        ScriptEntry entry;
        entry.code = u"var a = \"<&>\";\n\treturn a + name;"_s;
        entry.withFields = true;
        const QByteArray bytes = RuleChainXml::write({ &entry });
        RuleChainXml::ReadResult read = RuleChainXml::read(bytes);
        QCOMPARE(read.status, RuleChainXml::ReadResult::Ok);
        QCOMPARE(read.entries.size(), size_t(1));
        const auto *back = dynamic_cast<const ScriptEntry *>(read.entries.front().get());
        QVERIFY(back);
        QCOMPARE(back->code, entry.code);
        QVERIFY(back->withFields);
        QCOMPARE(RuleChainXml::kindOf(*back), u"Script"_s);
    }

    // One engine per thread: copies of a chain name files on several threads at once.
    void enginesOnSeveralThreads()
    {
        constexpr int threads = 4;
        constexpr int names = 2000;
        std::vector<QString> last(threads);
        std::vector<std::unique_ptr<QThread>> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back(QThread::create([t, &last] {
                ScriptEntry entry;
                entry.code = u"return name.toUpperCase() + index;"_s;
                for (int i = 0; i < names; ++i) {
                    ChainNotes notes;
                    last[size_t(t)] = entry.applyTo(u"f%1_"_s.arg(t), i, RuleContext(), notes);
                }
            }));
            workers.back()->start();
        }
        for (auto &worker : workers)
            QVERIFY(worker->wait());
        for (int t = 0; t < threads; ++t)
            QCOMPARE(last[size_t(t)], u"F%1_%2"_s.arg(t).arg(names - 1));
    }
};

QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
