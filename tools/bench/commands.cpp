#include "commands.h"
#include "workfolder.h"

#include "barerenames.h"
#include "engine/nameworker.h"
#include "rules/replaceentry.h"
#include "rules/rulechainxml.h"
#include "rules/scriptentry.h"
#include "rules/scriptrule.h"
#include "rules/scriptsandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace Bench {

void measureScript(int count)
{
    ScriptRule kind;
    ScriptEntry entry;
    entry.rule = &kind;
    entry.code = QStringLiteral("return name.toUpperCase()");
    const QList<RuleEntry *> chain{ &entry };
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("holiday_photo_%1.jpg").arg(i));
    // The first name starts the helper and compiles the script; the phase times what follows.
    Rules::applyChain(chain, names.first(), 0, RuleContext(), nullptr);

    // One name at a time, as a caller that cannot batch (a trip to the helper for each).
    const int single = std::min(count, 20000);
    QElapsedTimer timer;
    timer.start();
    qsizetype length = 0;
    for (int i = 0; i < single; ++i)
        length += Rules::applyChain(chain, names.at(i), i, RuleContext(), nullptr).size();
    double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("script, one name at a time: %.0f files/s (%lld characters)\n",
        seconds > 0 ? single / seconds : 0.0, static_cast<long long>(length));

    // In batches on one thread, as one part of the naming worker names its rows.
    std::vector<ChainItem> items;
    timer.restart();
    length = 0;
    for (int first = 0; first < count; first += 256) {
        items.assign(size_t(std::min(256, count - first)), ChainItem());
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].name = names.at(first + int(i));
            items[i].row = first + int(i);
        }
        Rules::applyChain(chain, items);
        for (const ChainItem &item : items)
            length += item.name.size();
    }
    seconds = timer.nsecsElapsed() / 1e9;
    std::printf("script, 256 names at a time on one thread: %.0f files/s (%lld characters)\n",
        seconds > 0 ? count / seconds : 0.0, static_cast<long long>(length));

    // The same engine inside this process, without the helper's memory limit: what the trips to
    // the helper cost.
    {
        ScriptSandbox sandbox;
        ScriptInput input;
        sandbox.run(entry.code, input);
        timer.restart();
        length = 0;
        for (int i = 0; i < count; ++i) {
            input.name = names.at(i);
            input.index = i;
            length += sandbox.run(entry.code, input).text.size();
        }
        seconds = timer.nsecsElapsed() / 1e9;
        std::printf("script, in this process on one thread: %.0f files/s (%lld characters)\n",
            seconds > 0 ? count / seconds : 0.0, static_cast<long long>(length));
    }

    // The preview's way: the naming worker, its rows in parts side by side and in batches.
    NameRequest request;
    request.chain.push_back(entry.clone());
    request.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        NameRow row;
        row.path = QStringLiteral("/photos/") + names.at(i);
        row.row = i;
        request.rows.append(std::move(row));
    }
    NameWorker worker;
    qsizetype named = 0;
    QObject::connect(
        &worker, &NameWorker::rowsNamed, [&named](quint64, int, const QVector<NamedRow> &rows) {
            for (const NamedRow &row : rows)
                named += row.newName.size();
        });
    QEventLoop loop;
    QObject::connect(&worker, &NameWorker::finished, &loop, &QEventLoop::quit);
    timer.restart();
    worker.start(std::move(request));
    loop.exec();
    seconds = timer.nsecsElapsed() / 1e9;
    std::printf("script: %.0f files/s through the naming worker (%lld characters)\n",
        seconds > 0 ? count / seconds : 0.0, static_cast<long long>(named));
    std::fflush(stdout);
}

namespace {

// Runs parlevo with the arguments as a user would, its output dropped; the seconds from its start
// to its exit, or -1 when it did not exit with 0.
double timedCommand(const QString &dataHome, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../parlevo");
    ::sync();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

double timedBareLoop(const BareRenames &renames, bool backwards, int *failures)
{
    ::sync();
    QElapsedTimer timer;
    timer.start();
    *failures += renames.run(backwards);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

bool measureCommand(int count, const QString &base)
{
    WorkFolder folder(base);
    if (!folder.isValid())
        return false;
    const QString files = folder.filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    BareRenames renames;
    renames.startFolder(QFile::encodeName(files));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("f_%1.txt").arg(i);
        QFile file(files + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        renames.add(QFile::encodeName(name), QFile::encodeName(QStringLiteral("g_%1.txt").arg(i)));
    }
    ReplaceEntry replace;
    replace.searchText = QStringLiteral("f_");
    replace.replaceText = QStringLiteral("g_");
    QFile chain(folder.filePath(QStringLiteral("chain.xml")));
    if (!chain.open(QIODevice::WriteOnly) || chain.write(RuleChainXml::write({ &replace })) < 0)
        return false;
    chain.close();
    const QString dataHome = folder.filePath(QStringLiteral("data"));
    const QStringList command{ QStringLiteral("rename"), QStringLiteral("--chain"),
        chain.fileName(), files };

    const double dry = timedCommand(dataHome, command + QStringList{ QStringLiteral("--dry-run") });
    if (dry < 0)
        return false;
    std::printf("command dry run: %.2f s for %d files (%.0f files/s)\n", dry, count, count / dry);
    std::fflush(stdout);

    // The run as a process, between two bare loops of the same renames: the machine's speed
    // drifts over the seconds of a measurement, and their mean cancels that. The bare loop
    // renames the files there and back before the run, and back again after it.
    int bareFailures = 0;
    const double bareBefore = timedBareLoop(renames, false, &bareFailures);
    renames.run(true);
    const double run = timedCommand(dataHome, command + QStringList{ QStringLiteral("--yes") });
    if (run < 0)
        return false;
    const double bareAfter = timedBareLoop(renames, true, &bareFailures);
    const double bare = (bareBefore + bareAfter) / 2;
    // What the run adds to the dry run's scan, plan and table: the journal and the renames.
    const double added = run - dry;
    std::printf("command run: %.2f s for %d files (%.0f files/s), bare loop %.2f s, "
                "command/baseline %.2f; beyond the dry run %.2f s, its ratio %.2f%s\n",
        run, count, count / run, bare, run > 0 ? bare / run : 0.0, added,
        added > 0 ? bare / added : 0.0,
        bareFailures ? qPrintable(QStringLiteral(" (bare loop failures %1)").arg(bareFailures))
                     : "");
    std::fflush(stdout);
    return bareFailures == 0;
}

} // namespace Bench
