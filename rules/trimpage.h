/*
 * Declares a form that keeps its input in its widgets and leaves reading and filling them to
 * TrimRule.
 */
#pragma once

#include "rules/rulepage.h"

class QLabel;
class QRadioButton;
class QSpinBox;

// Editor page of the Trim rule: position, length and direction.
class TrimPage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrimPage)

public:
    explicit TrimPage(QWidget *parent);

    void retranslate() override;

private:
    // The page has no accessors: TrimRule uses the private widgets directly.
    friend class TrimRule;

    QLabel *labelPosition;
    QLabel *labelLength;
    QLabel *labelDirection;
    QSpinBox *spinBoxPosition;
    QSpinBox *spinBoxLength;
    QRadioButton *radioButtonStart;
    QRadioButton *radioButtonEnd;
};
