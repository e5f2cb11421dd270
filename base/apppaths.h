#pragma once

#include <QString>

// Chooses the data directory (per user, or the program folder in portable mode) and makes it the
// process's current directory. Portable mode is on when a file or folder named "portable" or
// "portable.txt" exists in the program folder.
namespace AppPaths {

// The message thrown when the program folder is marked portable but cannot be written.
extern const char *const portableFailureMessage;

// Decides the mode for the program's own folder and the user's application-data folder, makes
// sure the data directory exists and makes it the current directory; returns true. Throws
// portableFailureMessage (a const char*) when portable mode cannot write the program folder.
// Needs the organisation and application names set on the application.
bool setupDataDirectory();

// The decision for a given program folder and per-user base folder (empty meaning "."): the
// program folder in portable mode, else base + "/" organisation + "/" application, created when
// missing. Throws like setupDataDirectory. The write probe is a uniquely named temporary file, so
// no file of the user's is touched.
QString chooseDataDirectory(const QString &programDir, const QString &appDataDir);

} // namespace AppPaths
