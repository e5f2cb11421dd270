/*
 * Lays out the controls for choosing a letter case. The constructor leaves them without text and
 * retranslate fills it in, so a new page needs that call before it is shown, and the call can be
 * repeated for another language.
 */
#include "rules/changecasepage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

ChangeCasePage::ChangeCasePage(QWidget *parent)
    : RulePage(parent)
    , radioButtonLowerCase(new QRadioButton(this))
    , radioButtonUpperCase(new QRadioButton(this))
    , radioButtonFirstLetters(new QRadioButton(this))
    , checkBoxIgnoreExtension(new QCheckBox(this))
{
    // The buttons share one parent, which makes them exclusive: checking one unchecks the others.
    // Both defaults equal those of a new ChangeCaseEntry.
    radioButtonLowerCase->setChecked(true);
    checkBoxIgnoreExtension->setChecked(true);

    auto *box = new QVBoxLayout(this);
    box->addWidget(radioButtonLowerCase);
    box->addWidget(radioButtonUpperCase);
    box->addWidget(radioButtonFirstLetters);
    box->addItem(new QSpacerItem(8, 8, QSizePolicy::Fixed, QSizePolicy::Fixed));
    box->addWidget(checkBoxIgnoreExtension);
}

void ChangeCasePage::retranslate()
{
    radioButtonLowerCase->setText(QCoreApplication::translate("Rules", "Lowercase letters"));
    radioButtonUpperCase->setText(QCoreApplication::translate("Rules", "Uppercase letters"));
    radioButtonFirstLetters->setText(
        QCoreApplication::translate("Rules", "Uppercase first letter of each word"));
    checkBoxIgnoreExtension->setText(QCoreApplication::translate("Rules", "Ignore File Extension"));
}
