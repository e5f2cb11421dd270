#pragma once

#include <QString>

#include <functional>

class QWidget;

// Waiting and capturing for the screenshot session. Every wait keeps the event loop running and
// gives up after its time limit, so a window that never settles cannot hang the run.
namespace Shots {

// Processes events until condition() holds; false when it still fails after timeoutMs.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Whether no page fade of the widget is running any more.
bool fadesEnded(const QWidget *widget);

// Waits until the window is on the screen and its fades have ended, then captures it from the
// display server until two captures in a row agree, and writes the last one as a PNG. Returns
// whether the file was written; a failure is reported on stderr.
bool writeWindowPicture(QWidget *window, const QString &filePath);

} // namespace Shots
