#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QString>

// A frameless picture with a text drawn on it, shown for a moment at start-up. The picture fills
// the frame; the text goes into the frame less 28 pixels on the right and 20 at the bottom.
class SplashFrame final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashFrame)

public:
    SplashFrame(const QPixmap &picture, QWidget *parent, Qt::WindowFlags flags);
    ~SplashFrame() override;

    void setText(const QString &text);
    void setTextColor(const QColor &colour);
    // Qt::Alignment flags; right and bottom unless set.
    void setAlignment(int alignment);

    // Runs the events that expose and paint the frame (no user input) until the window system
    // has shown it painted, or timeoutMs has passed. True when it was painted while exposed.
    bool waitUntilPainted(int timeoutMs);
    bool isPainted() const { return paintedExposed; }

Q_SIGNALS:
    // Emitted by the first paint that happens while the window is exposed.
    void painted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pixmap;
    QString text;
    int alignment = Qt::AlignRight | Qt::AlignBottom;
    QColor textColor;
    bool paintedExposed = false;
};

// Shows a SplashFrame with the picture and the text, waits (a few hundred milliseconds at most)
// until the window system shows it painted, then keeps it for 1500 ms and destroys it. Returns
// after that; meanwhile the event loop runs without user input, so the windows behind it paint
// and timers fire. A null picture shows nothing but still waits the 1500 ms.
void showSplash(const QString &text, const QPixmap &picture);
