#include "app/splashframe.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QThread>

SplashFrame::SplashFrame(const QPixmap &picture, QWidget *parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , pixmap(picture)
{ }

SplashFrame::~SplashFrame() = default;

void SplashFrame::setText(const QString &newText)
{
    text = newText;
}

void SplashFrame::setTextColor(const QColor &colour)
{
    textColor = colour;
}

void SplashFrame::setAlignment(int newAlignment)
{
    alignment = newAlignment;
}

void SplashFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), pixmap);
    painter.setPen(textColor);
    painter.drawText(QRect(0, 0, width() - 28, height() - 20), alignment, text);
}

void showSplash(const QString &text, const QPixmap &picture)
{
    auto *splash = new SplashFrame(picture, QApplication::activeWindow(),
        Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setAttribute(Qt::WA_TranslucentBackground);
    splash->setFixedSize(picture.size());
    QFont font = splash->font();
    font.setBold(true);
    splash->setFont(font);

    splash->setWindowModality(Qt::WindowModal);
    splash->show();
    splash->activateWindow();
    splash->setTextColor(QColor(QStringLiteral("#444")));
    splash->setText(text);
    splash->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    splash->repaint();

    QThread::msleep(1500);
    splash->setWindowOpacity(0.0);
    delete splash;
}
