#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// Laid over a newly shown page: starts opaque in the page's background colour and becomes more
// transparent with every paint, then closes and deletes itself.
class FaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaderWidget)
    Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration)

public:
    explicit FaderWidget(QWidget *parent);

    int fadeDuration() const { return duration; }
    // Never lets the alpha step per paint fall to 0.
    void setFadeDuration(int milliseconds);
    void start();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *timer = nullptr;
    QColor startColor;
    int currentAlpha = 0;
    int duration = 200;
};
