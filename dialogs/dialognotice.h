#pragma once

#include <QDialog>

class QTimer;

namespace Ui {
class DialogNotice;
}

// A small always-on-top advice box that closes itself after 15 seconds. The caller sets the
// message through ui->labelAdvice and reads ui->checkBox ("Don't show this message again.")
// afterwards.
class DialogNotice final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogNotice)

public:
    DialogNotice(QWidget *parent, const QPixmap &picture);
    ~DialogNotice() override;

    Ui::DialogNotice *ui = nullptr;

public Q_SLOTS:
    void updateInterval();
    void linkClicked(const QString &link);

protected:
    void changeEvent(QEvent *event) override;

private:
    QTimer *timer = nullptr;
    int countdown = 15;
};
