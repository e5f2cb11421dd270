#pragma once

#include <QString>

// Chooses the data directory (per user, or the program folder in portable mode) and makes it the
// process's current directory.
namespace AppPaths {

// Throws the portable-mode message (a const char*) when the program folder is marked portable
// but cannot be written. Needs the organisation and application names set on the application.
bool setupDataDirectory();

// The same decision for a given program folder and per-user base folder, for tests.
// Returns the data directory; throws like setupDataDirectory.
QString chooseDataDirectory(const QString &programDir, const QString &appDataDir);

} // namespace AppPaths
