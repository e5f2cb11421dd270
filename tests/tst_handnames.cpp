// Taken names, names by hand, Edit New Names and Import Names through the real window.
#include "dialogs/columntextedit.h"
#include "dialogs/dialogeditnames.h"
#include "dialogs/dialogimportnames.h"
#include "engine/namelistmatch.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs act once on the first modal widget of type T (or popup menu) that opens.
template<typename T> class WhenOpen final : public QObject
{
public:
    // Must be created before the step that opens the widget, since that step may block until the
    // widget closes and only the timer gets to run meanwhile.
    explicit WhenOpen(std::function<void(T *)> act)
        : action(std::move(act))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            // Popups are asked for first because an open menu is not a modal widget and would
            // otherwise be missed.
            QWidget *top = QApplication::activePopupWidget();
            if (!top)
                top = QApplication::activeModalWidget();
            // A widget of another type, or none at all, leaves the timer running, so the wait goes
            // on until a T is on top.
            if (auto *widget = qobject_cast<T *>(top)) {
                // Stopped before the action, which may itself process events; a further tick would
                // then run it a second time on the same widget.
                timer.stop();
                ++seen;
                action(widget);
            }
        });
        // An interval of 0 fires whenever the event loop has nothing else to do, so the widget is
        // met soon after it opens.
        timer.start(0);
    }

    // Stays 0 if no T opened and is otherwise 1. Tests check it because the checks inside the
    // action are silently skipped when the action never runs.
    int seen = 0;

private:
    std::function<void(T *)> action;
    QTimer timer;
};

} // namespace

// QObject has to be the first base for moc. The window, the files folder, list(), names() and
// addReplace() come from WindowFixture.
class TestHandNames final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpData(); }
    // Qt Test calls init() and cleanup() around each test and each data row, so no row sees the
    // names or rules of the one before.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void takenNamesFollowTheChoice_data();
    void takenNamesFollowTheChoice();
    void numberedRunIsUndone();
    void nameByHandWithF2();
    void nameByHandIsPlannedRunAndUndone();
    void editNewNames();
    void editNewNamesRefusesAWrongText();
    void blockSelectionTypesOnEveryLine();
    void importNames_data();
    void importNames();
    void importRefusesABrokenList();

private:
    // Takes the text from the label the user sees, so the tests check the plan's counts as worded
    // in the window.
    QString summary() const { return window->findChild<QLabel *>(u"labelPlanSummary"_s)->text(); }
    QString shown(int row) const { return list()->item(row)->text(); }
    QString tip(int row) const { return list()->item(row)->data(Qt::ToolTipRole).toString(); }

    // Creates empty files, then hands over all the paths in one call, so the rows follow the order
    // given. The wait compares the whole row count, so the list has to be empty beforehand.
    void listFiles(const QStringList &fileNames)
    {
        for (const QString &name : fileNames) {
            QFile file(files->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        }
        QStringList paths;
        for (const QString &name : fileNames)
            paths.append(files->filePath(name));
        window->acquirePaths(paths);
        QTRY_COMPARE(list()->count(), int(fileNames.size()));
    }
    // Safe to call when the preview is already on: the button toggles, so it is only clicked while
    // off.
    void preview()
    {
        auto *button = window->findChild<QPushButton *>(u"buttonPreview"_s);
        if (!button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Runs the rename or the undo and closes its report; returns the report's text.
    QString closeReport(const std::function<void()> &start)
    {
        QString text;
        // The closer exists before start() is called, because start() does not return until the
        // report is closed. With no report the returned text stays empty.
        WhenOpen<QMessageBox> closer([&text](QMessageBox *box) {
            text = box->text();
            box->reject();
        });
        start();
        return text;
    }
    QString rename()
    {
        return closeReport([this] {
            QTest::mouseClick(window->findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
        });
    }
    QString undo()
    {
        return closeReport(
            [this] { window->findChild<QAction *>(u"actionUndoLastRun"_s)->trigger(); });
    }
    // The index doubles as the option's value: one test casts it straight to
    // RuleChainOptions::WhenTaken, so the order of the entries matters.
    void chooseWhenTaken(int index)
    {
        auto *combo = window->findChild<QComboBox *>(u"comboBoxWhenTaken"_s);
        combo->setCurrentIndex(index);
    }
};

void TestHandNames::takenNamesFollowTheChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("secondRow");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("tip");

    // All three files want a.txt. The first row gets it, and the other two are conflicts that
    // point to the earlier file.
    QTest::newRow("mark as conflict")
        << 0 << u"a.txt"_s << u"3 files: 1 to rename, 0 unchanged, 2 conflicts"_s
        << u"An earlier file"_s;
    // The first file is renamed to a.txt and the other two are counted as numbered. The number
    // starts at 2, as the plain name counts as the first.
    QTest::newRow("add a number") << 1 << u"a (2).txt"_s
                                  << u"3 files: 1 to rename, 2 numbered, 0 unchanged"_s
                                  << u"The name a.txt is taken; numbered"_s;
    // The two later files keep a2.txt and a3.txt, so they count as unchanged and not as conflicts.
    QTest::newRow("leave the file as it is")
        << 2 << u"a2.txt"_s << u"3 files: 1 to rename, 2 unchanged, 0 conflicts"_s
        << u"keeps its name"_s;
}

void TestHandNames::takenNamesFollowTheChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, secondRow);
    QFETCH(QString, summary);
    QFETCH(QString, tip);

    listFiles({ u"a1.txt"_s, u"a2.txt"_s, u"a3.txt"_s });
    // With true as the last argument \d is read as an expression. Replacing it with nothing drops
    // the digit, so a1, a2 and a3 all come to a.txt.
    addReplace(u"\\d"_s, QString(), true);
    preview();
    chooseWhenTaken(choice);
    // The fetched summary and tip hide the methods of the same names, hence this-> here and below.
    // The plan may be worked out a little later, so the summary is waited for before the row is
    // read.
    QTRY_COMPARE(this->summary(), summary);
    QCOMPARE(shown(1), secondRow);
    QVERIFY2(this->tip(1).contains(tip), qPrintable(this->tip(1)));
    QCOMPARE(window->ruleChainOptions().whenTaken, RuleChainOptions::WhenTaken(choice));
    // The pattern is asked for only where there is a number to write.
    QCOMPARE(window->findChild<QLineEdit *>(u"lineEditNumberPattern"_s)->isEnabled(), choice == 1);
}

void TestHandNames::numberedRunIsUndone()
{
    // The last file already is a.txt and keeps its name, so even the first row has to take a
    // number.
    listFiles({ u"a1.txt"_s, u"a2.txt"_s, u"a3.txt"_s, u"a.txt"_s });
    addReplace(u"\\d"_s, QString(), true);
    chooseWhenTaken(1);
    auto *pattern = window->findChild<QLineEdit *>(u"lineEditNumberPattern"_s);
    pattern->clear();
    QTest::keyClicks(pattern, u"_02"_s);
    // Return commits the typed pattern, and the option is read back right after it.
    QTest::keyClick(pattern, Qt::Key_Return);
    QCOMPARE(window->ruleChainOptions().numberPattern, u"_02"_s);
    preview();
    QTRY_COMPARE(shown(0), u"a_02.txt"_s);
    // All four rows are processed, including a.txt, which does not change. The undo below counts
    // only the three files that really got a new name.
    QCOMPARE(rename(), u"Total 4\nProcessed 4\nFailed 0"_s);
    QCOMPARE(names(), (QStringList{ u"a.txt"_s, u"a_02.txt"_s, u"a_03.txt"_s, u"a_04.txt"_s }));
    QCOMPARE(undo(), u"Total 3\nRenamed back 3\nFailed 0"_s);
    QCOMPARE(names(), (QStringList{ u"a.txt"_s, u"a1.txt"_s, u"a2.txt"_s, u"a3.txt"_s }));
}

void TestHandNames::nameByHandWithF2()
{
    listFiles({ u"one.txt"_s, u"two.txt"_s });
    // The chain turns one.txt into 0ne.txt, so the editor can be seen to start from the new name
    // and not from the one on disk.
    addReplace(u"o"_s, u"0"_s);
    preview();
    QTRY_COMPARE(shown(0), u"0ne.txt"_s);
    list()->setFocus();
    list()->setCurrentRow(0);

    // Escape leaves the name to the chain.
    QTest::keyClick(list(), Qt::Key_F2);
    QLineEdit *editor = nullptr;
    // The assignment is intended: the macro repeats the lookup until the editor exists and leaves
    // the pointer in editor.
    QTRY_VERIFY(editor = list()->findChild<QLineEdit *>(u"lineEditNewName"_s));
    // Only the part before the extension is selected. Waiting for that matters, as the typed keys
    // replace the selection and must leave .txt alone.
    QTRY_COMPARE(editor->selectedText(), u"0ne"_s);
    QTest::keyClicks(editor, u"zzz"_s);
    QTest::keyClick(editor, Qt::Key_Escape);
    // Waits until the old editor is gone, or the next lookup could find it instead of the new one.
    QTRY_VERIFY(!list()->findChild<QLineEdit *>(u"lineEditNewName"_s));
    QCOMPARE(shown(0), u"0ne.txt"_s);

    // Enter makes it the row's own: the chain no longer changes it.
    QTest::keyClick(list(), Qt::Key_F2);
    QTRY_VERIFY(editor = list()->findChild<QLineEdit *>(u"lineEditNewName"_s));
    QTRY_COMPARE(editor->selectedText(), u"0ne"_s);
    QTest::keyClicks(editor, u"mine"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(shown(0), u"mine.txt"_s);
    QTRY_VERIFY2(tip(0).contains(u"by hand"_s), qPrintable(tip(0)));
    QTRY_COMPARE(list()->item(0)->data(FileListItem::PlanKindRole).toInt(),
        int(FileListItem::PlanKind::ByHand));
    addReplace(u"t"_s, u"T"_s);
    // The second row proves that the new rule has been applied: two.txt becomes tw0.txt and then
    // Tw0.TxT. Only then does an unchanged first row mean anything.
    QTRY_COMPARE(shown(1), u"Tw0.TxT"_s);
    QCOMPARE(shown(0), u"mine.txt"_s);

    // Reset Name in the row's menu gives it back.
    WhenOpen<QMenu> chooser([](QMenu *menu) {
        QAction *reset = menu->findChild<QAction *>(u"actionResetName"_s);
        QVERIFY(reset && reset->isEnabled());
        reset->trigger();
        menu->close();
    });
    // The signal is sent directly with the middle of the first row as its position. The menu is
    // answered before the call returns, so the count can be checked at once.
    Q_EMIT list()->customContextMenuRequested(list()->visualItemRect(list()->item(0)).center());
    QCOMPARE(chooser.seen, 1);
    // After the reset both rules apply to the original name again: one.txt becomes 0ne.txt and
    // then 0ne.TxT.
    QTRY_COMPARE(shown(0), u"0ne.TxT"_s);
    QTRY_VERIFY(tip(0).isEmpty());
}

void TestHandNames::nameByHandIsPlannedRunAndUndone()
{
    listFiles({ u"a.txt"_s, u"b.txt"_s });
    addReplace(u"a"_s, u"c"_s);
    preview();
    // A name by hand that another row gets is a conflict like any other.
    NameListMatch match;
    // Maps the list's only line to row 1, which is b.txt as rows count from 0. The same match
    // serves all three calls, and each call replaces the name given by the one before.
    match.rowOfLine = { 1 };
    match.matched = 1;
    window->applyNameList({ { 1, QString(), u"c.txt"_s } }, match);
    // The chain makes a.txt into c.txt, which stays a rename, while the row named by hand is the
    // one marked as the conflict.
    QTRY_COMPARE(summary(), u"2 files: 1 to rename, 0 unchanged, 1 conflict"_s);
    QVERIFY2(tip(1).contains(u"same new name"_s), qPrintable(tip(1)));
    // A name with a "/" is marked, never carried out.
    window->applyNameList({ { 1, QString(), u"x/y.txt"_s } }, match);
    QTRY_VERIFY2(tip(1).contains(u"\"/\""_s), qPrintable(tip(1)));
    window->applyNameList({ { 1, QString(), u"d.txt"_s } }, match);
    QTRY_COMPARE(shown(1), u"d.txt"_s);
    QTRY_VERIFY(tip(1).contains(u"by hand"_s));
    // A name from the chain and a name by hand go through the same run, and the undo below takes
    // back both.
    QCOMPARE(rename(), u"Total 2\nProcessed 2\nFailed 0"_s);
    QCOMPARE(names(), (QStringList{ u"c.txt"_s, u"d.txt"_s }));
    QCOMPARE(undo(), u"Total 2\nRenamed back 2\nFailed 0"_s);
    QCOMPARE(names(), (QStringList{ u"a.txt"_s, u"b.txt"_s }));
}

void TestHandNames::editNewNames()
{
    listFiles({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
    addReplace(u".txt"_s, u".md"_s);
    WhenOpen<DialogEditNames> editor([](DialogEditNames *dialog) {
        auto *names = dialog->findChild<QPlainTextEdit *>(u"plainTextEditNames"_s);
        // The editable side starts with the names the chain gives, and the other side shows the
        // current ones, line for line in row order.
        QCOMPARE(names->toPlainText(), u"a.md\nb.md\nc.md"_s);
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"plainTextEditCurrent"_s)->toPlainText(),
            u"a.txt\nb.txt\nc.txt"_s);
        // Only the second line contains b followed by a dot, so Replace All must leave the other
        // two lines alone.
        dialog->findChild<QLineEdit *>(u"lineEditFind"_s)->setText(u"b."_s);
        dialog->findChild<QLineEdit *>(u"lineEditReplace"_s)->setText(u"bee."_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"buttonReplaceAll"_s), Qt::LeftButton);
        QCOMPARE(names->toPlainText(), u"a.md\nbee.md\nc.md"_s);
        // Accepting closes the dialog, which lets the key press that opened it return.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(editor.seen, 1);
    QTRY_COMPARE(shown(1), u"bee.md"_s);
    // Unchanged lines stay with the chain.
    addReplace(u"a"_s, u"A"_s);
    // The first row was left as it stood in the editor, so the later rule still turns a.md into
    // A.md. For bee.md, which has no a in it, the tooltip is what shows that the name was set by
    // hand.
    QTRY_COMPARE(shown(0), u"A.md"_s);
    QCOMPARE(shown(1), u"bee.md"_s);
    QTRY_VERIFY(tip(1).contains(u"by hand"_s));
    QVERIFY(tip(0).isEmpty());
}

void TestHandNames::editNewNamesRefusesAWrongText()
{
    listFiles({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
    QString error;
    WhenOpen<DialogEditNames> editor([&error](DialogEditNames *dialog) {
        auto *names = dialog->findChild<QPlainTextEdit *>(u"plainTextEditNames"_s);
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Two lines for three files: OK must keep the dialog open and say why.
        names->setPlainText(u"x\ny"_s);
        ok->click();
        QVERIFY(dialog->isVisible());
        error = dialog->findChild<QLabel *>(u"labelError"_s)->text();
        names->setPlainText(u"x\n\n"_s);
        ok->click();
        QVERIFY(dialog->isVisible());
        // Both messages are kept in one string, the first before the bar, so they can be checked
        // after the dialog has closed.
        error += u'|' + dialog->findChild<QLabel *>(u"labelError"_s)->text();
        dialog->reject();
    });
    window->findChild<QAction *>(u"actionEditNewNames"_s)->trigger();
    QCOMPARE(editor.seen, 1);
    QVERIFY2(error.startsWith(u"The text has 2 lines for 3 files"_s), qPrintable(error));
    QVERIFY2(error.contains(u"empty: 2, 3."_s), qPrintable(error));
    // Neither refused text may leave a name behind, not even the valid x on the first line.
    for (int row = 0; row < 3; ++row)
        QVERIFY(static_cast<FileListItem *>(list()->item(row))->handName().isEmpty());
}

void TestHandNames::blockSelectionTypesOnEveryLine()
{
    ColumnTextEdit editor;
    editor.setPlainText(u"IMG_1.jpg\nIMG_22.jpg\nx"_s);
    editor.show();
    // The widget has to be on screen and laid out before a click can be aimed by cursorRect().
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.selectBlock(0, 0, 1, 4);
    QCOMPARE(editor.blockText(), u"IMG_\nIMG_"_s);
    QTest::keyClicks(&editor, u"p-"_s);
    // The first key replaces the block on both lines, and the second goes in after it on each of
    // them.
    QCOMPARE(editor.toPlainText(), u"p-1.jpg\np-22.jpg\nx"_s);
    // Alt+Shift and the arrows grow a block from the cursor: a column before the first letters.
    QTextCursor start = editor.textCursor();
    start.setPosition(0);
    editor.setTextCursor(start);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect(start).center());
    // Two steps down stretch the block over all three lines with no width, so Delete takes the one
    // character to its right on each: p, p and x.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(&editor, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Delete);
    QCOMPARE(editor.toPlainText(), u"-1.jpg\n-22.jpg\n"_s);
    QTest::keyClick(&editor, Qt::Key_Left);
    // A plain arrow key ends the block.
    QVERIFY(!editor.hasBlock());
}

void TestHandNames::importNames_data()
{
    // The columns are the list's file name and bytes, then what the report must say, and last the
    // rows expected once it is accepted.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("unmatched");
    QTest::addColumn<QStringList>("without");
    QTest::addColumn<QStringList>("shownNames");

    QTest::newRow("text, byte-order mark, CRLF")
        << u"names.txt"_s << "\xEF\xBB\xBFone.jpg\r\n\r\nthree.jpg\r\nfour.jpg\r\n"_ba
        << u"names.txt names 2 of 3 files."_s << QStringList{ u"Line 2: "_s, u"Line 4: four.jpg"_s }
        << QStringList{ u"b.txt"_s } << QStringList{ u"one.jpg"_s, u"b.txt"_s, u"three.jpg"_s };
    // Here the first field picks the file, so the order of the lines does not matter. Quotes
    // protect the comma, and a doubled quote stands for one, which gives see, "it".txt for c.txt.
    // The third line names a file that is not listed.
    QTest::newRow("csv, quoted fields")
        << u"names.csv"_s
        << "\"c.txt\",\"see, \"\"it\"\".txt\"\r\na.txt,first.txt\r\nnone.txt,x\r\n"_ba
        << u"names.csv names 2 of 3 files."_s << QStringList{ u"Line 3: none.txt \u2192 x"_s }
        << QStringList{ u"b.txt"_s }
        << QStringList{ u"first.txt"_s, u"b.txt"_s, u"see, \"it\".txt"_s };
}

void TestHandNames::importNames()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, summary);
    QFETCH(QStringList, unmatched);
    QFETCH(QStringList, without);
    QFETCH(QStringList, shownNames);

    listFiles({ u"a.txt"_s, u"b.txt"_s, u"c.txt"_s });
    // The list lies in a folder of its own, away from the files to be renamed.
    QTemporaryDir lists;
    QFile file(lists.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const auto texts = [](QListWidget *rows) {
        QStringList all;
        for (int row = 0; row < rows->count(); ++row)
            all.append(rows->item(row)->text());
        return all;
    };
    // Capturing by reference works because importNames() returns only after the report is closed,
    // while the locals still exist.
    WhenOpen<DialogImportNames> report([&](DialogImportNames *dialog) {
        QCOMPARE(dialog->findChild<QLabel *>(u"labelSummary"_s)->text(), summary);
        QCOMPARE(texts(dialog->findChild<QListWidget *>(u"listWidgetUnmatched"_s)), unmatched);
        QCOMPARE(texts(dialog->findChild<QListWidget *>(u"listWidgetWithout"_s)), without);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    window->importNames(file.fileName());
    QCOMPARE(report.seen, 1);
    // The macro below calls this again on each try, so it compares the rows as they are at that
    // moment.
    const auto shownNow = [this] {
        QStringList all;
        for (int row = 0; row < list()->count(); ++row)
            all.append(shown(row));
        return all;
    };
    QTRY_COMPARE(shownNow(), shownNames);
}

void TestHandNames::importRefusesABrokenList()
{
    listFiles({ u"a.txt"_s });
    QTemporaryDir lists;
    QFile file(lists.filePath(u"names.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second field opens a quote that the file never closes, so the line cannot be split into
    // fields.
    file.write("a.txt,\"open\n");
    file.close();
    QString text;
    // The refusal comes as a message box in place of the import report, so this waits for a
    // QMessageBox.
    WhenOpen<QMessageBox> box([&text](QMessageBox *shown) {
        text = shown->text();
        shown->reject();
    });
    window->importNames(file.fileName());
    QCOMPARE(box.seen, 1);
    QVERIFY2(text.contains(u"Line 1 has a quote that is not closed"_s), qPrintable(text));
    // The file on the broken line is listed, yet it must not get a name from it.
    QVERIFY(static_cast<FileListItem *>(list()->item(0))->handName().isEmpty());
}

QTEST_MAIN(TestHandNames)
#include "tst_handnames.moc"
