// The commands without a window, as real processes: rename (dry run, run, each exit status,
// signals and a closed output) and undo, and a command beside a window on the same data folder.
#include "base/journallock.h"
#include "mainwindow/mainwindow.h"
#include "rules/enumerateentry.h"
#include "rules/replaceentry.h"
#include "rules/rulechainoptions.h"
#include "rules/rulechainxml.h"
#include "rules/scriptentry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral(PARLEVO_BUILD_DIR "/parlevo");

// What one finished command left behind. A status of -1 means that it did not start, ran out of
// time or crashed, so it matches none of the expected exit codes. json() gives an empty object for
// output that is not a JSON object, and lookups in it then yield 0, false or an empty string.
struct Result
{
    int status = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

// Builds a chain with a single replace rule and returns it as the XML a preset or chain file
// holds. The entry lives on the stack, which suffices because the bytes are complete before it
// goes.
QByteArray replaceChain(
    const QString &search, const QString &replacement, const RuleChainOptions &options = {})
{
    ReplaceEntry entry;
    entry.searchText = search;
    entry.replaceText = replacement;
    return RuleChainXml::write({ &entry }, options);
}

} // namespace

// Runs the built program against two temporary folders: home holds its data (presets and
// journals), files holds what is renamed. A test creates files with makeFiles(), calls run() and
// then compares the exit status, the output and names(), the folder's real content. Because the
// processes share home within a test, an undo finds the journal of the rename before it, while
// init() keeps tests apart with new folders.
class TestCommands final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        files = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid() && files->isValid());
        // This must match the XDG_DATA_HOME that start() sets, which is home's "share" folder,
        // plus the program's own Wendrix/Parlevo below it. Otherwise the commands would not find
        // the presets written here.
        dataDir = home->filePath(u"share/Wendrix/Parlevo"_s);
        QVERIFY(QDir().mkpath(dataDir + u"/presets"_s));
        // The preset "ab" turns "a" into "b", so "a1.txt" becomes "b1.txt" and "c.txt" keeps its
        // name. Most tests build on it.
        writeFile(dataDir + u"/presets/ab.xml"_s, replaceChain(u"a"_s, u"b"_s));
        language = u"C.UTF-8"_s;
    }
    void cleanup()
    {
        // The window works on the data folder inside home, so it has to go before that folder is
        // deleted.
        window.reset();
        files.reset();
        home.reset();
    }

    void dryRunShowsTheTableAndRenamesNothing()
    {
        makeFiles({ u"a1.txt"_s, u"a2.txt"_s, u"c.txt"_s });
        const Result result
            = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--dry-run"_s, files->path() });
        QCOMPARE(result.status, 0);
        const QString table = QString::fromUtf8(result.out);
        // The columns are padded to a common width: "rename" takes five spaces and "unchanged"
        // two, so both names start at the twelfth character. "c.txt" is one shorter than "a1.txt"
        // and gets one more space before the arrow.
        QVERIFY2(table.contains(u"rename     a1.txt \u2192 b1.txt"_s), result.out.constData());
        QVERIFY(table.contains(u"unchanged  c.txt  \u2192 c.txt"_s));
        QVERIFY(table.endsWith(u"3 files: 2 to rename, 1 unchanged, 0 conflicts\n"_s));
        QCOMPARE(names(), (QStringList{ u"a1.txt"_s, u"a2.txt"_s, u"c.txt"_s }));
    }

    // "a" and "b" both become "b": the second is a conflict, in the JSON and the exit status.
    void dryRunConflictInJson()
    {
        makeFiles({ u"a.txt"_s, u"b.txt"_s, u"x.txt"_s });
        // Only "a.txt" and "x.txt" are listed. The name "b.txt" is taken by a file on disk that is
        // not part of the plan, which is why the status is targetExists.
        const Result result = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--dry-run"_s,
            u"--json"_s, files->filePath(u"a.txt"_s), files->filePath(u"x.txt"_s) });
        QCOMPARE(result.status, 1);
        const QJsonObject plan = result.json().value(u"plan"_s).toObject();
        QCOMPARE(plan.value(u"conflicts"_s).toInt(), 1);
        const QJsonObject first = plan.value(u"files"_s).toArray().at(0).toObject();
        QCOMPARE(first.value(u"oldName"_s).toString(), u"a.txt"_s);
        QCOMPARE(first.value(u"newName"_s).toString(), u"b.txt"_s);
        QCOMPARE(first.value(u"status"_s).toString(), u"targetExists"_s);
        QVERIFY(!first.value(u"reason"_s).toString().isEmpty());
        QCOMPARE(first.value(u"folder"_s).toString(), files->path());
        QCOMPARE(names(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"x.txt"_s }));
    }

    // The chain's choice for a taken name holds in the command as in the window: "a.txt" wants
    // "b.txt", which a file outside the list keeps.
    void whenANameIsTaken_data()
    {
        // The columns planned, newName and noted describe the dry run's entry for "a.txt", while
        // after is the folder once the real run is over. The status holds for both runs. whenTaken
        // travels as an int and is cast back in the test.
        QTest::addColumn<int>("whenTaken");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("noted");
        QTest::addColumn<QStringList>("after");
        using W = RuleChainOptions::WhenTaken;
        QTest::newRow("mark conflict")
            << int(W::MarkConflict) << u" (2)"_s << 1 << u"targetExists"_s << u"b.txt"_s << false
            << QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s };
        // The pattern goes between the stem and the extension, so "b.txt" gives "b (2).txt". In
        // the list after, it comes before "b.txt" because a space sorts before a dot.
        QTest::newRow("add a number")
            << int(W::AddNumber) << u" (2)"_s << 0 << u"rename"_s << u"b (2).txt"_s << true
            << QStringList{ u"b (2).txt"_s, u"b.txt"_s, u"c.txt"_s };
        QTest::newRow("add a number, own pattern")
            << int(W::AddNumber) << u"_02"_s << 0 << u"rename"_s << u"b_02.txt"_s << true
            << QStringList{ u"b.txt"_s, u"b_02.txt"_s, u"c.txt"_s };
        // Leaving the file alone counts as success, so the status is 0 although "a.txt" did not
        // get the name the chain asked for. The note still tells why.
        QTest::newRow("leave unchanged")
            << int(W::LeaveUnchanged) << u" (2)"_s << 0 << u"unchanged"_s << u"a.txt"_s << true
            << QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s };
    }
    // Goes through the same chain four ways: a dry run as JSON, a dry run as a table, the real run
    // and, where something was renamed, an undo. The plan shown beforehand must agree with what
    // the real run does.
    void whenANameIsTaken()
    {
        QFETCH(int, whenTaken);
        QFETCH(QString, pattern);
        QFETCH(int, status);
        QFETCH(QString, planned);
        QFETCH(QString, newName);
        QFETCH(bool, noted);
        QFETCH(QStringList, after);
        RuleChainOptions options;
        options.whenTaken = RuleChainOptions::WhenTaken(whenTaken);
        options.numberPattern = pattern;
        // The chain file lies in home and not among the files, so names() does not pick it up.
        writeFile(home->filePath(u"taken.xml"_s), replaceChain(u"a"_s, u"b"_s, options));
        makeFiles({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
        // "b.txt" is left out on purpose: were it listed, it would be part of the plan and not a
        // name held from outside.
        const QStringList listed{ files->filePath(u"a.txt"_s), files->filePath(u"c.txt"_s) };
        const QStringList rename{ u"rename"_s, u"--chain"_s, home->filePath(u"taken.xml"_s) };

        const Result dry = run(rename + QStringList{ u"--dry-run"_s, u"--json"_s } + listed);
        QCOMPARE(dry.status, status);
        const QJsonObject first
            = dry.json().value(u"plan"_s).toObject().value(u"files"_s).toArray().at(0).toObject();
        QCOMPARE(first.value(u"status"_s).toString(), planned);
        QCOMPARE(first.value(u"newName"_s).toString(), newName);
        // The note has to mention the taken name in the rows that give way to it, and must not do
        // so where the conflict is simply marked.
        QCOMPARE(first.value(u"note"_s).toString().contains(u"b.txt"_s), noted);
        const Result table = run(rename + QStringList{ u"--dry-run"_s } + listed);
        QVERIFY2(table.out.contains(QStringLiteral("a.txt \u2192 %1").arg(newName).toUtf8()),
            table.out.constData());

        const Result done = run(rename + QStringList{ u"--yes"_s } + listed);
        QCOMPARE(done.status, status);
        QCOMPARE(names(), after);
        // What the command renamed, undo takes back.
        if (status == 0 && planned == u"rename"_s) {
            QCOMPARE(run({ u"undo"_s }).status, 0);
            QCOMPARE(names(), (QStringList{ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s }));
        }
    }

    // A chain that renames companions together does so in a command too: a pair takes one
    // number, its unlisted sidecar follows, and undo takes all three back.
    void companionsMoveTogether()
    {
        EnumerateEntry entry;
        entry.startNumber = 1;
        RuleChainOptions options;
        options.companions = true;
        writeFile(home->filePath(u"pairs.xml"_s), RuleChainXml::write({ &entry }, options));
        makeFiles({ u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_2.CR2"_s,
            u"other.txt"_s });
        // The filter lists the CR2 and JPG files but not the xmp, which can therefore move only as
        // a companion. "other.txt" matches neither pattern and shows that unrelated files stay.
        const Result renamed = run({ u"rename"_s, u"--chain"_s, home->filePath(u"pairs.xml"_s),
            u"--filter"_s, u"*.CR2;*.JPG"_s, u"--yes"_s, u"--json"_s, files->path() });
        QCOMPARE(renamed.status, 0);
        // Four files are done: the CR2 and JPG of IMG_1, the xmp that follows them, and
        // "IMG_2.CR2". The three IMG_1 files share the number 1, so IMG_2 gets 2 and not 3 or 4.
        QCOMPARE(renamed.json().value(u"report"_s).toObject().value(u"done"_s).toInt(), 4);
        QCOMPARE(names(),
            (QStringList{ u"1IMG_1.CR2"_s, u"1IMG_1.JPG"_s, u"1IMG_1.xmp"_s, u"2IMG_2.CR2"_s,
                u"other.txt"_s }));
        QCOMPARE(run({ u"undo"_s }).status, 0);
        QCOMPARE(names(),
            (QStringList{ u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_2.CR2"_s,
                u"other.txt"_s }));
    }

    // Subfolders are searched unless --no-recursion is given. Of the three files, the flat run
    // plans "a.jpg" alone, and the deep run adds "sub/a2.jpg". The png is filtered out in both.
    void filterAndRecursion()
    {
        makeFiles({ u"a.jpg"_s, u"a.png"_s, u"sub/a2.jpg"_s });
        const Result flat = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--dry-run"_s, u"--json"_s,
            u"--filter"_s, u"*.jpg"_s, u"--no-recursion"_s, files->path() });
        QCOMPARE(flat.json().value(u"plan"_s).toObject().value(u"total"_s).toInt(), 1);
        const Result deep = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--dry-run"_s, u"--json"_s,
            u"--filter"_s, u"*.jpg"_s, files->path() });
        QCOMPARE(deep.json().value(u"plan"_s).toObject().value(u"total"_s).toInt(), 2);
    }

    // Status 2 stands for a command line that cannot be carried out as written, status 3 for one
    // that is well formed but meets an unusable chain, a missing path or nothing to undo.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The rows are built before init() has made the folders, so no real path is known yet.
        // FILES, BROKEN and NEWER are placeholders that exitStatus() replaces once the folders
        // exist.
        const QString dir = u"FILES"_s;
        QTest::newRow("unknown option")
            << QStringList{ u"rename"_s, u"--bogus"_s, dir } << 2 << u"bogus"_s;
        QTest::newRow("no chain") << QStringList{ u"rename"_s, dir } << 2
                                  << u"--preset or --chain"_s;
        QTest::newRow("two chains")
            << QStringList{ u"rename"_s, u"--preset"_s, u"ab"_s, u"--chain"_s, u"x.xml"_s, dir }
            << 2 << u"--preset or --chain"_s;
        QTest::newRow("no paths") << QStringList{ u"rename"_s, u"--preset"_s, u"ab"_s } << 2
                                  << u"Name the files"_s;
        // start() closes the command's standard input, so a question could not be answered.
        // Without --yes the command must refuse and name that option.
        QTest::newRow("nobody to ask")
            << QStringList{ u"rename"_s, u"--preset"_s, u"ab"_s, dir } << 2 << u"--yes"_s;
        QTest::newRow("undo with paths") << QStringList{ u"undo"_s, dir } << 2 << u"no paths"_s;
        QTest::newRow("no such preset") << QStringList{ u"rename"_s, u"--preset"_s, u"none"_s, dir }
                                        << 3 << u"no saved chain named \"none\""_s;
        // This path would lead back to the existing preset "ab" if it were joined to the presets
        // folder. The refusal shows that a preset is looked up as a name and not as a path.
        QTest::newRow("preset leaving the folder") << QStringList{ u"rename"_s, u"--preset"_s,
            u"../presets/ab"_s, dir } << 3 << u"no saved chain"_s;
        QTest::newRow("broken chain") << QStringList{ u"rename"_s, u"--chain"_s, u"BROKEN"_s, dir }
                                      << 3 << u"cannot be used"_s;
        QTest::newRow("newer chain") << QStringList{ u"rename"_s, u"--chain"_s, u"NEWER"_s, dir }
                                     << 3 << u"cannot be used"_s;
        QTest::newRow("chain is a folder")
            << QStringList{ u"rename"_s, u"--chain"_s, dir, dir } << 3 << u"not a regular file"_s;
        QTest::newRow("missing path")
            << QStringList{ u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s, dir + u"/gone"_s } << 3
            << u"no such file or folder"_s;
        QTest::newRow("nothing to undo")
            << QStringList{ u"undo"_s } << 3 << u"no renaming to undo"_s;
    }
    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        makeFiles({ u"a.txt"_s });
        writeFile(home->filePath(u"broken.xml"_s), "<RuleChain version=\"1\"><Rule");
        writeFile(home->filePath(u"newer.xml"_s), "<RuleChain version=\"99\"/>");
        // Replaces inside the argument, not just whole arguments, so "FILES/gone" becomes a path
        // below the real folder that does not exist.
        for (QString &argument : arguments) {
            argument.replace(u"FILES"_s, files->path());
            argument.replace(u"BROKEN"_s, home->filePath(u"broken.xml"_s));
            argument.replace(u"NEWER"_s, home->filePath(u"newer.xml"_s));
        }
        const Result result = run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(QString::fromUtf8(result.err).contains(message), result.err.constData());
        // Whatever the reason for the refusal, the file must still have its old name, also in the
        // rows whose chain would have renamed it.
        QCOMPARE(names(), QStringList{ u"a.txt"_s });
    }

    // The help of each command, in the system's language before any settings are read.
    void help_data()
    {
        // The expected parts cover the usage line, some options and the headings after them. The
        // German row differs by its locale, with the option names and PATH left as they are.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("rename") << QStringList{ u"rename"_s, u"--help"_s } << u"C.UTF-8"_s
                                << QStringList{ u"rename [options] PATH..."_s, u"--dry-run"_s,
                                       u"--no-recursion"_s, u"Exit status:\n  0  all done"_s,
                                       u"Examples:\n  parlevo rename --preset"_s };
        QTest::newRow("undo") << QStringList{ u"undo"_s, u"-h"_s } << u"C.UTF-8"_s
                              << QStringList{ u"undo [options]"_s, u"--list"_s,
                                     u"Writes the list or the report as JSON."_s,
                                     u"Examples:\n  parlevo undo --list"_s };
        QTest::newRow("rename in German")
            << QStringList{ u"rename"_s, u"--help"_s } << u"de_DE.UTF-8"_s
            << QStringList{ u"Aufruf: "_s, u" rename [Optionen] PATH..."_s, u"Rückgabewert:"_s,
                   u"Beispiele:"_s };
        QTest::newRow("the program names the commands")
            << QStringList{ u"--help"_s } << u"C.UTF-8"_s
            << QStringList{ u"\"parlevo rename --help\""_s, u"\"parlevo undo --help\""_s };
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(QStringList, expected);
        // Has to be set before run(), because start() copies it into the environment of the
        // process. init() puts it back to C.UTF-8 for the next row.
        language = locale;
        const Result result = run(arguments);
        QCOMPARE(result.status, 0);
        const QString text = QString::fromUtf8(result.out);
        for (const QString &part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + u"\n---\n"_s + text));
    }

    void runThenUndo()
    {
        makeFiles({ u"a1.txt"_s, u"a2.txt"_s, u"c.txt"_s });
        const Result renamed
            = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s, u"--json"_s, files->path() });
        QCOMPARE(renamed.status, 0);
        const QJsonObject report = renamed.json().value(u"report"_s).toObject();
        QCOMPARE(report.value(u"total"_s).toInt(), 3);
        // The report counts "c.txt" as done although its name does not change, hence 3. The
        // journal's list and the undo below count real renames, hence 2.
        QCOMPARE(report.value(u"done"_s).toInt(), 3);
        QCOMPARE(report.value(u"failed"_s).toInt(), 0);
        QVERIFY(!report.value(u"journal"_s).toString().isEmpty());
        QCOMPARE(names(), (QStringList{ u"b1.txt"_s, u"b2.txt"_s, u"c.txt"_s }));

        const Result listed = run({ u"undo"_s, u"--list"_s, u"--json"_s });
        const QJsonArray runs = listed.json().value(u"runs"_s).toArray();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.at(0).toObject().value(u"renamedFiles"_s).toInt(), 2);

        const Result undone = run({ u"undo"_s });
        QCOMPARE(undone.status, 0);
        QVERIFY2(
            undone.out.startsWith("Total 2\nRenamed back 2\nFailed 0\n"), undone.out.constData());
        QCOMPARE(names(), (QStringList{ u"a1.txt"_s, u"a2.txt"_s, u"c.txt"_s }));
        // The first undo used up the only run in the journal, so a second one finds nothing and
        // ends with status 3.
        QCOMPARE(run({ u"undo"_s }).status, 3);
    }

    // A chain saved with a Script rule, run by the command; a failing script marks its file.
    void presetWithAScript()
    {
        ScriptEntry entry;
        // For "Show.S01E02.720p.mkv" the pattern yields "Show", "01" and "02". Number() drops the
        // leading zero of the season, giving "Show 1x02". The script returns the whole name, so
        // the rest, extension included, is gone. The throw stands on the first line of the script,
        // which the message below has to name.
        entry.code
            = u"if (stem == 'bad') throw new Error('no');\nvar m = name.match(/^(.*)\\.S(\\d+)E(\\d+)/);\nreturn m ? m[1] + ' ' + Number(m[2]) + 'x' + m[3] : name;"_s;
        writeFile(dataDir + u"/presets/episodes.xml"_s, RuleChainXml::write({ &entry }));
        makeFiles({ u"Show.S01E02.720p.mkv"_s, u"bad.mkv"_s });
        const Result result
            = run({ u"rename"_s, u"--preset"_s, u"episodes"_s, u"--yes"_s, files->path() });
        // A script that throws leaves its file with the old name and is reported in the output,
        // but it does not make the run a failure: the status stays 0.
        QCOMPARE(result.status, 0);
        QVERIFY2(result.out.contains("failed on line 1: Error: no"), result.out.constData());
        QCOMPARE(names(), (QStringList{ u"Show 1x02"_s, u"bad.mkv"_s }));
    }

    // A file outside the list holds one new name: that file fails, the others are renamed.
    void runWithAFailureSaysSo()
    {
        makeFiles({ u"a1.txt"_s, u"a2.txt"_s, u"b2.txt"_s });
        // "b2.txt" is not listed and holds the name "a2.txt" wants. --yes still runs the plan, so
        // "a1.txt" is renamed, and the one failure is enough for status 1.
        const Result result = run({ u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s,
            files->filePath(u"a1.txt"_s), files->filePath(u"a2.txt"_s) });
        QCOMPARE(result.status, 1);
        const QString out = QString::fromUtf8(result.out);
        QVERIFY2(out.contains(u"Total 2\nProcessed 1\nFailed 1\na2.txt \u2192 b2.txt: "_s),
            result.out.constData());
        QCOMPARE(names(), (QStringList{ u"a2.txt"_s, u"b1.txt"_s, u"b2.txt"_s }));
    }

    // The run stops after the step in progress and its journal settles as a cancel: an undo takes
    // back exactly what was renamed.
    void signalStopsARunThatUndoTakesBack_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void signalStopsARunThatUndoTakesBack()
    {
        QFETCH(int, signal);
        // So many files keep the run going long enough for the signal to arrive in the middle of
        // it.
        constexpr int count = 50000;
        for (int i = 0; i < count; ++i)
            QVERIFY(QFile(files->filePath(u"a%1"_s.arg(i))).open(QIODevice::WriteOnly));
        // The plan's first file is the first one renamed.
        const QJsonArray planned = run(
            { u"rename"_s, u"--preset"_s, u"ab"_s, u"--dry-run"_s, u"--json"_s, files->path() })
                                       .json()
                                       .value(u"plan"_s)
                                       .toObject()
                                       .value(u"files"_s)
                                       .toArray();
        QCOMPARE(planned.size(), count);
        // The order of the plan need not be the order in which the files were made, so the first
        // new name is read from a dry run instead of being assumed to be "b0".
        const QString firstRenamed
            = files->filePath(planned.at(0).toObject().value(u"newName"_s).toString());

        QProcess process;
        start(process,
            { u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s, u"--json"_s, files->path() });
        // Waits until the first rename shows on disk, so that the signal meets a run that has
        // begun. The zero timeout merely polls for the process ending, which also ends the loop.
        while (!QFile::exists(firstRenamed) && !process.waitForFinished(0))
            QThread::yieldCurrentThread();
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(120000));
        // A normal exit shows that the program handled the signal and finished its report. The
        // signal's default action would have killed it and given a crash exit instead.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QJsonObject report = QJsonDocument::fromJson(process.readAllStandardOutput())
                                       .object()
                                       .value(u"report"_s)
                                       .toObject();
        QVERIFY(report.value(u"cancelled"_s).toBool());
        const int done = report.value(u"done"_s).toInt();
        // At least one file must be renamed and at least one left, or the test would not show a
        // run stopped halfway.
        QVERIFY2(done > 0 && done < count, qPrintable(QString::number(done)));
        // Files start out as "a" plus a number, so those named "b*" are exactly the renamed ones.
        // Their count on disk must equal the number reported.
        QCOMPARE(int(QDir(files->path()).entryList({ u"b*"_s }, QDir::Files).size()), done);

        const Result undone = run({ u"undo"_s, u"--json"_s });
        QCOMPARE(undone.status, 0);
        QCOMPARE(undone.json().value(u"report"_s).toObject().value(u"done"_s).toInt(), done);
        const QStringList after = QDir(files->path()).entryList(QDir::Files | QDir::Hidden);
        // The count includes hidden files and must be the original one: no file was lost, and no
        // temporary name was left behind by the stopped run or the undo.
        QCOMPARE(int(after.size()), count);
        QVERIFY(QDir(files->path()).entryList({ u"b*"_s }, QDir::Files).isEmpty());
    }

    // A reader that goes away (a pager quit, "| head") stops the command before it renames
    // anything, with no SIGPIPE death.
    void closedOutputRenamesNothing()
    {
        // A listing of 20000 files is far longer than the 100 bytes head reads, so the command is
        // still writing when the pipe closes.
        for (int i = 0; i < 20000; ++i)
            QVERIFY(QFile(files->filePath(u"a%1"_s.arg(i))).open(QIODevice::WriteOnly));
        QProcess process;
        // bash takes the program as $0 and the remaining arguments as "$@". A pipeline normally
        // ends with the status of its last command, here head, so PIPESTATUS[0] is used to get the
        // program's own. A death by SIGPIPE would show as 128 + 13 = 141, which the expected 1
        // rules out.
        start(process,
            { u"-c"_s, u"\"$0\" \"$@\" | head -c 100 >/dev/null; exit ${PIPESTATUS[0]}"_s, program,
                u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s, files->path() },
            u"bash"_s);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(QDir(files->path()).entryList({ u"b*"_s }, QDir::Files).isEmpty());
    }

    // The window on the same data folder: its Undo follows a command's run, and a run it is
    // carrying out (holding the journals' lock) keeps a command from starting.
    void commandBesideAnOpenWindow()
    {
        const QString previous = QDir::currentPath();
        // The window takes the current folder as its data folder, so it must be entered before the
        // window is created. The commands reach the same folder through XDG_DATA_HOME.
        QVERIFY(QDir::setCurrent(dataDir));
        window = std::make_unique<MainWindow>();
        window->setupWindow();
        auto *undo = window->findChild<QAction *>(u"actionUndoLastRun"_s);
        QVERIFY(undo);
        QVERIFY(!undo->isEnabled());
        makeFiles({ u"a.txt"_s });

        const QStringList rename{ u"rename"_s, u"--preset"_s, u"ab"_s, u"--yes"_s, files->path() };
        {
            // Stands in for a run by the window: the lock is on the journal folder the command
            // uses too. The block ends its life before the next run, which has to succeed.
            JournalLock held(dataDir + u"/journal"_s);
            QVERIFY(held.acquire(0));
            const Result busy = run(rename);
            QCOMPARE(busy.status, 3);
            QVERIFY2(busy.err.contains("under way"), busy.err.constData());
            QCOMPARE(names(), QStringList{ u"a.txt"_s });
        }
        QCOMPARE(run(rename).status, 0);
        // The rename happened in another process, and the window notices it through its event
        // loop. QTRY_VERIFY keeps that loop turning until the action changes or the time is up.
        QTRY_VERIFY(undo->isEnabled());
        QVERIFY(undo->toolTip().contains(u"1 file"_s));
        QCOMPARE(run({ u"undo"_s }).status, 0);
        QTRY_VERIFY(!undo->isEnabled());
        // Leaves the data folder before cleanup() deletes it.
        QVERIFY(QDir::setCurrent(previous));
    }

private:
    // Starts a command with the test's data folder and language, standing in the files folder. The
    // program is the default, and closedOutputRenamesNothing() passes bash instead. The
    // environment is set on the process, so the test's own stays as it was.
    void start(QProcess &process, const QStringList &arguments, const QString &command = program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, home->filePath(u"share"_s));
        environment.insert(u"LANG"_s, language);
        // LC_ALL overrides LANG and the single LC_ variables, so a locale set on the machine
        // running the test cannot change the language of the output.
        environment.insert(u"LC_ALL"_s, language);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(files->path());
        process.start(command, arguments);
        QVERIFY(process.waitForStarted());
        // The command reads end of file at once from its standard input and cannot hang waiting
        // for an answer.
        process.closeWriteChannel();
    }
    // Runs the program to its end, for two minutes at most, and collects both outputs. On a
    // timeout or a crash it returns the untouched Result with status -1, since an exit code means
    // something only after a normal exit.
    Result run(const QStringList &arguments)
    {
        QProcess process;
        start(process, arguments);
        Result result;
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
    // Creates empty files below the files folder, with the folders they need: "sub/a2.jpg" makes
    // "sub" first. The temporary QFile closes the file again at the end of its statement.
    void makeFiles(const QStringList &relative)
    {
        for (const QString &name : relative) {
            QDir().mkpath(QFileInfo(files->filePath(name)).path());
            QVERIFY(QFile(files->filePath(name)).open(QIODevice::WriteOnly));
        }
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Lists the top folder alone, without subfolders or hidden files, and sorted by name, so
    // expected lists have to be written in that order.
    QStringList names() const { return QDir(files->path()).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> files;
    // Set by commandBesideAnOpenWindow() alone. It is a member so that cleanup() also destroys the
    // window when a check fails and the test returns early.
    std::unique_ptr<MainWindow> window;
    QString dataDir;
    QString language;
};

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
