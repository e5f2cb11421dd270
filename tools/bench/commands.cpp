#include "commands.h"

#include "engine/nameworker.h"
#include "rules/replaceentry.h"
#include "rules/rulechainxml.h"
#include "rules/scriptentry.h"
#include "rules/scripthelperpool.h"
#include "rules/scriptrule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace Bench {

void measureScript(int count)
{
    ScriptHelperPool::instance().setProgram(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../parlevo-script"));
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

bool measureCommand(int count, const QString &base)
{
    QTemporaryDir folder(base + QStringLiteral("/parlevo-bench-command-XXXXXX"));
    if (!folder.isValid())
        return false;
    const QString files = folder.filePath(QStringLiteral("files"));
    QDir().mkpath(files);
    for (int i = 0; i < count; ++i) {
        QFile file(files + QStringLiteral("/f_%1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    ReplaceEntry replace;
    replace.searchText = QStringLiteral("f_");
    replace.replaceText = QStringLiteral("g_");
    QFile chain(folder.filePath(QStringLiteral("chain.xml")));
    if (!chain.open(QIODevice::WriteOnly) || chain.write(RuleChainXml::write({ &replace })) < 0)
        return false;
    chain.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../parlevo");
    QElapsedTimer timer;
    timer.start();
    process.start(program,
        { QStringLiteral("rename"), QStringLiteral("--chain"), chain.fileName(),
            QStringLiteral("--dry-run"), files });
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    std::printf("command dry run: %.2f s for %d files (%.0f files/s)\n", timer.elapsed() / 1000.0,
        count, count / (timer.elapsed() / 1000.0));
    std::fflush(stdout);
    return true;
}

} // namespace Bench
