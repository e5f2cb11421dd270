// The Format rule in the window: the page marks and refuses a template that does not parse, the
// preview and a run make the template's names, Undo brings the old ones back, and a preset
// keeps the rule.
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "rules/formatentry.h"
#include "rules/ruleentry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Answers each modal dialog but a run's progress as it opens, keeping the text of message boxes.
class ModalAnswer final : public QObject
{
public:
    // The answer must close the dialog it is given. The call that opened the dialog waits in a
    // nested event loop and does not return until then.
    explicit ModalAnswer(std::function<void(QWidget *)> answer)
        : answer(std::move(answer))
    {
        // A timer works here because it also fires inside a dialog's own event loop, so a click()
        // that blocks on a dialog is still answered from within.
        connect(&poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // A run's progress dialog is left to go on.
            if (!modal || modal == last || modal->inherits("ProgressDialog"))
                return;
            // Remembered before the answer runs, so a dialog that stays up for several ticks is
            // counted and answered once. The QPointer turns null when the dialog is deleted, so a
            // later dialog at the same address still counts as new.
            last = modal;
            ++seen;
            // The text is read before the answer, which may close the box.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                texts.append(box->text());
            // Without this-> the name would mean the constructor's parameter, which is not
            // captured and has been moved from.
            this->answer(modal);
        });
        poll.start(10);
    }

    // Counts distinct dialogs, so comparing it with 1 catches both a missing dialog and an
    // unexpected second one.
    int seen = 0;
    // Filled by message boxes only, so it can be shorter than seen. The tests read it with
    // value(0), which gives an empty string instead of asserting when no box came.
    QStringList texts;

private:
    std::function<void(QWidget *)> answer;
    QPointer<QWidget> last;
    QTimer poll;
};

// Rejecting ends the dialog's event loop as Escape would. A modal widget that is not a QDialog is
// left open.
void closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
}

} // namespace

// Each test gets its own window and files folder from init(), with the Format page already chosen,
// while the data folder and the settings are shared by the whole run.
class TestFormatWindow final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void invalidTemplateIsMarkedAndRefused();
    void insertFieldMenuTypesAtTheCursor();
    void previewRunAndUndo();
    void presetKeepsTheRule();

private:
    // Both field getters look at the page in front, so they work only while Format is the chosen
    // rule. They look the field up on each call and keep no pointer.
    QLineEdit *templateEdit() const;
    QLineEdit *matchEdit() const;
    QPushButton *button(const QString &name) const
    {
        return window->findChild<QPushButton *>(name);
    }
    // Clicks the real add button. A template or expression that is refused opens a modal box, so a
    // caller who expects that needs a ModalAnswer around the click. Leaving out match clears the
    // match field.
    void addFormat(const QString &format, const QString &match = QString());
    QStringList shownNames() const;
    // Gives the row texts in list order, which are the new names while the preview is on.
    QStringList namesIn(const QString &folder) const
    {
        return QDir(files->filePath(folder)).entryList(QDir::Files, QDir::Name);
    }

    // Serves as the working directory for the whole run, unlike files, which is replaced for each
    // test.
    QTemporaryDir dataDir;
    std::unique_ptr<QTemporaryDir> files;
    std::unique_ptr<MainWindow> window;
};

void TestFormatWindow::initTestCase()
{
    // Switched on before the settings are touched, so that locations asked of QStandardPaths point
    // to Qt's test folders and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    // Set here because init() builds a window before each test, and the setting has to be in place
    // by then.
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestFormatWindow::init()
{
    files = std::make_unique<QTemporaryDir>();
    QVERIFY(files->isValid());
    window = std::make_unique<MainWindow>();
    window->setupWindow();
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    // The choice brings the rule's page to the front. The check below then proves that both
    // getters find a line edit at their grid positions.
    chooser->setCurrentIndex(chooser->findText(u"Format"_s));
    QVERIFY(templateEdit() && matchEdit());
}

void TestFormatWindow::cleanup()
{
    // The window goes before the folder, so the files its rows point to outlive it.
    window.reset();
    files.reset();
}

QLineEdit *TestFormatWindow::templateEdit() const
{
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    // The field is found by its place, row 0 and column 1 of the page's grid, so moving it in the
    // layout breaks this lookup. matchEdit() does the same with row 1.
    return grid ? qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget()) : nullptr;
}

QLineEdit *TestFormatWindow::matchEdit() const
{
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    return grid ? qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget()) : nullptr;
}

void TestFormatWindow::addFormat(const QString &format, const QString &match)
{
    templateEdit()->setText(format);
    matchEdit()->setText(match);
    button(u"buttonAddRule"_s)->click();
}

QStringList TestFormatWindow::shownNames() const
{
    auto *list = window->findChild<ListWidgetFiles *>(u"listWidgetFiles"_s);
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names.append(list->item(row)->text());
    return names;
}

void TestFormatWindow::invalidTemplateIsMarkedAndRefused()
{
    QLineEdit *edit = templateEdit();
    QTest::keyClicks(edit, u"x"_s);
    QVERIFY(edit->styleSheet().isEmpty());
    edit->setText(u"{name} {bogus}"_s);
    QVERIFY(!edit->styleSheet().isEmpty());
    // Positions count from 1: {name} takes characters 1 to 6, the space is 7, and the brace that
    // opens {bogus} is 8.
    QVERIFY2(edit->toolTip().contains(u"character 8"_s) && edit->toolTip().contains(u"bogus"_s),
        qPrintable(edit->toolTip()));

    {
        // The block ends the polling before the next steps, so each expected dialog has its own
        // counter.
        ModalAnswer refused(closeModal);
        button(u"buttonAddRule"_s)->click();
        QCOMPARE(refused.seen, 1);
        QVERIFY2(refused.texts.value(0).contains(u"bogus"_s), qPrintable(refused.texts.value(0)));
    }
    QVERIFY(window->ruleChain().isEmpty());

    // An expression that does not compile marks its own field.
    edit->setText(u"{1}"_s);
    matchEdit()->setText(u"(a"_s);
    // The two fields are marked independently: {1} is well formed even while the expression beside
    // it does not compile.
    QVERIFY(edit->styleSheet().isEmpty());
    QVERIFY(!matchEdit()->styleSheet().isEmpty());
    matchEdit()->setText(u"(a)"_s);
    QVERIFY(matchEdit()->styleSheet().isEmpty());
    button(u"buttonAddRule"_s)->click();
    QCOMPARE(window->ruleChain().size(), 1);

    // Update refuses it too, and the rule stays as it was.
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    // Return on the rule's row loads it into the page, and from then on the same button updates
    // that rule instead of adding another.
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(templateEdit()->text(), u"{1}"_s);
    templateEdit()->setText(u"{n:start=x}"_s);
    {
        ModalAnswer refused(closeModal);
        button(u"buttonAddRule"_s)->click();
        QCOMPARE(refused.seen, 1);
    }
    // value(0) gives null on an empty chain and the cast gives null for another kind of rule, so
    // the check below covers both.
    const auto *kept = dynamic_cast<const FormatEntry *>(window->ruleChain().value(0));
    QVERIFY(kept);
    QCOMPARE(kept->templateText(), u"{1}"_s);
}

void TestFormatWindow::insertFieldMenuTypesAtTheCursor()
{
    QLineEdit *edit = templateEdit();
    edit->setText(u"ab"_s);
    // With the cursor between the two letters, the result a{n:3}b tells insertion at the cursor
    // from appending at the end.
    edit->setCursorPosition(1);
    QToolButton *insert = nullptr;
    for (auto *tool : window->findChildren<QToolButton *>()) {
        if (tool->accessibleName() == u"Insert Field"_s)
            insert = tool;
    }
    QVERIFY(insert && insert->menu());
    QAction *counter = nullptr;
    for (QAction *action : insert->menu()->actions()) {
        // Only the start is compared, since an entry's text may go on after the field itself.
        if (action->text().startsWith(u"{n:3}"_s))
            counter = action;
    }
    QVERIFY(counter);
    counter->trigger();
    QCOMPARE(edit->text(), u"a{n:3}b"_s);

    // The example line follows the template, on a sample name while the list is empty.
    QLabel *example = nullptr;
    for (auto *label : window->findChildren<QLabel *>()) {
        if (label->accessibleName() == u"Example"_s)
            example = label;
    }
    QVERIFY(example);
    edit->setText(u"{folder} {n:3}{ext|lower}"_s);
    // For the sample, {folder} gives Holiday 2023, {n:3} gives 001, and {ext|lower} gives .jpg
    // with its dot, so the template needs no dot of its own.
    QCOMPARE(example->text(), u"IMG_4711.JPG \u2192 Holiday 2023 001.jpg"_s);
}

void TestFormatWindow::previewRunAndUndo()
{
    QVERIFY(QDir(files->path()).mkpath(u"Rome"_s) && QDir(files->path()).mkpath(u"Paris"_s));
    const QStringList listed = { u"Rome/IMG_1.JPG"_s, u"Paris/IMG_2.JPG"_s, u"Rome/IMG_3.JPG"_s,
        u"Paris/IMG_4.JPG"_s, u"Rome/IMG_5.JPG"_s };
    for (const QString &name : listed) {
        QFile file(files->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds its own first path as content, so the test can later tell which file
        // ended up under which name.
        file.write(name.toUtf8());
        file.close();
        // The files go in one at a time and alternate between the folders, which fixes the row
        // order and makes a per-folder count differ from a count over the whole list.
        window->acquireFiles(file.fileName());
    }
    QTRY_COMPARE(shownNames().size(), listed.size());
    // For Rome/IMG_3.JPG the folder gives ROME, the counter gives 02 as the second file of Rome,
    // {2} gives the second group, 3, and the extension is lowered: ROME 02 (3).jpg.
    addFormat(u"{folder|upper} {n:2,folder} ({2}){ext|lower}"_s, u"^(IMG)_(\\d+)"_s);
    QCOMPARE(window->ruleChain().size(), 1);

    auto *preview = button(u"buttonPreview"_s);
    // The button is a toggle, so it is clicked only when off; another click would end the preview.
    if (!preview->isChecked())
        preview->click();
    const QStringList expected = { u"ROME 01 (1).jpg"_s, u"PARIS 01 (2).jpg"_s,
        u"ROME 02 (3).jpg"_s, u"PARIS 02 (4).jpg"_s, u"ROME 03 (5).jpg"_s };
    QTRY_COMPARE(shownNames(), expected);

    {
        ModalAnswer report(closeModal);
        button(u"buttonRename"_s)->click();
        QCOMPARE(report.seen, 1);
        QVERIFY2(report.texts.value(0).contains(u"Failed 0"_s),
            qPrintable(report.texts.value(0).replace(u'\n', u';')));
    }
    QCOMPARE(namesIn(u"Rome"_s),
        QStringList({ u"ROME 01 (1).jpg"_s, u"ROME 02 (3).jpg"_s, u"ROME 03 (5).jpg"_s }));
    QCOMPARE(namesIn(u"Paris"_s), QStringList({ u"PARIS 01 (2).jpg"_s, u"PARIS 02 (4).jpg"_s }));
    QFile moved(files->filePath(u"Paris/PARIS 02 (4).jpg"_s));
    QVERIFY(moved.open(QIODevice::ReadOnly));
    // The content shows that this is the file that was IMG_4.JPG, so the names were not swapped
    // among the files.
    QCOMPARE(moved.readAll(), QByteArray("Paris/IMG_4.JPG"));

    {
        ModalAnswer report(closeModal);
        window->findChild<QAction *>(u"actionUndoLastRun"_s)->trigger();
        QCOMPARE(report.seen, 1);
        QVERIFY2(report.texts.value(0).contains(u"Failed 0"_s), qPrintable(report.texts.value(0)));
    }
    QCOMPARE(namesIn(u"Rome"_s), QStringList({ u"IMG_1.JPG"_s, u"IMG_3.JPG"_s, u"IMG_5.JPG"_s }));
    QCOMPARE(namesIn(u"Paris"_s), QStringList({ u"IMG_2.JPG"_s, u"IMG_4.JPG"_s }));
}

void TestFormatWindow::presetKeepsTheRule()
{
    // The template mixes a fallback after ?, chained filters and counter options, so saving has to
    // keep many special characters, and the expression adds a named group and a backslash.
    addFormat(u"{taken:yyyy?undated} {artist|ascii|title} {n:3,start=0,step=-1}{ext}"_s,
        u"(?<y>\\d{4})"_s);
    {
        ModalAnswer name([](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            QVERIFY(dialog);
            dialog->setTextValue(u"Templates"_s);
            dialog->accept();
        });
        button(u"buttonPresetSaveAs"_s)->click();
        QCOMPARE(name.seen, 1);
    }
    window->onClickedRuleList(8); // clears the active rules
    // With the chain empty, the rule found after loading can only come from the preset.
    QVERIFY(window->ruleChain().isEmpty());
    auto *presets = window->findChild<QComboBox *>(u"comboBoxPresets"_s);
    presets->setCurrentIndex(presets->findText(u"Templates"_s));
    button(u"buttonPresetLoad"_s)->click();
    QCOMPARE(window->ruleChain().size(), 1);
    const auto *loaded = dynamic_cast<const FormatEntry *>(window->ruleChain().first());
    QVERIFY(loaded);
    QCOMPARE(loaded->templateText(),
        u"{taken:yyyy?undated} {artist|ascii|title} {n:3,start=0,step=-1}{ext}"_s);
    QCOMPARE(loaded->matchText(), u"(?<y>\\d{4})"_s);
    // Beyond the two texts, the loaded entry must hold a built rule and report no problem.
    QVERIFY(loaded->rule);
    QVERIFY(loaded->problem().isEmpty());
}

// QTEST_MAIN creates a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestFormatWindow)
#include "tst_formatwindow.moc"
