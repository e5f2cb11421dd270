/*
 * Shows what a script makes of a sample name while it is typed, without holding up the window. A
 * change of text, tick box or sample restarts one timer; when it fires, check() copies what the
 * script needs, a separate thread compiles and runs it, and the result is posted through the
 * mailbox to showExample(). exampleRunning and exampleWanted keep this to one thread at a time: a
 * check asked for meanwhile is remembered and started once the running one answers. Both flags are
 * touched on the window's thread only, so they need no lock.
 */
#include "rules/scriptpage.h"

#include "rules/pagelayout.h"
#include "rules/scriptentry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <thread>

namespace {

// Typing is checked once it pauses.
constexpr int checkDelayMs = 250;

// Used while no sample path is set, so that the example still has a name to work on: here
// Show.S01E02.720p.mkv in the folder /home/user/Series.
const QString samplePathText = QStringLiteral("/home/user/Series/Show.S01E02.720p.mkv");

} // namespace

// The last owner of the mailbox may be the example's thread, but a QObject has to be deleted on
// the thread it lives in. deleteLater() sees to that, and an answer posted before it is still
// delivered first.
ScriptPage::ScriptPage(QWidget *parent)
    : RulePage(parent)
    , labelScript(Rules::rightAlignedLabel(this))
    , plainTextEditScript(new QPlainTextEdit(ScriptEntry().code, this))
    , checkBoxFields(new QCheckBox(this))
    , labelProblem(new QLabel(this))
    , labelExample(Rules::rightAlignedLabel(this))
    , labelExampleText(new QLabel(this))
    , checkLater(new QTimer(this))
    , mailbox(new QObject, [](QObject *box) { box->deleteLater(); })
{
    plainTextEditScript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab moves on to the next widget, so the keyboard can leave the editor; indenting takes
    // spaces.
    plainTextEditScript->setTabChangesFocus(true);
    plainTextEditScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A message can quote text from the script, and a name can hold angle brackets; plain text
    // keeps both from being read as markup.
    labelProblem->setTextFormat(Qt::PlainText);
    labelProblem->setWordWrap(true);
    labelProblem->setStyleSheet(QStringLiteral("QLabel{color:#b00020;}"));
    labelExampleText->setTextFormat(Qt::PlainText);
    labelExampleText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Starting a running timer sets it back, so changes at 0, 100 and 200 ms lead to a single
    // check at 450 ms.
    checkLater->setSingleShot(true);
    checkLater->setInterval(checkDelayMs);

    auto *grid = new QGridLayout(this);
    Rules::addRow(grid, 0, labelScript, plainTextEditScript);
    grid->addWidget(checkBoxFields, 1, 1);
    grid->addWidget(labelProblem, 2, 1);
    Rules::addRow(grid, 3, labelExample, labelExampleText);
    grid->setRowStretch(0, 1);
    connect(
        plainTextEditScript, &QPlainTextEdit::textChanged, checkLater, qOverload<>(&QTimer::start));
    connect(checkBoxFields, &QCheckBox::toggled, checkLater, qOverload<>(&QTimer::start));
    connect(checkLater, &QTimer::timeout, this, &ScriptPage::check);
}

void ScriptPage::setSample(const QString &path, int row)
{
    samplePath = path;
    // A negative row becomes 0, since scripts are told that rows count from 0.
    sampleRow = row < 0 ? 0 : row;
    checkLater->start();
}

void ScriptPage::check()
{
    if (exampleRunning) {
        exampleWanted = true;
        return;
    }
    exampleRunning = true;
    // Widgets may be read on the window's thread only, so everything is copied out of them before
    // the thread starts.
    const QString code = plainTextEditScript->toPlainText();
    const QString path = samplePath.isEmpty() ? samplePathText : samplePath;
    // Without a slash lastIndexOf() gives -1, so the name starts at 0 and is the whole path.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Without the file's fields here: a script that reads them sees none.
    ScriptEngine::Input input;
    input.name = name;
    input.index = sampleRow;
    input.folderIndex = sampleRow;
    // The lower bound of 1 keeps the root folder: in "/a.mkv" the slash is at 0 and the folder is
    // "/", while "/home/user/a.mkv" has it at 10 and gives "/home/user".
    input.folder = path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1));
    input.original = name;
    input.withFields = checkBoxFields->isChecked();
    // The page may be destroyed while the script runs. The thread therefore only carries the
    // QPointer along, and the posted call tests it on the window's thread, where the page cannot
    // vanish between the test and the use.
    std::thread([code, input, box = mailbox, page = QPointer<ScriptPage>(this)]() mutable {
        ScriptEngine &engine = ScriptEngine::forThisThread();
        ScriptEngine::Result result = engine.check(code);
        if (result.ok)
            result = engine.run(code, input);
        // The bare pointer holds good for the call below because box keeps the mailbox alive until
        // the thread's function ends.
        QObject *target = box.get();
        QMetaObject::invokeMethod(
            target,
            [page = std::move(page), name = input.name, result = std::move(result)] {
                if (page)
                    page->showExample(name, result);
            },
            Qt::QueuedConnection);
    }).detach();
}

void ScriptPage::showExample(const QString &name, const ScriptEngine::Result &result)
{
    // Cleared before check() can be called below, which would otherwise only note another wish and
    // start nothing.
    exampleRunning = false;
    // What the script was before it changed is not worth showing.
    if (exampleWanted) {
        exampleWanted = false;
        check();
        return;
    }
    const QString problem = result.ok ? QString() : result.error;
    labelProblem->setText(problem);
    labelProblem->setVisible(!problem.isEmpty());
    labelProblem->setAccessibleName(problem);
    plainTextEditScript->setAccessibleDescription(problem);
    labelExampleText->setText(problem.isEmpty()
            ? QStringLiteral("%1 \u2192 %2").arg(name, result.name)
            : QStringLiteral("\u2014"));
    markLine(problem.isEmpty() ? 0 : result.line);
}

void ScriptPage::markLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = plainTextEditScript->document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(0xff, 0xd8, 0xd8));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
    }
    plainTextEditScript->setExtraSelections(marks);
}

QString ScriptPage::helpText()
{
    return QCoreApplication::translate("Rules",
        "The body of a JavaScript function that returns the new name as a text. It gets "
        "name (the name so far), stem and ext (the name split at its last dot), index (the "
        "row, from 0), folderIndex (the place in its folder, from 0), folder, original (the "
        "name before the rules) and, when asked for, fields (dateTaken, cameraMaker, "
        "cameraModel, width, height, artist, album, title, track, year, modified, size). "
        "Only the language's own objects are there: no files, network or programs. A "
        "name that takes longer than %1 ms is stopped.")
        .arg(ScriptEngine::budgetMs);
}

void ScriptPage::retranslate()
{
    labelScript->setText(QCoreApplication::translate("Rules", "Script"));
    plainTextEditScript->setAccessibleName(QCoreApplication::translate("Rules", "Script"));
    plainTextEditScript->setToolTip(helpText());
    plainTextEditScript->setWhatsThis(helpText());
    plainTextEditScript->setPlaceholderText(QCoreApplication::translate(
        "Rules", "return stem.toUpperCase() + (ext ? '.' + ext : '');"));
    checkBoxFields->setText(
        QCoreApplication::translate("Rules", "Give the script the file's fields"));
    checkBoxFields->setAccessibleName(
        QCoreApplication::translate("Rules", "Give the script the file's fields"));
    checkBoxFields->setToolTip(QCoreApplication::translate("Rules",
        "The script gets the object fields with the file's date taken, camera, artist and "
        "more; the run waits until they are read"));
    labelProblem->setToolTip(
        QCoreApplication::translate("Rules", "Why the script cannot rename the example file"));
    labelExample->setText(QCoreApplication::translate("Rules", "Example"));
    labelExampleText->setAccessibleName(QCoreApplication::translate("Rules", "Example"));
    labelExampleText->setToolTip(
        QCoreApplication::translate("Rules", "What the script makes of the current file's name"));
    // The texts of the last result may be in the old language, so the example is made again at
    // once, without the timer. For a page just created this is also its first example.
    check();
}
