// Working with the active rules beyond adding them: editing a rule in place, refusing an invalid
// expression, the kept list across a restart and the saved chains.
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"
#include "rules/enumerateentry.h"
#include "rules/replaceentry.h"
#include "rules/ruleentry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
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

// Answers the next modal dialogs once each is up, in order; the texts of message boxes are kept.
class ModalAnswer : public QObject
{
public:
    // For a single dialog: hands its one answer on as a list.
    explicit ModalAnswer(std::function<void(QWidget *)> answer)
        : ModalAnswer(QList<std::function<void(QWidget *)>>{ std::move(answer) })
    { }
    explicit ModalAnswer(QList<std::function<void(QWidget *)>> answers)
        : answers(std::move(answers))
    {
        // A modal dialog started with exec() blocks the test inside click(), but its own event
        // loop still runs this timer. The object must therefore exist before the click that opens
        // the dialog. this->answers is the member; the bare name is the constructor's parameter.
        connect(&poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // A dialog can still be up at the next tick, so the one answered last is passed over.
            // Once the answers are used up, further dialogs are left open.
            if (!modal || modal == last || this->answers.isEmpty())
                return;
            // Noted before the answer runs, because the answer may let events through and a tick
            // in between must not answer the same dialog again.
            last = modal;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                text = box->text();
            seen = true;
            // The answer is taken off the list before it is called, so the next dialog gets the
            // next one.
            this->answers.takeFirst()(modal);
        });
        poll.start(10);
    }

    // True once a dialog has been answered. Tests check it because a click that opens no dialog
    // would otherwise go unnoticed.
    bool seen = false;
    QString text;

private:
    QList<std::function<void(QWidget *)>> answers;
    // Turns null when the dialog is destroyed, so a later dialog at the same address is not
    // mistaken for it.
    QPointer<QWidget> last;
    QTimer poll;
};

// Leaves the dialog as Escape would. The cast is unchecked: use it for QDialog and its subclasses.
void closeBox(QWidget *modal)
{
    static_cast<QDialog *>(modal)->reject();
}

// For boxes that have a Yes button. A modal that is no message box is left open.
void pressYes(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        box->button(QMessageBox::Yes)->click();
}

std::function<void(QWidget *)> enterName(const QString &name)
{
    // The name is captured by value, as the answer runs later from the timer. A failed check in
    // here leaves this function, not the test that is waiting in click().
    return [name](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        QVERIFY(dialog);
        dialog->setTextValue(name);
        dialog->accept();
    };
}

} // namespace

class TestRuleEdit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void editRuleUpdatesInPlace();
    void cancelAndOtherKindEndTheEdit();
    void invalidExpressionIsMarkedAndRefused();
    void restartKeepsTheChain();
    void unreadableKeptChainIsSetAside_data();
    void unreadableKeptChainIsSetAside();
    void saveLoadAndDeletePresets();
    void refusedPresetLeavesChain_data();
    void refusedPresetLeavesChain();

private:
    void createWindow();
    static void addHostileChains();
    // Takes its content from the row of the running test, so the calling test needs the columns of
    // addHostileChains.
    static void writeChainFile(const QString &path);
    QGridLayout *showPage(const QString &kind) const;
    void addReplace(const QString &search, const QString &replacement, bool regExp = false);
    void addEnumerate(int start, int step);
    QStringList properties() const;
    QPushButton *button(const QString &name) const
    {
        return window->findChild<QPushButton *>(name);
    }

    // A new directory for each test, and the current one while the test runs. The kept chain ends
    // up in its config folder, so tests do not see each other's rules.
    std::unique_ptr<QTemporaryDir> dataDir;
    QString startDir;
    // Owned by the test object. A test that restarts deletes it and calls createWindow, and
    // cleanup deletes whichever window is there last.
    MainWindow *window = nullptr;
};

void TestRuleEdit::initTestCase()
{
    // Done once, before init creates the first window. Test mode points the standard paths away
    // from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    startDir = QDir::currentPath();
    ConfigStore::instance()->set(VersionCheckAuto, false);
}

void TestRuleEdit::init()
{
    // The directory has to be current before the window is created, since the window looks for a
    // kept chain as it starts.
    dataDir = std::make_unique<QTemporaryDir>();
    QVERIFY(dataDir->isValid());
    QVERIFY(QDir::setCurrent(dataDir->path()));
    createWindow();
}

void TestRuleEdit::cleanup()
{
    // The window goes first, while its directory still exists. Then the start directory becomes
    // current again, as some systems do not remove a directory that is in use.
    delete window;
    window = nullptr;
    QDir::setCurrent(startDir);
    dataDir.reset();
}

// Starts the program's window as at launch: a chain kept in the current directory is back when
// this returns. A test that wants to supply that file must write it before calling this.
void TestRuleEdit::createWindow()
{
    window = new MainWindow;
    window->setupWindow();
    window->restoreRuleChain();
    window->show();
    window->activateWindow();
    // Keys and focus reach the tree and the buttons reliably only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

QGridLayout *TestRuleEdit::showPage(const QString &kind) const
{
    // Picks the page by the text shown in the box, so the tests depend on the English names. The
    // page switches during setCurrentIndex, and currentWidget() below is already the new one.
    auto *chooser = window->findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(kind));
    auto *pages = window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s);
    return qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
}

// Fields are found by their place in the grid: search text at row 0, column 1, replacement below
// it, the expression toggle at row 0, column 2. The toggle is set even when false, because the
// page keeps what an earlier rule left there.
void TestRuleEdit::addReplace(const QString &search, const QString &replacement, bool regExp)
{
    QGridLayout *grid = showPage(u"Replace"_s);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget())->setText(search);
    qobject_cast<QLineEdit *>(grid->itemAtPosition(1, 1)->widget())->setText(replacement);
    qobject_cast<QToolButton *>(grid->itemAtPosition(0, 2)->widget())->setChecked(regExp);
    // The same button adds a rule or, during an edit, updates the one being edited.
    button(u"buttonAddRule"_s)->click();
}

void TestRuleEdit::addEnumerate(int start, int step)
{
    // Start is in column 1 and step in column 3 of the first row. A spin box clamps what it is
    // given, so values outside its range would arrive changed.
    QGridLayout *grid = showPage(u"Enumerate"_s);
    qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget())->setValue(start);
    qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 3)->widget())->setValue(step);
    button(u"buttonAddRule"_s)->click();
}

// Reads the second column of the tree from top to bottom, so tests compare what the user sees,
// order included.
QStringList TestRuleEdit::properties() const
{
    QStringList texts;
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        texts.append(tree->topLevelItem(row)->text(1));
    return texts;
}

// Three rules, with the middle one edited: an update that removed the rule and appended it again
// would show as a changed order.
void TestRuleEdit::editRuleUpdatesInPlace()
{
    addReplace(u"a"_s, u"b"_s);
    addEnumerate(1, 1);
    addReplace(u"c"_s, u"d"_s);
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);

    // Enter on the second rule shows its page with its values.
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(1));
    QTest::keyClick(tree, Qt::Key_Return);
    // The page is read directly and not through showPage, which would switch to it and hide that
    // Enter failed to.
    QGridLayout *grid = qobject_cast<QGridLayout *>(
        window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s)->currentWidget()->layout());
    auto *start = qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 1)->widget());
    auto *step = qobject_cast<QSpinBox *>(grid->itemAtPosition(0, 3)->widget());
    QVERIFY(start && step);
    QCOMPARE(start->value(), 1);
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Update"_s);
    QVERIFY(button(u"buttonCancelEdit"_s)->isVisible());

    start->setValue(100);
    step->setValue(-5);
    button(u"buttonAddRule"_s)->click();
    // The second line alone has changed, with the new start and step, and there are still three.
    QCOMPARE(properties(),
        (QStringList{ u"'a' - 'b'"_s, u"Start Number 100 / Step -5 / Position 0 / Start"_s,
            u"'c' - 'd'"_s }));
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Add"_s);
    QVERIFY(!button(u"buttonCancelEdit"_s)->isVisible());
    // The edited rule stays selected after the update.
    QCOMPARE(tree->currentIndex().row(), 1);

    // A double click edits too; the Replace page takes the rule's values, Ignore case included.
    auto *replace = dynamic_cast<ReplaceEntry *>(window->ruleChain().at(2));
    QVERIFY(replace);
    // The rectangle is in the viewport's coordinates, so the clicks below go to the viewport and
    // not to the tree.
    const QRect third = tree->visualItemRect(tree->topLevelItem(2));
    // A double click is a press and release followed by the double-click event.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    grid = qobject_cast<QGridLayout *>(
        window->findChild<QStackedWidget *>(u"stackedWidgetRules"_s)->currentWidget()->layout());
    auto *search = qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget());
    QVERIFY(search);
    QCOMPARE(search->text(), u"c"_s);
    // The box at row 1, column 2 is Ignore case. Checking it and updating must show up in the
    // rule's text.
    qobject_cast<QCheckBox *>(grid->itemAtPosition(1, 2)->widget())->setChecked(true);
    button(u"buttonAddRule"_s)->click();
    QCOMPARE(properties().at(2), u"'c' - 'd' / Ignore case"_s);
    QCOMPARE(window->ruleChain().size(), 3);
}

void TestRuleEdit::cancelAndOtherKindEndTheEdit()
{
    addReplace(u"a"_s, u"b"_s);
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Update"_s);
    // Escape cancels: the next click adds again.
    QTest::keyClick(window, Qt::Key_Escape);
    // Waits with the event loop running, as the key may take effect after keyClick has returned.
    QTRY_COMPARE(button(u"buttonAddRule"_s)->text(), u"Add"_s);
    // The page still holds a and b after the cancel, so the click adds a second, identical rule.
    // Equal rules may stand side by side.
    button(u"buttonAddRule"_s)->click();
    QCOMPARE(properties(), (QStringList{ u"'a' - 'b'"_s, u"'a' - 'b'"_s }));

    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Update"_s);
    // Choosing another kind of rule ends the edit, as the page no longer shows the rule being
    // edited.
    showPage(u"Trim"_s);
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Add"_s);

    // Removing the edited rule ends the edit as well.
    showPage(u"Replace"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Return);
    // Without this an Update would be left pointing at a rule that is gone.
    window->onClickedRuleList(5);
    QCOMPARE(button(u"buttonAddRule"_s)->text(), u"Add"_s);
}

void TestRuleEdit::invalidExpressionIsMarkedAndRefused()
{
    QGridLayout *grid = showPage(u"Replace"_s);
    auto *search = qobject_cast<QLineEdit *>(grid->itemAtPosition(0, 1)->widget());
    auto *regExp = qobject_cast<QToolButton *>(grid->itemAtPosition(0, 2)->widget());
    // The group is never closed, so this is invalid as an expression but fine as plain text.
    search->setText(u"IMG_(\\d+"_s);
    QCOMPARE(search->toolTip(), QString()); // plain text: nothing to check
    // Switching the toggle must check the text that is already there, without another keystroke.
    regExp->setChecked(true);
    // The reason is asked of the expression class itself, so the test does not depend on its
    // wording.
    const QString reason = QRegExp(u"IMG_(\\d+"_s).errorString();
    QVERIFY(!reason.isEmpty());
    QVERIFY2(search->toolTip().endsWith(reason), qPrintable(search->toolTip()));
    QVERIFY(!search->styleSheet().isEmpty());

    // Has to stand before the click, which does not return until the box is closed.
    ModalAnswer refused(closeBox);
    button(u"buttonAddRule"_s)->click();
    QVERIFY(refused.seen);
    QVERIFY2(refused.text.contains(reason), qPrintable(refused.text));
    QVERIFY(window->ruleChain().isEmpty());

    // Mended as it is typed: the mark goes, and the rule is added.
    search->setText(u"IMG_(\\d+)"_s);
    QCOMPARE(search->toolTip(), QString());
    QVERIFY(search->styleSheet().isEmpty());
    button(u"buttonAddRule"_s)->click();
    QCOMPARE(window->ruleChain().size(), 1);

    // Update refuses it too, and the rule stays as it was.
    auto *tree = window->findChild<QTreeWidget *>(u"treeWidgetRules"_s);
    tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    // Enter has put the page into editing with the expression toggle on, so an unclosed set is
    // refused by Update as it was by Add.
    search->setText(u"["_s);
    ModalAnswer refusedUpdate(closeBox);
    button(u"buttonAddRule"_s)->click();
    QVERIFY(refusedUpdate.seen);
    QCOMPARE(properties(), QStringList{ u"'IMG_(\\d+)' - ''"_s });
}

void TestRuleEdit::restartKeepsTheChain()
{
    addReplace(u"x"_s, u"y"_s, true);
    // The largest start is 999999999. With a step of -3, index 1 gets 999999999 - 3 = 999999996,
    // the number that apply() puts before the a after the restart.
    addEnumerate(EnumerateEntry::maxStartNumber, -3);
    RuleChainOptions options;
    options.whenTaken = RuleChainOptions::WhenTaken::AddNumber;
    options.companions = true;
    window->setRuleChainOptions(options);
    const QStringList before = properties();
    // Deleting the window and creating another in the same directory stands for a restart.
    delete window;
    createWindow();
    QCOMPARE(properties(), before);
    QVERIFY(window->ruleChainOptions() == options);
    // The restored entries work like new ones: their kinds are set.
    QCOMPARE(window->ruleChain().at(1)->apply(u"a"_s, 1), u"999999996a"_s);

    // Emptying the list must be kept as well: the next start finds no rules, not the earlier two.
    window->onClickedRuleList(8);
    delete window;
    createWindow();
    QVERIFY(window->ruleChain().isEmpty());
}

// Rows of a chain file as the current test's data: bytes, or a link, or a sparse file of a size;
// and what the refusal says.
void TestRuleEdit::addHostileChains()
{
    // Shared by the tests for the kept chain and for presets. The reason is a fragment, looked for
    // anywhere in the warning or the message box.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    // 700,000 bytes in all, so the depth is refused before the size limit of 1 MiB comes into
    // play.
    const QByteArray levels
        = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    QTest::newRow("unknown kind") << QByteArray(
        "<RuleChain version=\"1\"><Rule kind=\"Shuffle\"/></RuleChain>")
                                  << QString() << qint64(0) << u"Shuffle"_s;
    QTest::newRow("100,000 levels deep") << "<RuleChain version=\"1\">" + levels + "</RuleChain>"
                                         << QString() << qint64(0) << u"nested too deep"_s;
    QTest::newRow("60,000 attributes") << "<RuleChain version=\"1\"><Rule "
            + QByteArray("a0=\"\" ").repeated(60000) + "/></RuleChain>"
                                       << QString() << qint64(0) << u"too many attributes"_s;
    // The start tag is followed by zeros up to 1,073,741,824 bytes, 1024 times the limit. The size
    // has to be checked before the content is read.
    QTest::newRow("1 GB") << QByteArray("<RuleChain version=\"1\">") << QString()
                          << (qint64(1) << 30) << u"larger than 1 MiB"_s;
    // The device never ends and reports a size of 0, so a size check would let it pass. The kind
    // of file must be checked first.
    QTest::newRow("link to /dev/zero")
        << QByteArray() << u"/dev/zero"_s << qint64(0) << u"not a regular file"_s;
    QTest::newRow("entity") << QByteArray("<!DOCTYPE RuleChain [<!ENTITY e \"x\">]>"
                                          "<RuleChain version=\"1\">&e;</RuleChain>")
                            << QString() << qint64(0) << u"document type"_s;
}

void TestRuleEdit::writeChainFile(const QString &path)
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, linkTo);
    QFETCH(qint64, size);
    // The directory is new for each test, so the folder of the file may not exist yet.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // A row with a link makes the link and nothing else; its bytes and size are not used.
    if (!linkTo.isEmpty()) {
        QVERIFY(QFile::link(linkTo, path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Sparse: takes no room on the disk.
    if (size > 0)
        QVERIFY(file.resize(size));
}

void TestRuleEdit::unreadableKeptChainIsSetAside_data()
{
    addHostileChains();
}

void TestRuleEdit::unreadableKeptChainIsSetAside()
{
    QFETCH(QString, reason);
    // The window made by init goes first, so that the file is in place when the next one starts.
    // The pointer is cleared because cleanup deletes it too.
    delete window;
    window = nullptr;
    writeChainFile(MainWindow::activeRuleChainPath());
    // The warning is expected, and the test fails if it does not come. The reason is escaped to be
    // matched as plain text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(reason)));
    createWindow();
    QVERIFY(window->ruleChain().isEmpty());
    // exists() follows a link to its target, so the link itself is looked for separately.
    QVERIFY(!QFileInfo(MainWindow::activeRuleChainPath()).isSymLink());
    QVERIFY(!QFileInfo::exists(MainWindow::activeRuleChainPath()));
    // The link to a device counts as a system entry and would not be listed without QDir::System.
    const QStringList aside
        = QDir(dataDir->filePath(u"config"_s))
              .entryList({ u"activerules.xml.unread-*"_s }, QDir::AllEntries | QDir::System);
    // The file is renamed and kept, not deleted, and just once.
    QCOMPARE(aside.size(), 1);
}

void TestRuleEdit::saveLoadAndDeletePresets()
{
    auto *presets = window->findChild<QComboBox *>(u"comboBoxPresets"_s);
    QVERIFY(!button(u"buttonPresetLoad"_s)->isEnabled());
    addReplace(u"IMG_"_s, u"Photo_"_s);
    addEnumerate(1, 2);
    {
        // The block ends the helper and its timer before the next dialog. The colon and the slash
        // of the name each become an underscore, while the space stays.
        ModalAnswer name(enterName(u"Holiday: 2026/photos"_s));
        button(u"buttonPresetSaveAs"_s)->click();
        QVERIFY(name.seen);
    }
    // The characters no file name takes are replaced.
    QCOMPARE(presets->currentText(), u"Holiday_ 2026_photos"_s);
    QVERIFY(QFileInfo::exists(MainWindow::presetFolder() + u"/Holiday_ 2026_photos.xml"_s));
    const QStringList saved = properties();

    // Rules and options are both changed before the second preset is saved, so loading the first
    // one has something to bring back.
    window->onClickedRuleList(8);
    addReplace(u"other"_s, QString());
    RuleChainOptions leave;
    leave.whenTaken = RuleChainOptions::WhenTaken::LeaveUnchanged;
    window->setRuleChainOptions(leave);
    {
        ModalAnswer name(enterName(u"Second"_s));
        button(u"buttonPresetSaveAs"_s)->click();
    }
    QCOMPARE(presets->count(), 2);

    presets->setCurrentIndex(presets->findText(u"Holiday_ 2026_photos"_s));
    button(u"buttonPresetLoad"_s)->click();
    QCOMPARE(properties(), saved);
    // The first preset was saved while the options were still the defaults, so loading it resets
    // them too.
    QVERIFY(window->ruleChainOptions() == RuleChainOptions());

    // Saving under an existing name asks first; No keeps the file as it was.
    {
        // Two dialogs follow each other within one click: the name, then the question. Text holds
        // the question, since input dialogs do not set it.
        ModalAnswer nameThenNo({ enterName(u"Second"_s), [](QWidget *modal) {
                                    auto *box = qobject_cast<QMessageBox *>(modal);
                                    QVERIFY(box);
                                    box->button(QMessageBox::No)->click();
                                } });
        button(u"buttonPresetSaveAs"_s)->click();
        QVERIFY(nameThenNo.text.contains(u"Replace it?"_s));
    }
    // The active rules are the first preset's at this point. Had the No been ignored, the second
    // preset would now hold those instead of its own.
    presets->setCurrentIndex(presets->findText(u"Second"_s));
    button(u"buttonPresetLoad"_s)->click();
    QCOMPARE(properties(), QStringList{ u"'other' - ''"_s });
    QVERIFY(window->ruleChainOptions() == leave);
    presets->setCurrentIndex(presets->findText(u"Second"_s));
    {
        ModalAnswer yes(pressYes);
        button(u"buttonPresetDelete"_s)->click();
        QVERIFY(yes.seen);
    }
    QCOMPARE(presets->count(), 1);
    QVERIFY(!QFileInfo::exists(MainWindow::presetFolder() + u"/Second.xml"_s));
    // Deleting a preset removes its file but leaves the active rules that were loaded from it.
    QCOMPARE(properties(), QStringList{ u"'other' - ''"_s });
}

void TestRuleEdit::refusedPresetLeavesChain_data()
{
    // Adds to the shared rows one for each kind of refusal: cut off, another root element and a
    // later format.
    addHostileChains();
    QTest::newRow("broken") << QByteArray("<RuleChain version=\"1\"><Rule") << QString()
                            << qint64(0) << u"damaged"_s;
    QTest::newRow("foreign") << QByteArray("<Settings/>") << QString() << qint64(0)
                             << u"not a rule chain"_s;
    QTest::newRow("newer") << QByteArray("<RuleChain version=\"7\"/>") << QString() << qint64(0)
                           << u"newer version"_s;
}

void TestRuleEdit::refusedPresetLeavesChain()
{
    QFETCH(QString, reason);
    // Written before the restart, so that the new window lists it. It appears under its file name
    // without .xml.
    writeChainFile(MainWindow::presetFolder() + u"/bad.xml"_s);
    delete window;
    createWindow();
    // Added after the restart, so there is a rule that the refused file could have replaced.
    addReplace(u"keep"_s, u"me"_s);

    auto *presets = window->findChild<QComboBox *>(u"comboBoxPresets"_s);
    presets->setCurrentIndex(presets->findText(u"bad"_s));
    ModalAnswer message(closeBox);
    button(u"buttonPresetLoad"_s)->click();
    QVERIFY(message.seen);
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(properties(), QStringList{ u"'keep' - 'me'"_s });
}

// The tests show real widgets, so this needs a QApplication.
QTEST_MAIN(TestRuleEdit)
#include "tst_ruleedit.moc"
