#include "dialogs/dialogsettings.h"

#include "dialogs/faderwidget.h"

DialogSettings::DialogSettings(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

DialogSettings::~DialogSettings() = default;
void DialogSettings::loadOptions() {}
void DialogSettings::saveOptions() {}
void DialogSettings::onInfoButtonClicked(int) {}
void DialogSettings::retranslate() {}
void DialogSettings::on_pushButtonUpdate_clicked() {}
void DialogSettings::on_pushButtonDonate_clicked() {}
void DialogSettings::checkBoxEnableAutoStart() {}
void DialogSettings::showValidationBox(bool) {}
void DialogSettings::fadeInWidget(int) {}
void DialogSettings::changeEvent(QEvent *event) { QDialog::changeEvent(event); }
