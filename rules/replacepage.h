#pragma once

#include "rules/rulepage.h"

class QLabel;
class QLineEdit;
class QToolButton;

// Editor page of the Replace rule: search text, replacement and the regular-expression switch.
class ReplacePage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReplacePage)

public:
    explicit ReplacePage(QWidget *parent);

    void retranslate() override;

private:
    friend class ReplaceRule;

    QLabel *labelSearch;
    QLabel *labelReplace;
    QLineEdit *lineEditSearch;
    QLineEdit *lineEditReplace;
    QToolButton *toolButtonRegExp;
};
