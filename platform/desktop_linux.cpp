#include "platform/desktop.h"

namespace Desktop {

bool shellOpen(const QString &, const QString &) { return false; }
void showFatalError(const QString &) {}
QString fatalErrorCaption() { return QStringLiteral("We are sorry, but an error has occurred!"); }
void clearTaskbarProgress(QWidget *) {}

} // namespace Desktop
