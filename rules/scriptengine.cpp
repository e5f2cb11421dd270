#include "rules/scriptengine.h"

#include <QDebug>
#include <QJSEngine>
#include <QThreadStorage>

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
const QString footer = QStringLiteral("\n})");

QThreadStorage<ScriptEngine *> &engines()
{
    static QThreadStorage<ScriptEngine *> storage;
    return storage;
}

QString typeText(const QJSValue &value)
{
    if (value.isUndefined())
        return ScriptEngine::tr("nothing");
    if (value.isNull())
        return ScriptEngine::tr("null");
    if (value.isNumber())
        return ScriptEngine::tr("a number");
    if (value.isBool())
        return ScriptEngine::tr("true or false");
    if (value.isArray())
        return ScriptEngine::tr("a list");
    return ScriptEngine::tr("an object");
}

} // namespace

ScriptEngine::ScriptEngine()
    : engine(std::make_unique<QJSEngine>())
    , watch(std::make_unique<ScriptWatchdog::Watch>(engine.get()))
{
    QJSValue install = engine->evaluate(QString::fromUtf8(sandbox));
    const QJSValue installed = install.call({ QJSValue(maxLength) });
    sandboxed = install.isCallable() && !installed.isError();
    if (!sandboxed)
        qWarning() << "the script sandbox could not be set up:" << installed.toString()
                   << installed.property(QStringLiteral("lineNumber")).toInt();
}

ScriptEngine::~ScriptEngine()
{
    watch.reset();
    scripts.clear();
}

ScriptEngine &ScriptEngine::forThisThread()
{
    QThreadStorage<ScriptEngine *> &storage = engines();
    if (!storage.hasLocalData())
        storage.setLocalData(new ScriptEngine);
    return *storage.localData();
}

ScriptEngine::Compiled &ScriptEngine::compiled(const QString &code)
{
    // Without its sandbox the engine runs nothing.
    if (!sandboxed) {
        static Compiled unsafe;
        unsafe.error
            = { false, QString(), tr("Scripts cannot run here: their sandbox is missing."), 0 };
        return unsafe;
    }
    auto known = scripts.find(code);
    if (known != scripts.end())
        return *known;
    // Scripts are few; a long session of edits is not kept forever.
    if (scripts.size() > 64)
        scripts.clear();
    Compiled entry;
    watch->begin(budgetMs);
    const QJSValue function = engine->evaluate(header + code + footer, QStringLiteral("script"), 1);
    const bool overran = watch->end();
    if (overran)
        entry.error = { false, QString(), tr("The script takes too long to compile."), 0 };
    else if (function.isError())
        entry.error = failure(function, tr("The script does not compile"));
    else if (!function.isCallable())
        entry.error = { false, QString(), tr("The script does not compile."), 0 };
    else
        entry.function = function;
    return *scripts.insert(code, entry);
}

ScriptEngine::Result ScriptEngine::check(const QString &code)
{
    Compiled &script = compiled(code);
    if (!script.function.isCallable())
        return script.error;
    return { true, QString(), QString(), 0 };
}

ScriptEngine::Result ScriptEngine::run(const QString &code, const Input &input)
{
    Compiled &script = compiled(code);
    if (!script.function.isCallable())
        return script.error;
    if (script.overruns >= overrunsAllowed)
        return { false, QString(),
            tr("The script ran over its time of %1 ms on %2 names; it is not run again until it "
               "changes.")
                .arg(budgetMs)
                .arg(overrunsAllowed),
            0 };
    const qsizetype dot = input.name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QJSValue fields = input.withFields ? engine->toScriptValue(input.fields)
                                             : QJSValue(QJSValue::UndefinedValue);
    watch->begin(budgetMs);
    const QJSValue result = script.function.call({ QJSValue(input.name),
        QJSValue(hasExtension ? input.name.mid(dot + 1) : QString()),
        QJSValue(hasExtension ? input.name.left(dot) : input.name), QJSValue(input.index),
        QJSValue(input.folderIndex), QJSValue(input.folder), QJSValue(input.original), fields });
    if (watch->end()) {
        ++script.overruns;
        return { false, QString(),
            tr("The script ran over its time of %1 ms and was stopped.").arg(budgetMs), 0 };
    }
    if (result.isError())
        return failure(result, tr("The script failed"));
    if (!result.isString())
        return { false, QString(), tr("The script returned %1, not a text.").arg(typeText(result)),
            0 };
    QString name = result.toString();
    if (name.size() > maxResult)
        return { false, QString(),
            tr("The script returned a name of %1 characters; at most %2 are taken.")
                .arg(name.size())
                .arg(maxResult),
            0 };
    return { true, std::move(name), QString(), 0 };
}

ScriptEngine::Result ScriptEngine::failure(const QJSValue &error, const QString &what) const
{
    Result result;
    const int line = error.property(QStringLiteral("lineNumber")).toInt() - 1;
    result.line = line > 0 ? line : 0;
    const QString message = error.toString();
    result.error = result.line > 0 ? tr("%1 on line %2: %3").arg(what).arg(result.line).arg(message)
                                   : tr("%1: %2").arg(what, message);
    return result;
}
