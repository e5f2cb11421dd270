#pragma once

#include "rules/rulepage.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTimer;

// Editor page of the Script rule: the function body in a code editor, whether it gets the
// file's fields, the error and its line as the script is typed, and what the script makes of the
// current file's name.
class ScriptPage final : public RulePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScriptPage)

public:
    explicit ScriptPage(QWidget *parent);

    void retranslate() override;
    void setSample(const QString &path, int row) override;

    // What the script gets, for the page's help.
    static QString helpText();

private:
    friend class ScriptRule;

    // Compiles the script, marks the line at fault and shows the example.
    void check();
    void markLine(int line);

    QLabel *labelScript;
    QPlainTextEdit *plainTextEditScript;
    QCheckBox *checkBoxFields;
    QLabel *labelProblem;
    QLabel *labelExample;
    QLabel *labelExampleText;
    QTimer *checkLater;
    QString samplePath;
    int sampleRow = 0;
};
