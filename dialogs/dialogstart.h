#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>

class FaderWidget;

namespace Ui {
class DialogStart;
}

// The first-start dialog: the language page, then the welcome page. Only Next on the last page
// closes it; its destructor stores the "Automatically check for new versions" choice.
class DialogStart final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogStart)

public:
    DialogStart(QWidget *parent, Qt::WindowFlags flags);
    ~DialogStart() override;

public Q_SLOTS:
    void retranslate();
    void buttonNextPressed();

private Q_SLOTS:
    void fadeInWidget(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<FaderWidget> fader;
    Ui::DialogStart *ui = nullptr;
    bool finished = false;
    QPoint dragOffset;
};
