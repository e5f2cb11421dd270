#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

struct NameListMatch;

namespace Ui {
class DialogImportNames;
}

// Shows, before anything changes, what a name list would do: how many files it names, which of
// its lines named no file and which files got no line. OK (offered when a file was named) means
// the matched names are to be applied; the dialog itself changes nothing.
class DialogImportNames final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogImportNames)

public:
    // lineTexts are the list's lines as the user wrote them, lineNumbers their numbers in the
    // file; rowNames the listed files' names.
    DialogImportNames(const QString &fileName, const QStringList &lineTexts,
        const QVector<int> &lineNumbers, const NameListMatch &match, const QStringList &rowNames,
        QWidget *parent = nullptr);
    ~DialogImportNames() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The texts the form does not hold.
    void retranslate();

    Ui::DialogImportNames *ui = nullptr;
    QString listName;
    int matched = 0;
    int rows = 0;
    qsizetype unmatched = 0;
    qsizetype without = 0;
};
