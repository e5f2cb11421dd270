#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QTimer;

// Laid over a newly shown page: starts opaque in the page's background colour and becomes more
// transparent with every paint, by fadeDuration / 10 ms of alpha per paint, then closes and
// deletes itself. The parent must not be null.
class FaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaderWidget)
    Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration)

public:
    explicit FaderWidget(QWidget *parent);

    int fadeDuration() const { return duration; }
    // Durations below one timer interval count as one interval, so every paint lowers the alpha.
    void setFadeDuration(int milliseconds);
    // Shows the fader fully opaque and starts the repaints.
    void start();

    // The paged dialogs' page change: closes the fader still running in `current`, if any, and
    // fades `page` in with a new one kept in `current`. A null page only closes the old fader.
    static void fadeIn(QPointer<FaderWidget> &current, QWidget *page);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *timer = nullptr;
    QColor startColor;
    int currentAlpha = 0;
    int duration = 200;
};
