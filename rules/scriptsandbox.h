#pragma once

#include "rules/scriptoutcome.h"
#include "rules/scriptwatchdog.h"

#include <QHash>
#include <QJSValue>
#include <QString>

#include <memory>
#include <vector>

class QJSEngine;

// Runs the scripts of Script rules in this process: Qt's QJSEngine with nothing but the
// language's own built-ins, no Qt extensions, no console, no file, network or process access.
// Each script is compiled once. Every call has a time budget, after which the engine is
// interrupted. The built-ins that build a large string or array in one step refuse lengths beyond
// maxLength, and a result longer than maxResult is refused. What it cannot stop is a script that
// builds a huge value step by step in the engine's native code: run it in a process of its own
// with a memory limit (the script helper), not in the program.
//
// One sandbox belongs to one thread.
class ScriptSandbox
{
public:
    static constexpr int budgetMs = 100;
    static constexpr int maxLength = 1 << 20;
    static constexpr int maxResult = 4096;

    ScriptSandbox();
    ~ScriptSandbox();
    ScriptSandbox(const ScriptSandbox &) = delete;
    ScriptSandbox &operator=(const ScriptSandbox &) = delete;

    // Named, or why not.
    ScriptOutcome run(const QString &code, const ScriptInput &input);
    // One outcome per input; once overrunsLeft calls have run over their time, the rest are not
    // started (NotRunAgain).
    std::vector<ScriptOutcome> runAll(
        const QString &code, const std::vector<ScriptInput> &inputs, int overrunsLeft);
    // Checked when the code compiles, else why not.
    ScriptOutcome check(const QString &code);

private:
    struct Compiled
    {
        QJSValue function;
        ScriptOutcome error; // when it does not compile
    };
    Compiled &compiled(const QString &code);
    static ScriptOutcome failure(const QJSValue &error, ScriptOutcome::Kind kind);

    std::unique_ptr<QJSEngine> engine;
    std::unique_ptr<ScriptWatchdog::Watch> watch;
    QHash<QString, Compiled> scripts;
    bool sandboxed = false;
};
