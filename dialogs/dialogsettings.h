#pragma once

#include <QDialog>
#include <QPointer>

class FaderWidget;

namespace Ui {
class DialogSettings;
}

// "Global Settings": the six options are written only by saveOptions() (after "Save", and when
// the main window closes); auto-start, language and the buttons act at once.
class DialogSettings final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSettings)

public:
    explicit DialogSettings(QWidget *parent, Qt::WindowFlags flags = Qt::Dialog);
    ~DialogSettings() override;

    void loadOptions();
    void saveOptions();

public Q_SLOTS:
    void onInfoButtonClicked(int idx);
    void retranslate();
    void on_pushButtonUpdate_clicked();
    void on_pushButtonDonate_clicked();
    void checkBoxEnableAutoStart();
    void showValidationBox(bool isOkay);

private Q_SLOTS:
    void fadeInWidget(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    QPointer<FaderWidget> fader;
    Ui::DialogSettings *ui = nullptr;
};
