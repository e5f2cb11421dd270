#pragma once

#include "rules/rulepage.h"
#include "rules/scriptengine.h"

#include <memory>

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

    // Compiles the script and runs it on the example on a thread of its own (a script may take
    // its whole time, or end its helper, before it answers), then shows what came back.
    void check();
    void showExample(const QString &name, const ScriptEngine::Result &result);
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
    // Answers of the example's thread arrive through it on the window's thread; it goes once the
    // page and the thread are done with it.
    std::shared_ptr<QObject> mailbox;
    bool exampleRunning = false;
    bool exampleWanted = false; // the script changed while the example ran
};
