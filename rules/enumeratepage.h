#pragma once

#include "rules/rulepage.h"

class QLabel;
class QRadioButton;
class QSpinBox;

// Editor page of the Enumerate rule: start number, step, leading zeros, position and direction.
class EnumeratePage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnumeratePage)

public:
    explicit EnumeratePage(QWidget *parent);

    void retranslate() override;

private:
    friend class EnumerateRule;

    QLabel *labelStartNumber;
    QLabel *labelLeadingZeros;
    QLabel *labelPosition;
    QLabel *labelDirection;
    QLabel *labelStep;
    QSpinBox *spinBoxStartNumber;
    QSpinBox *spinBoxLeadingZeros;
    QSpinBox *spinBoxPosition;
    QSpinBox *spinBoxStep;
    QRadioButton *radioButtonStart;
    QRadioButton *radioButtonEnd;
};
