#pragma once

#include "rules/rulepage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Editor page of the Insert Metadata rule: the field, the date format, the other date, the clock
// shift and the sub-seconds (for the date fields), the fallback text, the position and the
// direction.
class InsertMetadataPage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InsertMetadataPage)

public:
    explicit InsertMetadataPage(QWidget *parent);

    void retranslate() override;

private:
    friend class InsertMetadataRule;

    void followField();

    QLabel *labelField;
    QLabel *labelDateFormat;
    QLabel *labelFallbackField;
    QLabel *labelFallback;
    QLabel *labelShift;
    QLabel *labelPosition;
    QLabel *labelDirection;
    QComboBox *comboBoxField;
    QLineEdit *lineEditDateFormat;
    QComboBox *comboBoxFallbackField;
    QLineEdit *lineEditFallback;
    QSpinBox *spinBoxShiftHours;
    QSpinBox *spinBoxShiftMinutes;
    QCheckBox *checkBoxSubSeconds;
    QSpinBox *spinBoxPosition;
    QRadioButton *radioButtonStart;
    QRadioButton *radioButtonEnd;
};
