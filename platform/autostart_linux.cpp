#include "platform/platform.h"

namespace Platform {

bool autoStartEnabled(const QString &, const QString &) { return false; }
bool setAutoStart(bool, const QString &, const QString &) { return false; }

} // namespace Platform
