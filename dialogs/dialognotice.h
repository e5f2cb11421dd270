#pragma once

#include <QDialog>

class QPixmap;
class QTimer;

namespace Ui {
class DialogNotice;
}

// A small, fixed-size, always-on-top advice box: a picture, a rich-text message that may hold
// links, a countdown and "Don't show this message again.". It closes itself 15 seconds after it
// was created. The caller sets the message through ui->labelAdvice before running it and reads
// ui->checkBox afterwards; how the box was closed does not matter.
class DialogNotice final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogNotice)

public:
    DialogNotice(QWidget *parent, const QPixmap &picture);
    ~DialogNotice() override;

    Ui::DialogNotice *ui = nullptr;

public Q_SLOTS:
    // One second has passed: counts down and closes the box when the countdown reaches 0.
    void updateInterval();
    // Opens a link of the message with the desktop's default handler; the box stays open.
    void linkClicked(const QString &link);

protected:
    void changeEvent(QEvent *event) override;

private:
    QTimer *timer = nullptr;
    int countdown = 15;
};
