#pragma once

#include <QDialog>
#include <QPointer>

class FaderWidget;

namespace Ui {
class DialogSettings;
}

// "Global Settings": the six options are loaded when the dialog is built and written only by
// saveOptions() (after "Save", and when the main window closes); auto-start, language and the
// buttons act at once and are not undone by "Cancel".
class DialogSettings final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSettings)

public:
    // The pages, in the order of the page list.
    enum Page { GeneralPage, AddOnsPage, LocalisationPage, DonatePage, InfoPage };

    explicit DialogSettings(QWidget *parent, Qt::WindowFlags flags = Qt::Dialog);
    ~DialogSettings() override;

    // The six option boxes from and to the ConfigStore (in memory; the file is written later).
    void loadOptions();
    void saveOptions();

    // Selects the page in the page list, which shows it.
    void showPage(int page);

public Q_SLOTS:
    // 0 website, 1 contact page, 2 the program's folder, 3 the data directory.
    void onInfoButtonClicked(int idx);
    // Switches to the language selected in the language list.
    void retranslate();
    // "Check Now"; does nothing in a build without the version check, which has no such button.
    void on_pushButtonUpdate_clicked();
    void on_pushButtonDonate_clicked();
    // Removes the auto-start entry when it is on, writes it otherwise, and reports the result.
    void checkBoxEnableAutoStart();
    void showValidationBox(bool isOkay);

private Q_SLOTS:
    void fadeInWidget(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setVersionText();

    QPointer<FaderWidget> fader;
    Ui::DialogSettings *ui = nullptr;
};
