#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui {
class DialogEditNames;
}

// Every listed file's new name as text, one a line beside its current name, in an editor with
// find and replace, block selection and paste. OK is refused, with the numbers of the lines
// concerned and nothing changed, while the line count differs from the files' or a line is empty;
// otherwise the dialog accepts and names() holds one name for each file, in list order.
class DialogEditNames final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogEditNames)

public:
    DialogEditNames(
        const QStringList &currentNames, const QStringList &newNames, QWidget *parent = nullptr);
    ~DialogEditNames() override;

    // The names as the editor holds them when it was accepted.
    const QStringList &names() const { return acceptedNames; }

    void accept() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // Why the text cannot stand as one name for each file; empty when it can.
    QString faultOf(const QStringList &lines) const;
    void findNext();
    void replaceAll();

    Ui::DialogEditNames *ui = nullptr;
    qsizetype files = 0;
    QStringList acceptedNames;
};
