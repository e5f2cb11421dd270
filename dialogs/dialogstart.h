#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>

class FaderWidget;

namespace Ui {
class DialogStart;
}

// The first-start dialog: the language page, then the welcome page. Choosing a language switches
// the interface at once and stores it. Only Next on the last page closes the dialog: Escape and
// every other close request are ignored. The title-less window can be dragged by any free spot;
// it draws its own thin frame, since a window system may give a window without a title none.
// Its destructor stores the "Automatically check for new versions" choice as VersionCheck.Auto
// (a build without the version check offers and stores no such choice).
class DialogStart final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogStart)

public:
    DialogStart(QWidget *parent, Qt::WindowFlags flags);
    ~DialogStart() override;

public Q_SLOTS:
    // Switches to the language of the current row of listLocale.
    void retranslate();
    // Shows the next page, or ends the dialog on the last one.
    void buttonNextPressed();

private Q_SLOTS:
    void fadeInWidget(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setWelcomeText();

    QPointer<FaderWidget> fader;
    Ui::DialogStart *ui = nullptr;
    bool finished = false;
    QPoint dragOffset;
};
