#pragma once

#include "rules/scriptprotocol.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// The program's script helpers: processes of the script helper program (parlevo-script), each
// with one sandbox and a hard limit on its memory, so that a script building a huge value ends
// its helper and never the program. A helper is started on first use and kept for the next
// request while idle; callers on several threads at once each get one of their own; one that
// ends is replaced by a fresh one for the next request; idle ones end after a while, and all of
// them end with the program.
class ScriptHelperPool
{
public:
    static constexpr qint64 defaultMemoryLimit = qint64(512) << 20;

    static ScriptHelperPool &instance();

    // The helper program to start; by default the one beside the program, else the installed one.
    void setProgram(const QString &path);
    // The most memory a helper started from now on may take, in bytes.
    void setMemoryLimit(qint64 bytes);
    qint64 memoryLimit() const { return limit; }

    // Runs the request in a helper: one outcome per input (one for a check). When the helper ends
    // or falls silent in the middle, each input of the request goes again on its own to a fresh
    // helper, and the one it ends on gets OutOfMemory (the helper ran out of memory: memoryLeft
    // goes down by one), Overran (it did not answer in time) or HelperEnded. Once memoryLeft is
    // 0, the inputs not yet run get NotRunAgainMemory. Without a helper, all get HelperMissing.
    std::vector<ScriptOutcome> run(const ScriptProtocol::Request &request, int &memoryLeft);

private:
    struct Helper;
    struct Exchange;
    struct Spawn;
    ScriptHelperPool() = default;
    Exchange exchange(const ScriptProtocol::Request &request);
    bool ready(Helper &helper, QString *why);
    std::unique_ptr<Helper> take(QString *why);
    void give(std::unique_ptr<Helper> helper);
    QString program();
    void spawnLoop();

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<Helper>> idle;
    std::vector<Spawn *> spawns; // asked for, not yet started
    QString spawnError; // why the last start failed
    qint64 spawnFailedNs = 0;
    QString programPath;
    std::atomic<qint64> limit{ defaultMemoryLimit };
    bool spawnerStarted = false;
};
