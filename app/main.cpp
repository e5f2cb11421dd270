#include "app/appinfo.h"
#include "app/application.h"
#include "platform/desktop.h"

#include <cstdio>

namespace {

// The text of the error box, cut like the fixed buffers it has always been written into.
QString failureText(const char *message)
{
    const QByteArray contact
        = (QStringLiteral("Please contact us at: ") + AppInfo::contactUrl()).toLocal8Bit();
    if (message) {
        char text[1024];
        std::snprintf(text, sizeof text, "Error Type: %s\n\n%s", message, contact.constData());
        return QString::fromLocal8Bit(text);
    }
    char text[256];
    std::snprintf(text, sizeof text, "Error Type: Unknown\n\n%s", contact.constData());
    return QString::fromLocal8Bit(text);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application is gone (its shutdown has run) before the error box appears.
    QString failure;
    try {
        Application app(argc, argv);
        Application::setIdentity();
        app.init();
        return app.exec();
    } catch (const char *message) {
        failure = failureText(message ? message : "");
    } catch (...) {
        failure = failureText(nullptr);
    }
    Desktop::showFatalError(failure);
    return 1;
}
