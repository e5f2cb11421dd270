/*
 * Runs a script's text as the body of a function in a JavaScript engine that is cut down before
 * the first script. check() and run() both get that function from compiled(), which keeps results
 * by text, so a script used on many names is compiled once while it stays cached. Compiling and
 * calling each sit between watch->begin() and watch->end(), and what end() says comes before any
 * value the engine gave back. Results and failures alike leave as a ScriptOutcome of plain values,
 * with no wording for the user.
 */
#include "rules/scriptsandbox.h"

#include "rules/scriptprotocol.h"

#include <QDebug>
#include <QJSEngine>

namespace {

// Run once in every engine before any script: takes away what a renaming script has no use for
// and what could allocate without bound in one step, puts length checks in front of the
// built-ins that work through a whole string or array in native code (where the engine's
// interrupt is not seen), and freezes the built-ins, so no script changes what another one
// finds.
const char *const sandbox = R"JS(
(function (max) {
    'use strict';
    const global = Function('return this')();
    for (const name of ['ArrayBuffer', 'SharedArrayBuffer', 'DataView', 'Atomics', 'WebAssembly',
             'Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array',
             'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array', 'BigInt64Array',
             'BigUint64Array', 'gc', 'print', 'console', 'Qt', 'qsTr', 'qsTranslate', 'QT_TR_NOOP',
             'QT_TRANSLATE_NOOP', 'XMLHttpRequest', 'Worker', 'WeakRef', 'FinalizationRegistry'])
        delete global[name];
    const refuse = () => { throw new RangeError('the text or list would be too long'); };
    const guard = (owner, name, tooLong) => {
        const original = owner[name];
        if (typeof original !== 'function')
            return;
        Object.defineProperty(owner, name, {
            value: function () {
                if (tooLong(this, arguments))
                    refuse();
                return original.apply(this, arguments);
            },
            writable: false, configurable: true, enumerable: false });
    };
    const longThis = (self) => self !== null && self !== undefined && self.length > max;
    for (const name of Object.getOwnPropertyNames(Array.prototype))
        if (name !== 'constructor')
            guard(Array.prototype, name, longThis);
    for (const name of Object.getOwnPropertyNames(String.prototype))
        if (name !== 'constructor')
            guard(String.prototype, name, (self) => String(self).length > max);
    guard(String.prototype, 'repeat',
        (self, args) => String(self).length * Number(args[0]) > max);
    guard(String.prototype, 'padStart', (self, args) => Number(args[0]) > max);
    guard(String.prototype, 'padEnd', (self, args) => Number(args[0]) > max);
    guard(Array, 'from', (self, args) => args[0] !== null && args[0] !== undefined
        && Number(args[0].length) > max);
    // A join or a JSON text is as long as its parts together, which a list of one long text
    // many times over makes huge: they are counted first.
    const longParts = (list) => {
        let total = 0;
        for (let i = 0; i < list.length; ++i) {
            const part = list[i];
            total += part === null || part === undefined ? 1 : String(part).length + 1;
            if (total > max)
                return true;
        }
        return false;
    };
    guard(Array.prototype, 'join', (self) => longThis(self) || longParts(self));
    guard(Array.prototype, 'toString', (self) => longThis(self) || longParts(self));
    const stringify = JSON.stringify;
    Object.defineProperty(JSON, 'stringify', {
        value: function (value, replacer, space) {
            let total = 0;
            const counted = function (key, part) {
                if (part !== null && typeof part === 'object' && part.length > max)
                    refuse();
                total += (typeof part === 'string' ? part.length : 8) + String(key).length;
                if (total > max)
                    refuse();
                return typeof replacer === 'function' ? replacer.call(this, key, part) : part;
            };
            return stringify(value, counted, space);
        },
        writable: false, configurable: true, enumerable: false });
    for (const name of Object.getOwnPropertyNames(global)) {
        const value = global[name];
        if ((typeof value === 'function' || typeof value === 'object') && value !== null) {
            Object.freeze(value);
            if (value.prototype)
                Object.freeze(value.prototype);
        }
    }
    Object.freeze(global);
})
)JS";

// The script's own lines start on the second line of what is compiled. Not in strict mode: there
// the engine takes minutes to report a deep recursion. The frozen global object and built-ins
// keep a script's assignments to itself all the same.
const QString header = QStringLiteral(
    "(function (name, ext, stem, index, folderIndex, folder, original, fields) {\n");
// The line break keeps a script that ends in a // comment from swallowing the closing brace.
const QString footer = QStringLiteral("\n})");

// Names the type of a result that is not a text, which run() has already ruled out. A script
// without a return statement gives Nothing, and [1, 2] gives List; arrays are objects too, so they
// are tested before the rest falls to Object.
ScriptOutcome::Returned returned(const QJSValue &value)
{
    if (value.isUndefined())
        return ScriptOutcome::Nothing;
    if (value.isNull())
        return ScriptOutcome::Null;
    if (value.isNumber())
        return ScriptOutcome::Number;
    if (value.isBool())
        return ScriptOutcome::Bool;
    if (value.isArray())
        return ScriptOutcome::List;
    return ScriptOutcome::Object;
}

ScriptOutcome outcome(ScriptOutcome::Kind kind, int number = 0)
{
    ScriptOutcome made;
    made.kind = kind;
    made.number = number;
    return made;
}

} // namespace

ScriptSandbox::ScriptSandbox()
    : engine(std::make_unique<QJSEngine>())
    , watch(std::make_unique<ScriptWatchdog::Watch>(engine.get()))
{
    QJSValue install = engine->evaluate(QString::fromUtf8(sandbox));
    // The sandbox text evaluates to a function, and this call does the work, with maxLength as its
    // max. Calling something that is not callable gives undefined, which is no error, so the next
    // line tests both the function and its result.
    const QJSValue installed = install.call({ QJSValue(maxLength) });
    sandboxed = install.isCallable() && !installed.isError();
    if (!sandboxed)
        qWarning() << "the script sandbox could not be set up:" << installed.toString()
                   << installed.property(QStringLiteral("lineNumber")).toInt();
}

ScriptSandbox::~ScriptSandbox()
{
    // The watch was given the engine's bare pointer and the cached functions live inside the
    // engine. Both are let go here, while the engine still exists, whatever order the members are
    // destroyed in.
    watch.reset();
    scripts.clear();
}

// Returns the cached function, or the reason there is none: just one of the two is set. The
// reference points into the cache, which a later call with another text may clear or rearrange, so
// callers use it at once and do not keep it.
ScriptSandbox::Compiled &ScriptSandbox::compiled(const QString &code)
{
    // Without its sandbox the engine runs nothing.
    if (!sandboxed) {
        static Compiled unsafe;
        unsafe.error = outcome(ScriptOutcome::Kind::NoSandbox);
        return unsafe;
    }
    // Failures are cached as well, so a script that takes too long to compile costs its budget
    // once and not again for each name. The cache is emptied when a new text finds 65 in it.
    auto known = scripts.find(code);
    if (known != scripts.end())
        return *known;
    // Scripts are few; a long session of edits is not kept forever.
    if (scripts.size() > 64)
        scripts.clear();
    Compiled entry;
    watch->begin(budgetMs);
    // Lines are counted from 1 at the header, which puts the script's first line at 2; failure()
    // takes that one off again. A text that closes the wrapping function itself can leave some
    // other value: "}); ({" ends as an empty object and becomes NotCallable.
    const QJSValue function = engine->evaluate(header + code + footer, QStringLiteral("script"), 1);
    const bool overran = watch->end();
    if (overran)
        entry.error = outcome(ScriptOutcome::Kind::CompileTooLong);
    else if (function.isError())
        entry.error = failure(function, ScriptOutcome::Kind::CompileError);
    else if (!function.isCallable())
        entry.error = outcome(ScriptOutcome::Kind::NotCallable);
    else
        entry.function = function;
    return *scripts.insert(code, entry);
}

ScriptOutcome ScriptSandbox::check(const QString &code)
{
    Compiled &script = compiled(code);
    if (!script.function.isCallable())
        return script.error;
    return outcome(ScriptOutcome::Kind::Checked);
}

// Gives one outcome per input, in the same order, including inputs that are skipped. With
// overrunsLeft at 2 and a script that loops forever, five inputs give Overran twice and
// NotRunAgain three times, so the wait is about two budgets instead of five.
std::vector<ScriptOutcome> ScriptSandbox::runAll(
    const QString &code, const std::vector<ScriptInput> &inputs, int overrunsLeft)
{
    std::vector<ScriptOutcome> outcomes;
    outcomes.reserve(inputs.size());
    for (const ScriptInput &input : inputs) {
        if (overrunsLeft <= 0) {
            outcomes.push_back(outcome(ScriptOutcome::Kind::NotRunAgain));
            continue;
        }
        outcomes.push_back(run(code, input));
        // Only overruns of a call count. CompileTooLong does not, because the cached failure
        // answers the other inputs without delay.
        if (outcomes.back().kind == ScriptOutcome::Kind::Overran)
            --overrunsLeft;
    }
    return outcomes;
}

ScriptOutcome ScriptSandbox::run(const QString &code, const ScriptInput &input)
{
    Compiled &script = compiled(code);
    if (!script.function.isCallable())
        return script.error;
    // A dot at the very start makes no extension: ".profile" is all stem, and so is a name without
    // a dot, where the index is -1. "a.tar.gz" splits into "a.tar" and "gz", and "name." into
    // "name" and an empty text.
    const qsizetype dot = input.name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    // Converted before the watch begins, so a large set of fields does not use up the script's
    // time. Without them the script sees undefined, not an empty object.
    const QJSValue fields = input.withFields ? engine->toScriptValue(input.fields)
                                             : QJSValue(QJSValue::UndefinedValue);
    watch->begin(budgetMs);
    // The arguments go by position and must keep the order of the parameters in header.
    const QJSValue result = script.function.call({ QJSValue(input.name),
        QJSValue(hasExtension ? input.name.mid(dot + 1) : QString()),
        QJSValue(hasExtension ? input.name.left(dot) : input.name), QJSValue(input.index),
        QJSValue(input.folderIndex), QJSValue(input.folder), QJSValue(input.original), fields });
    // Asked before the result is looked at, so that a stopped script counts as Overran and not as
    // one that threw.
    if (watch->end())
        return outcome(ScriptOutcome::Kind::Overran);
    // An Error object that the script returns instead of throwing is treated the same way.
    if (result.isError())
        return failure(result, ScriptOutcome::Kind::Threw);
    // Nothing is converted: a script that returns the number 5 gets NotText, not the name "5".
    if (!result.isString())
        return outcome(ScriptOutcome::Kind::NotText, returned(result));
    ScriptOutcome named = outcome(ScriptOutcome::Kind::Named);
    named.text = result.toString();
    // Only the length goes into the outcome, so an overlong text is not carried any further.
    if (named.text.size() > maxResult)
        return outcome(ScriptOutcome::Kind::TooLong, int(named.text.size()));
    return named;
}

ScriptOutcome ScriptSandbox::failure(const QJSValue &error, ScriptOutcome::Kind kind)
{
    ScriptOutcome failed = outcome(kind);
    const int line = error.property(QStringLiteral("lineNumber")).toInt() - 1;
    failed.line = line > 0 ? line : 0;
    // A script may throw a text of any length; the reason shows its start.
    failed.text = error.toString().left(ScriptProtocol::maxMessage);
    return failed;
}
