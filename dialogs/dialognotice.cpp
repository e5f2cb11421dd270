/*
 * Shows an advice box that closes by itself when its countdown runs out. The timer starts in the
 * constructor, so time spent before the box is shown counts too. Each tick runs updateInterval(),
 * and both the button and the last tick end in close().
 */
#include "dialogs/dialognotice.h"

#include "ui_dialognotice.h"

#include <QDesktopServices>
#include <QEvent>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

DialogNotice::DialogNotice(QWidget *parent, const QPixmap &picture)
    : QDialog(parent)
    , ui(new Ui::DialogNotice)
    , timer(new QTimer(this))
{
    ui->setupUi(this);
    connect(ui->buttonOkay, &QPushButton::clicked, this, &QDialog::close);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowTitle(tr("Advice"));
    ui->labelPix->setPixmap(picture);
    ui->spinBox->setValue(countdown);
    ui->buttonOkay->setFocus();

    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &DialogNotice::updateInterval);
    timer->start();
    connect(ui->labelAdvice, &QLabel::linkActivated, this, &DialogNotice::linkClicked);
}

DialogNotice::~DialogNotice()
{
    delete ui;
}

void DialogNotice::updateInterval()
{
    --countdown;
    ui->spinBox->setValue(countdown);
    // Stopped before closing: close() only hides the dialog, and a running timer would go on
    // counting below 0.
    if (countdown < 1) {
        timer->stop();
        close();
    }
}

void DialogNotice::linkClicked(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void DialogNotice::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
