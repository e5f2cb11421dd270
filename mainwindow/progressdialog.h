#pragma once

#include <QDialog>

#include <functional>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The modal "Please wait" dialog of long loops: a progress bar (bar mode) or a label, and Cancel.
// Cancel, Escape and closing hide it; the loops stop when they find it hidden.
class ProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressDialog)

public:
    explicit ProgressDialog(QWidget *parent);

    // true: the bar page, updated by setCurrent; false: the label page.
    void setBarMode(bool on);
    // In bar mode the bar shows step * 100 / total percent (0 while total is not positive); it
    // is touched only when that percentage changes, so calling this once per file stays cheap.
    void setCurrent(int step);
    // Does not update the bar.
    void setTotal(int steps);
    // The caller writes the label page's text.
    QLabel *textLabel() const { return label; }

    // Shows the dialog in bar mode while a worker that was started runs, and returns once
    // workerEnded() has been called (connect the worker's end to it). The bar follows
    // stepsTaken(); Cancel calls cancel(), and then, as the step in progress still ends, the
    // window takes no input until the worker has ended.
    void runWorker(const std::function<int()> &stepsTaken, const std::function<void()> &cancel);
    void workerEnded();

private:
    bool barMode = true;
    int current = 0;
    int total = 0;
    QPushButton *buttonCancel = nullptr;
    QLabel *label = nullptr;
    QProgressBar *progressBar = nullptr;
    QStackedWidget *pages = nullptr;
    bool workerRunning = false;
    QEventLoop *afterCancel = nullptr;
};
