#pragma once

#include "cli/chainloader.h"

#include <QStringList>

#include <functional>

// The commands that run without a window ("parlevo rename ...", "parlevo undo ..."): the same
// program, with no window, no first start, no splash and no hand-over to a running window. They
// use the window's data directory, settings, log, saved chains and journals.
namespace Commands {

// What the program gives the commands from the layers above them.
struct Environment
{
    // The rule kinds by the names a chain file uses.
    ChainLoader::Kinds kinds;
    // Installs the stored language's translator; called once the settings are loaded.
    std::function<void()> loadLanguage;
};

// Whether the arguments (the program's name first) name a command.
bool isCommand(const QStringList &arguments);

// Runs the command and returns the process's exit status. Needs a QCoreApplication with the
// program's identity set, and no widgets.
int run(const QStringList &arguments, const Environment &environment);

} // namespace Commands
