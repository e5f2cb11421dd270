#pragma once

#include <QString>

namespace Bench {

// The script phase: count names through a Script rule of one line (return name.toUpperCase()),
// on one thread as a naming worker does: one engine, compiled once. Prints names per second.
void measureScript(int count);

// The command phase: "parlevo rename --dry-run" on a folder of count files, as a user types it:
// the program starts, scans, plans and prints the table. Prints its time; false when it failed.
bool measureCommand(int count, const QString &base);

} // namespace Bench
