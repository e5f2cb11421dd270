#pragma once

#include "rules/rulepage.h"

class QLabel;
class QLineEdit;
class QToolButton;

// Editor page of the Format rule: the template with a menu of its fields, the optional Match
// expression and a line that shows what the template makes of a sample file's name.
class FormatPage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormatPage)

public:
    explicit FormatPage(QWidget *parent);

    void retranslate() override;
    void setSample(const QString &path, int row) override;

    // Why the template or the expression makes no rule, or an empty string.
    QString problem() const;
    // The language of templates, for the page's help.
    static QString helpText();

private:
    friend class FormatRule;

    // Marks the field at fault and updates the example.
    void check();
    void fillFieldMenu();
    void insertField(const QString &text);

    QLabel *labelTemplate;
    QLabel *labelMatch;
    QLabel *labelExample;
    QLineEdit *lineEditTemplate;
    QLineEdit *lineEditMatch;
    QToolButton *toolButtonInsertField;
    QToolButton *toolButtonHelp;
    QLabel *labelExampleText;
    QString samplePath;
    int sampleRow = 0;
};
