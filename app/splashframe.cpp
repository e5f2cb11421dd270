#include "app/splashframe.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace {

// Longest wait for the window system to map and expose the splash; a desktop that takes longer
// does not hold up the start.
constexpr int exposeTimeoutMs = 400;
constexpr int shownMs = 1500;

} // namespace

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
    const QWindow *window = windowHandle();
    if (!paintedExposed && window && window->isExposed()) {
        paintedExposed = true;
        Q_EMIT painted();
    }
}

bool SplashFrame::waitUntilPainted(int timeoutMs)
{
    if (paintedExposed)
        return true;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(this, &SplashFrame::painted, &loop, &QEventLoop::quit);
    // Without user input: a click must not reach the main window behind the splash.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return paintedExposed;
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

    // A window is shown only once the window system has exposed it and it has painted itself;
    // blocking before that leaves an empty frame on the screen for the whole pause.
    if (!picture.isNull())
        splash->waitUntilPainted(exposeTimeoutMs);
    // The pause keeps the event loop going, so the window behind paints and timers run; only
    // input waits, so that a click does not reach the window behind the splash.
    QEventLoop pause;
    QTimer::singleShot(shownMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    splash->setWindowOpacity(0.0);
    delete splash;
}
