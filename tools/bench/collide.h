#pragma once

#include <QString>

namespace Bench {

// The collide phase: count files in one folder whose chain gives them one of 1,000 names, planned
// with "Add a number" (every name wanted a hundred times at 100,000 files) against the same plan
// with "Mark as conflict"; then count new names from a CSV file, read, matched to the rows and
// applied in the window as names by hand, until the preview shows them. Prints its own figures;
// false when the plan or the names came out wrong.
bool measureCollide(int count, const QString &base);

} // namespace Bench
