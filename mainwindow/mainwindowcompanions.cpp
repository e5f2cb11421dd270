/*
 * Two controls stand for two fields of the rule chain's options: the check box for the companion
 * switch, the line edit for the sidecar extensions. An edit copies chainOptions, changes one field
 * and hands the whole copy to setRuleChainOptions. showCompanionOptions goes the other way and
 * writes the stored options into the controls.
 */
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// "xmp, .AAE  thm" as the extensions xmp, aae and thm, each once.
QStringList extensionsOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QStringList extensions;
    for (QString extension : text.split(separators, Qt::SkipEmptyParts)) {
        // Leading dots go before the test for inner ones: "..XMP" ends as xmp, while "tar.gz"
        // keeps its dot and is dropped whole.
        while (extension.startsWith(QLatin1Char('.')))
            extension.remove(0, 1);
        extension = extension.toLower();
        // An extension is one part of a name: no separators, no dots inside.
        if (!extension.isEmpty() && !extension.contains(QLatin1Char('.'))
            && !extension.contains(QLatin1Char('/')) && !extensions.contains(extension))
            extensions.append(extension);
    }
    return extensions;
}

} // namespace

void MainWindow::setupCompanionOptions()
{
    connect(ui->checkBoxCompanions, &QCheckBox::toggled, this, [this](bool on) {
        RuleChainOptions options = chainOptions;
        options.companions = on;
        setRuleChainOptions(options);
    });
    // editingFinished comes with Return or the loss of focus, not with each key, so a half-typed
    // extension is not stored.
    connect(ui->lineEditSidecars, &QLineEdit::editingFinished, this, [this] {
        RuleChainOptions options = chainOptions;
        options.sidecarExtensions = extensionsOf(ui->lineEditSidecars->text());
        setRuleChainOptions(options);
        showCompanionOptions(); // the list as it was understood
    });
    showCompanionOptions();
}

void MainWindow::showCompanionOptions()
{
    // Without the blocker, setChecked would emit toggled on a changed state and store the options
    // again while they are only being shown.
    const QSignalBlocker blockCheck(ui->checkBoxCompanions);
    const QSignalBlocker blockEdit(ui->lineEditSidecars);
    ui->checkBoxCompanions->setChecked(chainOptions.companions);
    ui->lineEditSidecars->setText(chainOptions.sidecarExtensions.join(QStringLiteral(", ")));
    ui->lineEditSidecars->setEnabled(chainOptions.companions);
}
