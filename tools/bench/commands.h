#pragma once

#include <QString>

namespace Bench {

// The script phase: names through a Script rule of one line (return name.toUpperCase()) in its
// helper, compiled once: one name at a time on one thread, then count names through the naming
// worker as the preview names them (in parts side by side, in batches). Prints names per second.
void measureScript(int count);

// The command phase: "parlevo rename --dry-run" on a folder of count files, as a user types it:
// the program starts, scans, plans and prints the table; then "parlevo rename --yes" on the same
// files as a real process, against the bare renameat2 loop of the same renames timed just before
// and just after it. Prints the times and the ratios; false when a command or the loop failed.
bool measureCommand(int count, const QString &base);

} // namespace Bench
