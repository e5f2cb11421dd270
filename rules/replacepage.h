#pragma once

#include "rules/rulepage.h"

class QCheckBox;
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

    // Why the page's values make no rule (an invalid regular expression), or an empty string.
    QString problem() const;

private:
    // Marks the search field while it holds an expression that does not compile.
    void checkExpression();

    friend class ReplaceRule;

    QLabel *labelSearch;
    QLabel *labelReplace;
    QLineEdit *lineEditSearch;
    QLineEdit *lineEditReplace;
    QToolButton *toolButtonRegExp;
    QCheckBox *checkBoxIgnoreCase;
};
