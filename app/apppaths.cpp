/*
 * Takes the program folder as data directory, ignoring the per-user one.
 */
#include "app/apppaths.h"

namespace AppPaths {

bool setupDataDirectory() { return true; }
QString chooseDataDirectory(const QString &programDir, const QString &) { return programDir; }

} // namespace AppPaths
