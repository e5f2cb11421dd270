#pragma once

#include "rules/rulepage.h"

class QCheckBox;
class QRadioButton;

// Editor page of the Change Case rule: the mode and whether the extension is left alone.
class ChangeCasePage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeCasePage)

public:
    explicit ChangeCasePage(QWidget *parent);

    void retranslate() override;

private:
    friend class ChangeCaseRule;

    QRadioButton *radioButtonLowerCase;
    QRadioButton *radioButtonUpperCase;
    QRadioButton *radioButtonFirstLetters;
    QCheckBox *checkBoxIgnoreExtension;
};
