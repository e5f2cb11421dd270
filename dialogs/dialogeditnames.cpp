/*
 * Lets the user edit a list of new names as plain text, one a line, next to the current names. The
 * constructor fills both editors, couples their scroll bars and routes the buttons to the methods
 * here. Find and replace work on the editor of the new names only, and nothing leaves the dialog
 * until accept() has split that text, had faultOf() check it against the number of files and
 * stored the lines. A refused OK and an invalid search pattern both report through labelError.
 */
#include "dialogs/dialogeditnames.h"

#include "ui_dialogeditnames.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

// The lines a message names at most; the rest are counted.
constexpr int linesNamedAtMost = 20;

// Keeps a message short however many lines it concerns: 23 lines give the first 20 numbers
// followed by " and 3 more".
QString lineNumbers(const QVector<int> &lines)
{
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), linesNamedAtMost); ++i)
        shown.append(QString::number(lines.at(i)));
    QString text = shown.join(QStringLiteral(", "));
    if (lines.size() > linesNamedAtMost)
        text += DialogEditNames::tr(" and %1 more").arg(lines.size() - linesNamedAtMost);
    return text;
}

} // namespace

DialogEditNames::DialogEditNames(
    const QStringList &currentNames, const QStringList &newNames, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogEditNames)
    , files(currentNames.size())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // One character a column, so that a block selection and the two sides line up.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui->plainTextEditCurrent->setFont(fixed);
    ui->plainTextEditNames->setFont(fixed);
    ui->plainTextEditCurrent->setPlainText(currentNames.join(QLatin1Char('\n')));
    ui->plainTextEditNames->setPlainText(newNames.join(QLatin1Char('\n')));
    retranslate();
    // The two sides scroll as one.
    QScrollBar *current = ui->plainTextEditCurrent->verticalScrollBar();
    QScrollBar *names = ui->plainTextEditNames->verticalScrollBar();
    // The two connections call each other; the echo ends because a scroll bar emits valueChanged
    // only when its value really changes.
    connect(current, &QScrollBar::valueChanged, names, &QScrollBar::setValue);
    connect(names, &QScrollBar::valueChanged, current, &QScrollBar::setValue);
    // Leads to the override below, which may refuse and leave the dialog open.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &DialogEditNames::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &DialogEditNames::reject);
    connect(ui->buttonFindNext, &QPushButton::clicked, this, &DialogEditNames::findNext);
    connect(ui->lineEditFind, &QLineEdit::returnPressed, this, &DialogEditNames::findNext);
    connect(ui->buttonReplaceAll, &QPushButton::clicked, this, &DialogEditNames::replaceAll);
    ui->plainTextEditNames->setFocus();
}

DialogEditNames::~DialogEditNames()
{
    delete ui;
}

void DialogEditNames::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}

void DialogEditNames::retranslate()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)
        ->setToolTip(tr("Make every changed line that file's name by hand"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)
        ->setToolTip(tr("Close without changing a name"));
}

// The count is checked first, since a line number points to a particular file only while both
// counts agree. After that a line is tested for being empty and nothing else, so a line holding a
// single space passes.
QString DialogEditNames::faultOf(const QStringList &lines) const
{
    if (lines.size() != files)
        return tr("The text has %1 lines for %2 files: give one new name a line.")
            .arg(lines.size())
            .arg(files);
    QVector<int> empty;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            empty.append(int(i + 1));
    }
    if (empty.isEmpty())
        return QString();
    if (empty.size() == 1)
        return tr("Line %1 is empty.").arg(empty.constFirst());
    return tr("These lines are empty: %1.").arg(lineNumbers(empty));
}

void DialogEditNames::accept()
{
    QStringList lines = ui->plainTextEditNames->toPlainText().split(QLatin1Char('\n'));
    // A line end after the last name is no line of its own.
    if (lines.size() == files + 1 && lines.constLast().isEmpty())
        lines.removeLast();
    const QString fault = faultOf(lines);
    ui->labelError->setText(fault);
    ui->labelError->setVisible(!fault.isEmpty());
    if (!fault.isEmpty())
        return;
    // Stored before the base class emits accepted(), so a slot connected to that signal already
    // finds the new list in names().
    acceptedNames = lines;
    QDialog::accept();
}

void DialogEditNames::findNext()
{
    const QString text = ui->lineEditFind->text();
    if (text.isEmpty())
        return;
    QPlainTextEdit *editor = ui->plainTextEditNames;
    const bool regExp = ui->checkBoxRegExp->isChecked();
    const auto find
        = [&] { return regExp ? editor->find(QRegularExpression(text)) : editor->find(text); };
    // A search starts at the cursor and selects its hit, so the next call goes on behind it. If
    // the second try misses too, the cursor stays at the top.
    if (!find()) {
        // From the top again, once.
        editor->moveCursor(QTextCursor::Start);
        find();
    }
}

void DialogEditNames::replaceAll()
{
    const QString text = ui->lineEditFind->text();
    if (text.isEmpty())
        return;
    QString names = ui->plainTextEditNames->toPlainText();
    QStringList lines = names.split(QLatin1Char('\n'));
    // Escaping lets one replacement loop serve both modes: the plain text a.b then matches a real
    // dot only. With a regular expression the replacement can use groups: (\d+) and n\1 turn 7.txt
    // into n7.txt.
    const QRegularExpression pattern(
        ui->checkBoxRegExp->isChecked() ? text : QRegularExpression::escape(text));
    if (!pattern.isValid()) {
        ui->labelError->setText(
            tr("The regular expression is not valid: %1").arg(pattern.errorString()));
        ui->labelError->setVisible(true);
        return;
    }
    // Line by line: a replacement never joins or splits the lines of two files.
    for (QString &line : lines)
        line.replace(pattern, ui->lineEditReplace->text());
    // One edit block makes the whole replacement a single undo step; setPlainText() would clear
    // the undo history instead.
    QTextCursor cursor(ui->plainTextEditNames->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(lines.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    ui->labelError->setVisible(false);
}
