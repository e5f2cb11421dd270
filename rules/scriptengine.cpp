/*
 * Runs scripts and turns what comes of them into names or translated error sentences. A run or a
 * check builds a request, outcomes() has it carried out by the sandbox of this process or by a
 * helper process, and worded() puts each bare outcome into words. Every engine also counts, by
 * script text, how often a script overran or ran out of memory; the counts set how many more such
 * failures the next request may cost.
 */
#include "rules/scriptengine.h"

#include "rules/scripthelperpool.h"

#include <QThreadStorage>

namespace {

QThreadStorage<ScriptEngine *> &engines()
{
    static QThreadStorage<ScriptEngine *> storage;
    return storage;
}

// The default takes every value not listed here, not just objects.
QString typeText(int returned)
{
    switch (returned) {
    case ScriptOutcome::Nothing:
        return ScriptEngine::tr("nothing");
    case ScriptOutcome::Null:
        return ScriptEngine::tr("null");
    case ScriptOutcome::Number:
        return ScriptEngine::tr("a number");
    case ScriptOutcome::Bool:
        return ScriptEngine::tr("true or false");
    case ScriptOutcome::List:
        return ScriptEngine::tr("a list");
    default:
        return ScriptEngine::tr("an object");
    }
}

ScriptEngine::Result failure(const ScriptOutcome &outcome, const QString &what)
{
    ScriptEngine::Result result;
    result.line = outcome.line;
    // The script's own text goes in last, or in one call together with what, so that a "%1" inside
    // it is not taken for a place to fill.
    result.error = result.line > 0
        ? ScriptEngine::tr("%1 on line %2: %3").arg(what).arg(result.line).arg(outcome.text)
        : ScriptEngine::tr("%1: %2").arg(what, outcome.text);
    return result;
}

ScriptEngine::Result refused(const QString &error)
{
    return { false, QString(), error, 0 };
}

} // namespace

ScriptEngine::ScriptEngine()
{
#ifdef Q_OS_WIN
    // No helper process here: the sandbox runs on this thread, with its limits on time and on
    // what a built-in makes at once, but no limit on the memory a script builds up step by step.
    sandbox = std::make_unique<ScriptSandbox>();
#endif
}

ScriptEngine::~ScriptEngine() = default;

// As an engine is used by its own thread alone, its table needs no lock. The counts are per thread
// too: a script stopped on one thread can still be started on another.
ScriptEngine &ScriptEngine::forThisThread()
{
    QThreadStorage<ScriptEngine *> &storage = engines();
    if (!storage.hasLocalData())
        storage.setLocalData(new ScriptEngine);
    return *storage.localData();
}

// Finds the counts of a script by its full text, so any edit starts again from zero. The reference
// holds only until another script is added, since that can move or clear the table.
ScriptEngine::Strikes &ScriptEngine::strikes(const QString &code)
{
    auto known = scripts.find(code);
    if (known != scripts.end())
        return *known;
    // Scripts are few; a long session of edits is not kept forever.
    if (scripts.size() > 64)
        scripts.clear();
    // The table reaches 65 scripts before the next new one clears it. Clearing also forgets the
    // scripts that had used up their tries, which may then run again.
    return *scripts.insert(code, Strikes());
}

std::vector<ScriptOutcome> ScriptEngine::outcomes(const ScriptProtocol::Request &request)
{
    const bool checking = request.type == ScriptProtocol::Request::Type::Check;
    if (sandbox)
        return checking ? std::vector<ScriptOutcome>{ sandbox->check(request.code) }
                        : sandbox->runAll(request.code, request.inputs, request.overrunsLeft);
    // The pool lowers memoryLeft by one each time the script runs out of memory, and the new count
    // is worked out from what is left. With 1 counted before, 2 are left; one more failure leaves
    // 1, and 3 - 1 stores 2. A check that runs out of memory counts as well.
    Strikes &script = strikes(request.code);
    int memoryLeft = outOfMemoryAllowed - script.outOfMemory;
    std::vector<ScriptOutcome> outcomes = ScriptHelperPool::instance().run(request, memoryLeft);
    script.outOfMemory = outOfMemoryAllowed - memoryLeft;
    return outcomes;
}

ScriptEngine::Result ScriptEngine::check(const QString &code)
{
    ScriptProtocol::Request request;
    request.type = ScriptProtocol::Request::Type::Check;
    request.code = code;
    const ScriptOutcome outcome = outcomes(request).front();
    if (outcome.kind == ScriptOutcome::Kind::Checked)
        return { true, QString(), QString(), 0 };
    return worded(outcome);
}

ScriptEngine::Result ScriptEngine::run(const QString &code, const Input &input)
{
    return std::move(runAll(code, { input }).front());
}

std::vector<ScriptEngine::Result> ScriptEngine::runAll(
    const QString &code, const std::vector<Input> &inputs)
{
    ScriptProtocol::Request request;
    request.code = code;
    request.inputs = inputs;
    Strikes &script = strikes(code);
    // After two overruns, for example, the request may cost only one more.
    request.overrunsLeft = overrunsAllowed - script.overruns;
    const std::vector<ScriptOutcome> outcomes = this->outcomes(request);
    std::vector<Result> results;
    results.reserve(outcomes.size());
    // The request may have dropped the strikes of a full table.
    Strikes &counted = strikes(code);
    for (const ScriptOutcome &outcome : outcomes) {
        // Overruns are counted here for the sandbox and the helper alike, whereas running out of
        // memory is counted in outcomes().
        if (outcome.kind == ScriptOutcome::Kind::Overran)
            ++counted.overruns;
        results.push_back(worded(outcome));
    }
    return results;
}

ScriptEngine::Result ScriptEngine::worded(const ScriptOutcome &outcome)
{
    using Kind = ScriptOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Named:
        // A name over the limit is not taken even when the outcome calls it good; it leaves the
        // switch and gets the sentence at the end, as does a kind that has no case.
        if (outcome.text.size() > maxResult)
            break;
        return { true, outcome.text, QString(), 0 };
    case Kind::Checked:
        return { true, QString(), QString(), 0 };
    case Kind::NoSandbox:
        return refused(tr("Scripts cannot run here: their sandbox is missing."));
    case Kind::CompileTooLong:
        return refused(tr("The script takes too long to compile."));
    case Kind::CompileError:
        return failure(outcome, tr("The script does not compile"));
    case Kind::NotCallable:
        return refused(tr("The script does not compile."));
    case Kind::Overran:
        return refused(tr("The script ran over its time of %1 ms and was stopped.").arg(budgetMs));
    case Kind::NotRunAgain:
        return refused(tr("The script ran over its time of %1 ms on %2 names; it is not run again "
                          "until it changes.")
                           .arg(budgetMs)
                           .arg(overrunsAllowed));
    case Kind::Threw:
        return failure(outcome, tr("The script failed"));
    // The number of an outcome depends on its kind: here it is the type that was returned, for
    // TooLong the length of the name.
    case Kind::NotText:
        return refused(tr("The script returned %1, not a text.").arg(typeText(outcome.number)));
    case Kind::TooLong:
        return refused(tr("The script returned a name of %1 characters; at most %2 are taken.")
                           .arg(outcome.number)
                           .arg(maxResult));
    case Kind::OutOfMemory:
        // The limit is in bytes, and the shift turns it into MB: 268435456 >> 20 is 256.
        return refused(tr("The script used more than %1 MB of memory and was stopped.")
                           .arg(ScriptHelperPool::instance().memoryLimit() >> 20));
    case Kind::NotRunAgainMemory:
        return refused(tr("The script used more than %1 MB of memory on %2 names; it is not run "
                          "again until it changes.")
                           .arg(ScriptHelperPool::instance().memoryLimit() >> 20)
                           .arg(outOfMemoryAllowed));
    case Kind::HelperEnded:
        return refused(tr("The script's helper program ended unexpectedly."));
    case Kind::HelperMissing:
        return refused(tr("Scripts cannot run here: their helper program cannot be started (%1).")
                           .arg(outcome.text));
    }
    return refused(tr("The script's helper program ended unexpectedly."));
}
