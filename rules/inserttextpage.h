#pragma once

#include "rules/rulepage.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// Editor page of the Insert Text rule: the text, its position and the direction.
class InsertTextPage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InsertTextPage)

public:
    explicit InsertTextPage(QWidget *parent);

    void retranslate() override;

private:
    friend class InsertTextRule;

    QLabel *labelText;
    QLabel *labelPosition;
    QLabel *labelDirection;
    QLineEdit *lineEditText;
    QSpinBox *spinBoxPosition;
    QRadioButton *radioButtonStart;
    QRadioButton *radioButtonEnd;
};
