#pragma once

#include "rules/scriptwatchdog.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSValue>
#include <QString>
#include <QVariantMap>

#include <memory>

class QJSEngine;

// Runs the scripts of Script rules: a JavaScript function body that gets the name so far and
// returns the new one. Each thread has an engine of its own (forThisThread), which compiles each
// script once. The engine is Qt's QJSEngine with nothing but the language's own built-ins: no Qt
// extensions, no console, no file, network or process access. Every call has a time budget,
// after which the engine is interrupted; a script that ran over it several times on a thread is
// not started again there. The built-ins that build a large string or array in one step refuse
// lengths beyond maxLength, and a result longer than maxResult is refused, so a script cannot make
// the program run out of memory by one call.
class ScriptEngine
{
    Q_DECLARE_TR_FUNCTIONS(ScriptEngine)

public:
    static constexpr int budgetMs = 100;
    static constexpr int overrunsAllowed = 3;
    static constexpr int maxLength = 1 << 20;
    static constexpr int maxResult = 4096;

    // What a script gets about the file.
    struct Input
    {
        QString name; // the name so far
        int index = 0; // the row, counted from 0
        int folderIndex = 0; // the place among the files of its folder
        QString folder;
        QString original; // the name before the chain
        bool withFields = false;
        QVariantMap fields; // when withFields
    };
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
    // Whether code compiles; the error and its line when it does not.
    Result check(const QString &code);

private:
    struct Compiled
    {
        QJSValue function;
        Result error; // when it does not compile
        int overruns = 0;
    };
    ScriptEngine();
    Compiled &compiled(const QString &code);
    Result failure(const QJSValue &error, const QString &what) const;

    std::unique_ptr<QJSEngine> engine;
    std::unique_ptr<ScriptWatchdog::Watch> watch;
    QHash<QString, Compiled> scripts;
    bool sandboxed = false;
};
