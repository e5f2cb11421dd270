// parlevo-killcampaign: kills the harness with SIGKILL at random moments across runs, undos and
// recoveries (and recoveries of recoveries), settles each set of files, takes every run back, and
// checks after each settlement that every file exists once, under its old or its new name, with
// its content, none under a temporary or foreign name, and that no run is undone twice.
//
//   parlevo-killcampaign [--kills N] [--seed S] [--harness PATH] [--outside] [--verbose]
//
// --kills: how many kills to reach (default 1000); --seed: the random generator's seed (default
// 1), so a campaign can be run again as it was; --outside: also kill from outside after a random
// delay, besides the exact kills at a step or a journal write. Prints its counts; exits with 1
// when anything was found wrong.
#include "engine/journalstore.h"
#include "engine/renamejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Counts
{
    int sets = 0;
    int operations = 0;
    int kills = 0;
    int killsInRuns = 0;
    int killsInUndos = 0;
    int killsInRecoveries = 0;
    int checks = 0;
    int lost = 0;
    int doubled = 0;
    int changed = 0;
    int temporary = 0;
    int foreign = 0;
    int undoneTwice = 0;
    int unsettled = 0;
    int notBack = 0;
    int harnessErrors = 0;

    int faults() const
    {
        return lost + doubled + changed + temporary + foreign + undoneTwice + unsettled + notBack
            + harnessErrors;
    }
};

class Campaign
{
public:
    Campaign(quint32 seed, QString harness, bool outside, bool verbose)
        : random(seed)
        , harnessPath(std::move(harness))
        , killFromOutside(outside)
        , verbose(verbose)
    { }

    void runSet();
    Counts counts;

private:
    struct Result
    {
        bool killed = false;
        QStringList lines;
    };
    Result launch(const QStringList &arguments, bool mayKill, int steps, int writes = 5);
    void operate(const QString &kind);
    void settle();
    void check(const char *when);
    void noteFinishedUndos();
    void writeFiles();

    QRandomGenerator random;
    QString harnessPath;
    bool killFromOutside = false;
    bool verbose = false;

    QString folder;
    QString journals;
    QString pairsPath;
    int stepCount = 0;
    QMap<QString, QByteArray> initial; // name -> content
    QHash<QByteArray, QSet<QString>> allowed; // content -> its old and new name
    QSet<QString> takenBack; // runs an undo has taken back whole
};

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            tree.insert(QFileInfo(path).fileName(), file.readAll());
    }
    return tree;
}

void Campaign::writeFiles()
{
    // Swaps, rotations, a shift, plain renames and changes of case, in a random mix.
    QVector<QPair<QString, QString>> pairs;
    const int swaps = random.bounded(4);
    for (int i = 0; i < swaps; ++i) {
        pairs.append({ u"w%1a"_s.arg(i), u"w%1b"_s.arg(i) });
        pairs.append({ u"w%1b"_s.arg(i), u"w%1a"_s.arg(i) });
    }
    const int rotations = random.bounded(3);
    for (int i = 0; i < rotations; ++i) {
        for (int k = 0; k < 3; ++k)
            pairs.append({ u"r%1_%2"_s.arg(i).arg(k), u"r%1_%2"_s.arg(i).arg((k + 1) % 3) });
    }
    const int shift = random.bounded(12);
    for (int i = 0; i < shift; ++i)
        pairs.append({ u"s%1"_s.arg(i), u"s%1"_s.arg(i + 1) });
    const int plain = 1 + random.bounded(6);
    for (int i = 0; i < plain; ++i)
        pairs.append({ u"p%1"_s.arg(i), u"q%1"_s.arg(i) });
    const int cases = random.bounded(3);
    for (int i = 0; i < cases; ++i)
        pairs.append({ u"photo%1.JPG"_s.arg(i), u"photo%1.jpg"_s.arg(i) });

    QByteArray text;
    initial.clear();
    allowed.clear();
    for (const auto &pair : std::as_const(pairs)) {
        const QByteArray content = "content of " + pair.first.toUtf8();
        QFile file(folder + u'/' + pair.first);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        initial.insert(pair.first, content);
        allowed[content] = { pair.first, pair.second };
        text += pair.first.toUtf8() + '\t' + pair.second.toUtf8() + '\n';
    }
    QFile file(pairsPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    // One step a file, one more for each cycle.
    stepCount = int(pairs.size()) + swaps + rotations;
}

Campaign::Result Campaign::launch(const QStringList &arguments, bool mayKill, int steps, int writes)
{
    QStringList args = arguments;
    bool outside = false;
    if (mayKill) {
        const int how = random.bounded(killFromOutside ? 3 : 2);
        if (how == 0)
            args.append(u"step:%1"_s.arg(random.bounded(steps + 1)));
        else if (how == 1)
            args.append(u"write:%1"_s.arg(random.bounded(writes + 1)));
        else
            outside = true;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(harnessPath, args);
    Result result;
    if (!process.waitForStarted()) {
        ++counts.harnessErrors;
        return result;
    }
    if (outside) {
        QThread::usleep(random.bounded(30000));
        process.kill();
    }
    process.waitForFinished(120000);
    ++counts.operations;
    result.killed = process.exitStatus() == QProcess::CrashExit;
    result.lines
        = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (!result.killed && process.exitCode() != 0)
        ++counts.harnessErrors;
    if (result.killed)
        ++counts.kills;
    if (verbose)
        std::printf("  %s -> %s\n", qPrintable(args.join(u' ')),
            result.killed ? "killed" : qPrintable(result.lines.join(u"; "_s)));
    return result;
}

// The runs whose undo has ended with every step done: none of them may be undone again.
void Campaign::noteFinishedUndos()
{
    const JournalStore store(journals);
    for (const JournalStore::Summary &summary : store.list()) {
        if (summary.kind != RenameJournal::Kind::Undo)
            continue;
        RenameJournal undo;
        if (store.read(summary.name, undo, nullptr)
            && undo.state != RenameJournal::State::Unfinished
            && std::find(undo.done.begin(), undo.done.end(), false) == undo.done.end())
            takenBack.insert(undo.reverts);
    }
}

void Campaign::operate(const QString &kind)
{
    const bool mayKill = random.bounded(10) < 7;
    const Result result = kind == u"run"_s
        ? launch({ u"run"_s, folder, pairsPath, journals }, mayKill, stepCount)
        : launch({ u"undo"_s, journals }, mayKill, stepCount);
    for (const QString &line : result.lines) {
        if (line.startsWith(u"undo "_s)) {
            const QString name = line.mid(5);
            if (takenBack.contains(name))
                ++counts.undoneTwice;
            if (!result.killed && result.lines.contains(u"complete"_s))
                takenBack.insert(name);
        }
    }
    if (result.killed) {
        ++(kind == u"run"_s ? counts.killsInRuns : counts.killsInUndos);
        noteFinishedUndos();
    }
}

// Starts of the program after the kill: some of them killed again, the last one let through.
void Campaign::settle()
{
    const int tries = random.bounded(4);
    for (int i = 0; i < tries; ++i) {
        const QString choice = random.bounded(2) ? u"undo"_s : u"keep"_s;
        if (launch({ u"recover"_s, journals, choice }, true, stepCount, 2).killed)
            ++counts.killsInRecoveries;
    }
    launch({ u"recover"_s, journals, random.bounded(2) ? u"undo"_s : u"keep"_s }, false, 0);
    if (launch({ u"recover"_s, journals, u"keep"_s }, false, 0).lines.contains(u"asked"_s))
        ++counts.unsettled;
}

void Campaign::check(const char *when)
{
    ++counts.checks;
    const QMap<QString, QByteArray> now = snapshot(folder);
    QHash<QByteArray, int> seen;
    int faults = counts.faults();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (it.key().startsWith(u".parlevo-"_s))
            ++counts.temporary;
        else if (!allowed.contains(it.value()))
            ++counts.changed;
        else if (!allowed.value(it.value()).contains(it.key()))
            ++counts.foreign;
        if (++seen[it.value()] == 2)
            ++counts.doubled;
    }
    for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
        if (!seen.contains(it.value()))
            ++counts.lost;
    }
    if (counts.faults() != faults)
        std::printf("set %d: fault %s in %s\n", counts.sets, when, qPrintable(folder));
}

void Campaign::runSet()
{
    QTemporaryDir dir;
    dir.setAutoRemove(true);
    folder = dir.filePath(u"files"_s);
    journals = dir.filePath(u"journal"_s);
    pairsPath = dir.filePath(u"pairs"_s);
    QDir().mkpath(folder);
    takenBack.clear();
    writeFiles();
    ++counts.sets;
    if (verbose)
        std::printf("set %d: %d steps\n", counts.sets, stepCount);

    const int operations = 2 + random.bounded(4);
    for (int i = 0; i < operations; ++i) {
        // A run again only over the first names: its pairs say where each file may be.
        const bool first = snapshot(folder) == initial;
        operate(first && (i == 0 || random.bounded(2) == 0) ? u"run"_s : u"undo"_s);
        settle();
        check("after a settlement");
    }
    // Every run back, each once: the files have their first names again.
    for (int i = 0; i < 4 * operations; ++i) {
        const Result result = launch({ u"undo"_s, journals }, false, 0);
        bool undid = false;
        for (const QString &line : result.lines) {
            if (!line.startsWith(u"undo "_s))
                continue;
            undid = true;
            if (takenBack.contains(line.mid(5)))
                ++counts.undoneTwice;
            takenBack.insert(line.mid(5));
        }
        if (!undid)
            break;
    }
    check("after the full undo");
    if (snapshot(folder) != initial) {
        ++counts.notBack;
        std::printf("set %d: not back after the full undo\n", counts.sets);
        dir.setAutoRemove(false);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int kills = 1000;
    quint32 seed = 1;
    bool outside = false;
    bool verbose = false;
    QString harness = QCoreApplication::applicationDirPath() + u"/parlevo-killharness"_s;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == u"--kills"_s && i + 1 < args.size())
            kills = args.at(++i).toInt();
        else if (args.at(i) == u"--seed"_s && i + 1 < args.size())
            seed = args.at(++i).toUInt();
        else if (args.at(i) == u"--harness"_s && i + 1 < args.size())
            harness = args.at(++i);
        else if (args.at(i) == u"--outside"_s)
            outside = true;
        else if (args.at(i) == u"--verbose"_s)
            verbose = true;
        else {
            std::fputs("usage: parlevo-killcampaign [--kills N] [--seed S] [--harness PATH] "
                       "[--outside] [--verbose]\n",
                stderr);
            return 2;
        }
    }
    Campaign campaign(seed, harness, outside, verbose);
    while (campaign.counts.kills < kills && campaign.counts.harnessErrors == 0)
        campaign.runSet();
    const Counts &c = campaign.counts;
    std::printf("sets %d, operations %d, kills %d (runs %d, undos %d, recoveries %d), checks %d\n",
        c.sets, c.operations, c.kills, c.killsInRuns, c.killsInUndos, c.killsInRecoveries,
        c.checks);
    std::printf("lost %d, doubled %d, changed %d, temporary %d, foreign %d, undone twice %d, "
                "unsettled %d, not back %d, harness errors %d\n",
        c.lost, c.doubled, c.changed, c.temporary, c.foreign, c.undoneTwice, c.unsettled, c.notBack,
        c.harnessErrors);
    return c.faults() == 0 ? 0 : 1;
}
