#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

// Closes every message box as it opens, counting them and keeping what the last one showed, so
// that a window test can run a rename or an undo whose report would otherwise wait for a click.
class ReportCloser final : public QObject
{
public:
    ReportCloser()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++reports;
                text = box->text();
                details = box->detailedText();
                box->reject();
            }
        });
        timer.start(0);
    }

    int reports = 0;
    QString text;
    QString details;

private:
    QTimer timer;
};
