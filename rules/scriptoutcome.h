#pragma once

#include <QString>
#include <QVariantMap>

// What a script gets about the file.
struct ScriptInput
{
    QString name; // the name so far
    int index = 0; // the row, counted from 0
    int folderIndex = 0; // the place among the files of its folder
    QString folder;
    QString original; // the name before the chain
    bool withFields = false;
    QVariantMap fields; // when withFields
};

// What one call of a script came to, in plain values. The side that runs scripts says what
// happened; ScriptEngine words it for the user, so whatever runs the engine needs no catalogue.
struct ScriptOutcome
{
    enum class Kind : quint8 {
        Named, // text: the new name
        Checked, // the script compiles
        NoSandbox,
        CompileTooLong,
        CompileError, // text: the engine's message; line
        NotCallable,
        Overran,
        NotRunAgain, // after too many overruns
        Threw, // text: the engine's message; line
        NotText, // number: a Returned
        TooLong, // number: the name's length
        OutOfMemory,
        NotRunAgainMemory, // after too many names that ran out of memory
        HelperEnded, // the helper ended in the middle of the call, for no reason of memory
        HelperMissing, // text: why the helper cannot be started
        Last = HelperMissing
    };
    // What came back when it was not a text.
    enum Returned { Nothing, Null, Number, Bool, List, Object };

    Kind kind = Kind::Named;
    QString text;
    int line = 0; // the script's line, from 1; 0 when unknown
    int number = 0;
};
