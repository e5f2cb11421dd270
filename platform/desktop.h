#pragma once

#include <QString>

class QWidget;

// The part of the platform layer that needs the desktop (Qt Gui and Widgets).
namespace Desktop {

// Opens a file or folder with the desktop's handler (the desktop services on Linux, where the
// parameters are not used; the shell's "open" verb on Windows, each string cut to 259
// characters). Returns whether the request could be handed over.
bool shellOpen(const QString &path, const QString &parameters = QString());

// The last line of defence at start-up: the text on standard error and, where a display is
// available, in a critical message box with fatalErrorCaption(). Works with or without an
// application object; without one it makes a short-lived one for the box. Never shows a box on
// the offscreen or minimal platforms, where nobody could close it.
void showFatalError(const QString &text);
QString fatalErrorCaption(); // "We are sorry, but an error has occurred!"

// Sets the window's task-bar button to show no progress; nothing on Linux.
void clearTaskbarProgress(QWidget *window);

} // namespace Desktop
