// The Script rule: what scripts make of names, every way a script can fail, its sandbox and
// limits, its stored form, and engines on several threads at once.
#include "metadata/filemetadata.h"
#include "rules/rulechainxml.h"
#include "rules/rulepage.h"
#include "rules/scriptengine.h"
#include "rules/scriptentry.h"
#include "rules/scripthelperpool.h"
#include "rules/scriptrule.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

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

// A figure of /proc/self/status, in kB; -1 when it is not there.
qint64 statusKb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(key + ':')))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The script helpers running now whose parent is that process.
QList<qint64> helpersOf(qint64 parent)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, the fields after it do not.
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (text.contains("(parlevo-script)") && fields.size() > 1 && fields.at(0) != "Z"
            && fields.at(1).toLongLong() == parent)
            found.append(pid);
    }
    return found;
}

} // namespace

class TestScript final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A smaller limit than the program's is met sooner, on a loaded machine too.
        ScriptHelperPool::instance().setMemoryLimit(qint64(256) << 20);
    }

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

    // What would take the program's memory or hang it ends in the helper: the row keeps its name
    // with the reason, the program's own memory stays small, and the next name is named by a
    // fresh helper.
    void hostileScriptsEndInTheHelper_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("reason");
        // Whichever limit it meets first stops it.
        QTest::newRow("string doubled")
            << u"var s = name;\nwhile (true) { s = s + s; if (s == name) break; }"_s
            << u"memory|time"_s;
        // One step of native code that the time budget cannot stop.
        QTest::newRow("text replaced natively")
            << u"return /x/g[Symbol.replace]('x'.repeat(1e6), name.repeat(1e5));"_s << u"memory"_s;
        QTest::newRow("array grown")
            << u"var a = [];\nfor (var i = 0; ; ++i) a[i] = name + i;"_s << u"time|memory"_s;
        QTest::newRow("deep recursion")
            << u"function f(n) { return [f(n + 1), n]; }\nreturn f(0);"_s << u"RangeError"_s;
        QTest::newRow("endless loop") << u"for (;;) {}"_s << u"ran over its time"_s;
    }
    void hostileScriptsEndInTheHelper()
    {
        QFETCH(QString, code);
        QFETCH(QString, reason);
        const qint64 before = statusKb("VmHWM");
        const Outcome outcome = applyScript(code, u"keep.txt"_s);
        QCOMPARE(outcome.name, u"keep.txt"_s);
        QCOMPARE(outcome.problems.size(), 1);
        QVERIFY2(outcome.problems.first().contains(QRegularExpression(reason)),
            qPrintable(outcome.problems.first()));
        // The helper may grow to its limit; this process must not grow with it.
        QVERIFY2(statusKb("VmHWM") - before < 64 * 1024,
            qPrintable(u"%1 kB before, %2 kB after"_s.arg(before).arg(statusKb("VmHWM"))));
        QCOMPARE(applyScript(u"return name + '!';"_s, u"next.txt"_s).name, u"next.txt!"_s);
    }

    // Names in one go, as run() one by one; a name in the middle that ends the helper is the one
    // marked, and the names after it are named.
    void namesInOneGo()
    {
        std::vector<ScriptEngine::Input> inputs(5);
        for (int i = 0; i < 5; ++i) {
            inputs[size_t(i)].name = u"f%1"_s.arg(i);
            inputs[size_t(i)].index = i;
        }
        const std::vector<ScriptEngine::Result> results = ScriptEngine::forThisThread().runAll(
            u"if (index == 2) return /x/g[Symbol.replace]('x'.repeat(1e6), name.repeat(1e5));\nreturn name + index;"_s,
            inputs);
        QCOMPARE(results.size(), size_t(5));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(results[size_t(i)].ok, i != 2);
            if (i != 2)
                QCOMPARE(results[size_t(i)].name, u"f%1%1"_s.arg(i));
        }
        QVERIFY2(results[2].error.contains(u"memory"_s), qPrintable(results[2].error));
    }

    // A helper killed from outside is replaced for the next name; one that stops answering
    // costs that name and is replaced too.
    void brokenHelperIsReplaced_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reason");
        QTest::newRow("killed") << int(SIGKILL) << u"a2"_s << QString();
        QTest::newRow("stopped") << int(SIGSTOP) << u"a"_s << u"ran over its time"_s;
    }
    void brokenHelperIsReplaced()
    {
        QFETCH(int, signal);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        const qint64 self = QCoreApplication::applicationPid();
        // Idle helpers of earlier tests go first: the name below then has the only one.
        for (qint64 helper : helpersOf(self))
            ::kill(pid_t(helper), SIGKILL);
        QTRY_VERIFY(helpersOf(self).isEmpty());
        QCOMPARE(applyScript(u"return name + 1;"_s, u"a"_s).name, u"a1"_s);
        const QList<qint64> helpers = helpersOf(self);
        QCOMPARE(helpers.size(), 1);
        ::kill(pid_t(helpers.first()), signal);
        if (signal == SIGKILL)
            QTRY_VERIFY(helpersOf(self).isEmpty());
        const Outcome outcome = applyScript(u"return name + 2;"_s, u"a"_s);
        QCOMPARE(outcome.name, expected);
        QCOMPARE(outcome.problems.isEmpty(), reason.isEmpty());
        if (!reason.isEmpty())
            QVERIFY2(
                outcome.problems.first().contains(reason), qPrintable(outcome.problems.first()));
        QCOMPARE(applyScript(u"return name + 3;"_s, u"a"_s).name, u"a3"_s);
    }

    // The helpers end with the program, even one in the middle of a script.
    void helpersEndWithTheProgram()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QDir(folder.path()).mkdir(u"files"_s);
        for (int i = 0; i < 200; ++i) {
            QFile file(folder.filePath(u"files/f%1.txt"_s.arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ScriptEntry entry;
        entry.code = u"var end = Date.now() + 90;\nwhile (Date.now() < end) {}\nreturn name;"_s;
        QFile chain(folder.filePath(u"chain.xml"_s));
        QVERIFY(chain.open(QIODevice::WriteOnly));
        chain.write(RuleChainXml::write({ &entry }));
        chain.close();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PARLEVO_BUILD_DIR "/parlevo"),
            { u"rename"_s, u"--chain"_s, chain.fileName(), u"--dry-run"_s,
                folder.filePath(u"files"_s) });
        QVERIFY(program.waitForStarted());
        QList<qint64> helpers;
        QTRY_VERIFY_WITH_TIMEOUT(!(helpers = helpersOf(program.processId())).isEmpty(), 30000);
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished());
        // The helper is reparented once it dies; until then it is still the program's.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::none_of(helpers.cbegin(), helpers.cend(),
                [](qint64 pid) { return QFile::exists(u"/proc/%1/exe"_s.arg(pid)); }),
            30000);
    }

    // The page runs the example away from the window's thread: a script that takes its whole
    // time leaves the window free, and its reason shows once it is back.
    void pageRunsTheExampleAway()
    {
        ScriptRule kind;
        const std::unique_ptr<RulePage> page(kind.createPage(nullptr));
        auto *editor = page->findChild<QPlainTextEdit *>();
        auto *typingPause = page->findChild<QTimer *>();
        QLabel *example = nullptr;
        QLabel *problem = nullptr;
        for (QLabel *label : page->findChildren<QLabel *>()) {
            if (label->accessibleName() == u"Example"_s && label->textInteractionFlags())
                example = label;
            if (label->toolTip().startsWith(u"Why the script"_s))
                problem = label;
        }
        QVERIFY(editor && typingPause && example && problem);
        page->setSample(u"/home/user/photo.jpg"_s, 2);
        editor->setPlainText(u"return stem.toUpperCase() + index + '.' + ext;"_s);
        QTRY_COMPARE_WITH_TIMEOUT(example->text(), u"photo.jpg \u2192 PHOTO2.jpg"_s, 30000);

        QString shownAtOnce;
        connect(typingPause, &QTimer::timeout, this, [&] { shownAtOnce = example->text(); });
        editor->setPlainText(u"for (;;) {}"_s);
        QTRY_VERIFY_WITH_TIMEOUT(problem->text().contains(u"ran over its time"_s), 30000);
        QCOMPARE(shownAtOnce, u"photo.jpg \u2192 PHOTO2.jpg"_s);
        QCOMPARE(example->text(), u"\u2014"_s);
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

    // A script that keeps running over its time, or out of memory, is not started again, so a
    // long list does not take the budget, or start a helper, once per file.
    void failuresStopTheScript_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("allowed");
        QTest::newRow("overruns") << u"while (true) {} // overruns"_s
                                  << ScriptEngine::overrunsAllowed;
        QTest::newRow("out of memory")
            << u"return /x/g[Symbol.replace]('x'.repeat(1e6), 'y'.repeat(1e5));"_s
            << ScriptEngine::outOfMemoryAllowed;
    }
    void failuresStopTheScript()
    {
        QFETCH(QString, code);
        QFETCH(int, allowed);
        for (int i = 0; i < allowed; ++i)
            QVERIFY(applyScript(code, u"a"_s).problems.first().contains(u"was stopped"_s));
        QVERIFY(applyScript(code, u"a"_s).problems.first().contains(u"is not run again"_s));
        // Other scripts still run.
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

QTEST_MAIN(TestScript)
#include "tst_script.moc"
