#pragma once

#include <QScrollArea>

// A scroll area that asks for the height its widget needs at the width the area has, so that
// rows which wrap where the window is narrow are shown whole wherever there is room, and scroll
// only where the window is too low for them. Its widget is resizable and lays out its contents
// with a height for its width.
class FittingScrollArea final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FittingScrollArea)

public:
    explicit FittingScrollArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
