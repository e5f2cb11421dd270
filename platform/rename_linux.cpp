#include "platform/platform.h"

namespace Platform {

bool renameNoReplace(const QString &, const QString &, QString *) { return false; }
int maxFileNameLength(const QString &) { return 255; }

} // namespace Platform
