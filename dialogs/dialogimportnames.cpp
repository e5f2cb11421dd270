/*
 * Presents the finished result of matching a name list against the files and asks whether to apply
 * it. The constructor copies the counts out of the match, fills the two lists and calls
 * retranslate(), which builds the summary and labels from those copies. The same method runs again
 * after a language change, so it must not depend on the constructor's arguments.
 */
#include "dialogs/dialogimportnames.h"

#include "engine/namelistmatch.h"
#include "ui_dialogimportnames.h"

#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

namespace {

// Rows shown at most in each list: a list of 100,000 files would only slow the dialog down.
constexpr int shownAtMost = 1000;

} // namespace

DialogImportNames::DialogImportNames(const QString &fileName, const QStringList &lineTexts,
    const QVector<int> &lineNumbers, const NameListMatch &match, const QStringList &rowNames,
    QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogImportNames)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    listName = QFileInfo(fileName).fileName();
    // The counts must be set before retranslate() is called further down, which puts them into the
    // labels.
    matched = match.matched;
    rows = int(rowNames.size());
    unmatched = match.unmatchedLines.size();
    without = match.rowsWithoutLine.size();
    for (qsizetype i = 0; i < std::min<qsizetype>(match.unmatchedLines.size(), shownAtMost); ++i) {
        // An entry of unmatchedLines is an index into both lineNumbers and lineTexts, so the two
        // lists have to run in parallel. The user's text is inserted last, so a %1 inside it is
        // not taken for a placeholder.
        const int line = match.unmatchedLines.at(i);
        ui->listWidgetUnmatched->addItem(
            tr("Line %1: %2").arg(lineNumbers.at(line)).arg(lineTexts.at(line)));
    }
    // With 1003 unmatched lines the list gets 1000 rows and a last one saying "and 3 more"; the
    // label above still gives the full count.
    if (match.unmatchedLines.size() > shownAtMost)
        ui->listWidgetUnmatched->addItem(
            tr("and %1 more").arg(match.unmatchedLines.size() - shownAtMost));
    for (qsizetype i = 0; i < std::min<qsizetype>(match.rowsWithoutLine.size(), shownAtMost); ++i)
        ui->listWidgetWithout->addItem(rowNames.at(match.rowsWithoutLine.at(i)));
    if (match.rowsWithoutLine.size() > shownAtMost)
        ui->listWidgetWithout->addItem(
            tr("and %1 more").arg(match.rowsWithoutLine.size() - shownAtMost));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(match.matched > 0);
    retranslate();
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DialogImportNames::~DialogImportNames()
{
    delete ui;
}

void DialogImportNames::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}

void DialogImportNames::retranslate()
{
    ui->labelSummary->setText(rows == 1
            ? tr("%1 names %2 of 1 file.").arg(listName).arg(matched)
            : tr("%1 names %2 of %3 files.").arg(listName).arg(matched).arg(rows));
    ui->labelUnmatched->setText(tr("&Lines that matched no file: %1").arg(unmatched));
    ui->labelWithout->setText(tr("&Files that got no line: %1").arg(without));
    QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setText(tr("Apply"));
    ok->setToolTip(tr("Make the matched names the files' names by hand"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)
        ->setToolTip(tr("Close without changing a name"));
}
