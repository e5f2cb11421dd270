#include "commands.h"

#include "rules/replaceentry.h"
#include "rules/rulechainxml.h"
#include "rules/scriptentry.h"
#include "rules/scriptrule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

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
    // The first name compiles the script; the phase times what follows.
    Rules::applyChain(chain, names.first(), 0, RuleContext(), nullptr);
    QElapsedTimer timer;
    timer.start();
    qsizetype length = 0;
    for (int i = 0; i < count; ++i)
        length += Rules::applyChain(chain, names.at(i), i, RuleContext(), nullptr).size();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("script: %.0f files/s (%lld characters)\n", seconds > 0 ? count / seconds : 0.0,
        static_cast<long long>(length));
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
