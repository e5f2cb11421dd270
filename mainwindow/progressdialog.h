#pragma once

#include <QDialog>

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

    void setBarMode(bool on);
    void setCurrent(int step);
    void setTotal(int steps);
    QLabel *textLabel() const { return label; }

private:
    bool barMode = true;
    int current = 0;
    int total = 0;
    QPushButton *buttonCancel = nullptr;
    QLabel *label = nullptr;
    QProgressBar *progressBar = nullptr;
    QStackedWidget *pages = nullptr;
};
