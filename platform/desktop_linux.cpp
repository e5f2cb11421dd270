/*
 * Hands files to the desktop services and reports fatal errors on standard error first, then in a
 * message box where one can be shown. showFatalError reuses a running QApplication or, after
 * displayAvailable has checked the environment, builds a temporary one.
 */
#include "platform/desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

namespace Desktop {

namespace {

bool isHeadless(const QString &platform)
{
    return platform.startsWith(QLatin1String("offscreen"))
        || platform.startsWith(QLatin1String("minimal"));
}

// Without a display, creating an application for the box would abort the process.
bool displayAvailable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    return !isHeadless(qEnvironmentVariable("QT_QPA_PLATFORM"));
}

void showBox(const QString &text)
{
    // Asks for the platform plugin really in use, which the environment check cannot know.
    if (isHeadless(QGuiApplication::platformName()))
        return;
    QMessageBox::critical(nullptr, fatalErrorCaption(), text);
}

} // namespace

bool shellOpen(const QString &path, const QString &)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void showFatalError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        showBox(text);
        return;
    }
    // An application object without widgets cannot show the box, and a second one must not be
    // created beside it.
    if (QCoreApplication::instance() || !displayAvailable())
        return;
    // QApplication keeps references to argc and argv, so both must outlive app.
    int argc = 1;
    char name[] = "parlevo";
    char *argv[] = { name, nullptr };
    QApplication app(argc, argv);
    showBox(text);
}

QString fatalErrorCaption()
{
    return QStringLiteral("We are sorry, but an error has occurred!");
}

void clearTaskbarProgress(QWidget *)
{ }

} // namespace Desktop
