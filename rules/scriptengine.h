#pragma once

#include "rules/scriptoutcome.h"
#include "rules/scriptprotocol.h"
#include "rules/scriptsandbox.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// Runs the scripts of Script rules for the program: a JavaScript function body that gets the name
// so far and returns the new one, in a ScriptSandbox (only the language's own built-ins, a time
// budget per call, limits on the texts and lists a built-in makes at once). On Linux the sandbox
// lives in a script helper process with a hard memory limit (ScriptHelperPool): a script that
// makes it run out of memory ends the helper, not the program, and the next name gets a fresh
// one. On Windows the sandbox runs on the calling thread, without that limit.
//
// Each thread has a ScriptEngine of its own (forThisThread). A script that ran over its time, or
// out of memory, several times on a thread is not started again there until it changes.
class ScriptEngine
{
    Q_DECLARE_TR_FUNCTIONS(ScriptEngine)

public:
    static constexpr int budgetMs = ScriptSandbox::budgetMs;
    static constexpr int overrunsAllowed = 3;
    static constexpr int outOfMemoryAllowed = 3;
    static constexpr int maxLength = ScriptSandbox::maxLength;
    static constexpr int maxResult = ScriptSandbox::maxResult;

    using Input = ScriptInput;
    struct Result
    {
        bool ok = false;
        QString name; // ok: the new name
        QString error; // not ok: why, translated, with the line when known
        int line = 0; // the script's line of the error, from 1; 0 when unknown
    };

    ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    // The calling thread's engine, made on first use and deleted when the thread ends.
    static ScriptEngine &forThisThread();

    Result run(const QString &code, const Input &input);
    // One result per input, as run() on each in turn, in one go.
    std::vector<Result> runAll(const QString &code, const std::vector<Input> &inputs);
    // Whether code compiles; the error and its line when it does not.
    Result check(const QString &code);

    // The reason of an outcome as the user reads it.
    static Result worded(const ScriptOutcome &outcome);

private:
    // What a script has cost on this thread.
    struct Strikes
    {
        int overruns = 0;
        int outOfMemory = 0;
    };
    ScriptEngine();
    std::vector<ScriptOutcome> outcomes(const ScriptProtocol::Request &request);
    Strikes &strikes(const QString &code);

    QHash<QString, Strikes> scripts;
    std::unique_ptr<ScriptSandbox> sandbox; // in this process, where there is no helper
};
