#include "config/configkey.h"

namespace ConfigKeys {

QString name(int) { return QString(); }

} // namespace ConfigKeys
