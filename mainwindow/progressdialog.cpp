/*
 * Keeps the user waiting behind a modal dialog until a worker has ended. runWorker() blocks its
 * caller in exec() while a timer polls the worker's step count for the bar; workerEnded() closes
 * the dialog and so lets the call return. After a cancel the dialog is hidden but the worker may
 * still run, so a second event loop takes over the wait. workerRunning and afterCancel are the
 * state these two methods share for that.
 */
#include "mainwindow/progressdialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How often the bar asks the worker how far it is.
constexpr int progressIntervalMs = 50;

QWidget *pageHolding(QWidget *content, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *row = new QHBoxLayout(page);
    row->addWidget(content);
    return page;
}

} // namespace

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setStyleSheet(QStringLiteral("QLabel,QProgressBar{font:bold 11pt;color:#444}"));
    resize(320, 110);

    auto *gear = new QLabel(this);
    gear->setPixmap(QPixmap(QStringLiteral(":/img/gear.png")));
    pages = new QStackedWidget(this);
    progressBar = new QProgressBar;
    progressBar->setRange(0, 100);
    label = new QLabel;
    // The order of the pages matters: setBarMode() picks index 0 for the bar and 1 for the label.
    pages->addWidget(pageHolding(progressBar, pages));
    pages->addWidget(pageHolding(label, pages));
    pages->setCurrentIndex(0);

    buttonCancel = new QPushButton(QCoreApplication::translate("QDialog", "Cancel"), this);
    buttonCancel->setIcon(QIcon(QStringLiteral(":/img/cancel.png")));
    buttonCancel->setIconSize(QSize(24, 24));
    buttonCancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttonCancel->setToolTip(tr("Stop before the next step; what is done stays done"));
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(gear);
    top->addWidget(pages);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(buttonCancel);
    bottom->addStretch();
    auto *rows = new QVBoxLayout(this);
    rows->addLayout(top);
    rows->addLayout(bottom);
}

void ProgressDialog::setBarMode(bool on)
{
    barMode = on;
    pages->setCurrentIndex(on ? 0 : 1);
}

void ProgressDialog::setCurrent(int step)
{
    current = step;
    if (!barMode)
        return;
    // Widened before multiplying, as step * 100 overflows an int past some 21 million steps. Step
    // 3 of 8 gives 300 / 8 = 37; a step beyond the total stays at 100.
    const qint64 percent = total > 0 ? std::clamp<qint64>(qint64(step) * 100 / total, 0, 100) : 0;
    if (progressBar->value() != percent)
        progressBar->setValue(int(percent));
}

void ProgressDialog::setTotal(int steps)
{
    total = steps;
}

void ProgressDialog::runWorker(
    const std::function<int()> &stepsTaken, const std::function<void()> &cancel)
{
    setBarMode(true);
    setCurrent(0);
    workerRunning = true;
    QTimer progress;
    progress.setInterval(progressIntervalMs);
    connect(&progress, &QTimer::timeout, this, [&] { setCurrent(stepsTaken()); });
    const QMetaObject::Connection cancelling = connect(this, &QDialog::rejected, this, cancel);
    progress.start();
    exec();
    // Still set when the dialog was rejected rather than closed by workerEnded(). Returning now
    // would let the caller destroy what the worker still uses.
    if (workerRunning) {
        QEventLoop loop;
        afterCancel = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        afterCancel = nullptr;
    }
    // The dialog may outlive this call, while cancel may refer to the caller's locals.
    disconnect(cancelling);
}

void ProgressDialog::workerEnded()
{
    workerRunning = false;
    accept();
    if (afterCancel)
        afterCancel->quit();
}
