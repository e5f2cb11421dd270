// Undo Last Run in the window: the toolbar button and Ctrl+Z, the report, the rows.
#include "app/recoveryprompt.h"
#include "base/applog.h"
#include "base/journallock.h"
#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/renameplan.h"
#include "engine/runjournal.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/progressdialog.h"
#include "reportcloser.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestUndo final : public QObject, private WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpData(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void buttonIsNamedAndFollowsTheJournal()
    {
        QAction *undo = undoAction();
        auto *button = window->findChild<QToolButton *>(u"toolButtonUndoLastRun"_s);
        QVERIFY(button);
        QVERIFY(!button->accessibleName().isEmpty());
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->toolTip(), u"Nothing to undo"_s);

        renameFiles({ u"f0.txt"_s, u"f1.txt"_s, u"f2.txt"_s });
        QVERIFY(undo->isEnabled());
        QVERIFY2(undo->toolTip().startsWith(u"Undo the renaming of 3 files at "_s),
            qPrintable(undo->toolTip()));
        QCOMPARE(button->toolTip(), undo->toolTip());
    }

    void ctrlZTakesTheRunBack()
    {
        renameFiles({ u"f0.txt"_s, u"f1.txt"_s });
        QCOMPARE(names(), (QStringList{ u"g0.txt"_s, u"g1.txt"_s }));
        // The report box closed, the window takes the keys again.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list()->setFocus();
        ReportCloser closer;
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(closer.reports, 1);
        QCOMPARE(closer.text, u"Total 2\nRenamed back 2\nFailed 0"_s);
        QCOMPARE(names(), (QStringList{ u"f0.txt"_s, u"f1.txt"_s }));
        for (int row = 0; row < list()->count(); ++row)
            QCOMPARE(QFileInfo(list()->storedPath(row)).fileName(), u"f%1.txt"_s.arg(row));
        QVERIFY(!undoAction()->isEnabled());
        // Nothing left: Ctrl+Z does nothing.
        QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(closer.reports, 1);
    }

    void ctrlZInATextFieldUndoesTyping()
    {
        renameFiles({ u"f0.txt"_s });
        auto *filter = window->findChild<QLineEdit *>(u"lineEditFileFilter"_s);
        QVERIFY(filter);
        filter->setFocus();
        filter->clear();
        QTest::keyClicks(filter, u"abc"_s);
        ReportCloser closer;
        QTest::keyClick(filter, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(filter->text() != u"abc"_s);
        QCOMPARE(closer.reports, 0);
        QCOMPARE(names(), QStringList{ u"g0.txt"_s });
        QVERIFY(undoAction()->isEnabled());
    }

    void fileChangedSinceIsInTheReportDetails()
    {
        renameFiles({ u"f0.txt"_s, u"f1.txt"_s });
        QVERIFY(QFile::remove(files->filePath(u"g1.txt"_s)));
        ReportCloser closer;
        undoAction()->trigger();
        QCOMPARE(closer.text, u"Total 2\nRenamed back 1\nFailed 1"_s);
        QVERIFY2(
            closer.details.startsWith(u"g1.txt \u2192 f1.txt: "_s), qPrintable(closer.details));
        QVERIFY(closer.details.contains(u"renamed, moved or deleted"_s));
        QCOMPARE(names(), QStringList{ u"f0.txt"_s });
    }

    // Four runs of one file each; the history undoes back three of them, Redo carries the runs
    // out again in the order they were undone, and a redo whose name is taken fails alone.
    void historyUndoesBackAndRedoes()
    {
        for (const QString &name : { u"f0.txt"_s, u"f1.txt"_s, u"f2.txt"_s, u"f3.txt"_s })
            renameFiles({ name });
        QCOMPARE(names(), (QStringList{ u"g0.txt"_s, u"g1.txt"_s, u"g2.txt"_s, u"g3.txt"_s }));
        auto *redo = window->findChild<QAction *>(u"actionRedo"_s);
        QVERIFY(redo && !redo->isEnabled());
        QCOMPARE(redo->shortcut(), QKeySequence(u"Ctrl+Shift+Z"_s));

        auto *menu = window->findChild<QMenu *>(u"menuUndoHistory"_s);
        QVERIFY(menu);
        QCOMPARE(undoAction()->menu(), menu);
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        QStringList entries;
        for (const QAction *entry : menu->actions())
            entries.append(entry->text());
        menu->hide();
        QCOMPARE(entries.size(), 4);
        // Newest first, each with its time, its count and its first renaming.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(entries.at(i).endsWith(u", 1 file: f%1.txt \u2192 g%1.txt"_s.arg(3 - i)),
                qPrintable(entries.at(i)));

        {
            ReportCloser closer;
            menu->popup(window->mapToGlobal(QPoint(10, 10)));
            auto *third = menu->findChild<QAction *>(u"actionUndoBack3"_s);
            QVERIFY(third);
            third->trigger();
            menu->hide();
            QCOMPARE(closer.reports, 1);
            QCOMPARE(closer.text, u"Total 3\nRenamed back 3\nFailed 0"_s);
            QCOMPARE(names(), (QStringList{ u"f1.txt"_s, u"f2.txt"_s, u"f3.txt"_s, u"g0.txt"_s }));
            QVERIFY(redo->isEnabled());

            // The run undone last comes back first.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            list()->setFocus();
            QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(closer.reports, 2);
            QCOMPARE(closer.text, u"Total 1\nProcessed 1\nFailed 0"_s);
            QCOMPARE(names(), (QStringList{ u"f2.txt"_s, u"f3.txt"_s, u"g0.txt"_s, u"g1.txt"_s }));
            QStringList rows;
            for (int row = 0; row < list()->count(); ++row)
                rows.append(list()->storedPath(row));
            QVERIFY2(rows.contains(files->filePath(u"g1.txt"_s)), qPrintable(rows.join(u", "_s)));
            // A redone run can be undone again.
            QVERIFY2(undoAction()->toolTip().startsWith(u"Undo the renaming of 1 file"_s),
                qPrintable(undoAction()->toolTip()));

            // Another file has taken the next run's new name meanwhile: that file stays as it is.
            QFile taken(files->filePath(u"g2.txt"_s));
            QVERIFY(taken.open(QIODevice::WriteOnly));
            taken.write("other");
            taken.close();
            redo->trigger();
            QCOMPARE(closer.reports, 3);
            QCOMPARE(closer.text, u"Total 1\nProcessed 0\nFailed 1"_s);
            QVERIFY2(
                closer.details.startsWith(u"f2.txt \u2192 g2.txt: "_s), qPrintable(closer.details));
            QVERIFY(taken.open(QIODevice::ReadOnly));
            QCOMPARE(taken.readAll(), QByteArray("other"));
            QVERIFY(QFile::exists(files->filePath(u"f2.txt"_s)));

            // The last one, then nothing is left to redo.
            redo->trigger();
            QCOMPARE(closer.text, u"Total 1\nProcessed 1\nFailed 0"_s);
            QVERIFY(QFile::exists(files->filePath(u"g3.txt"_s)));
            QVERIFY(!redo->isEnabled());
            // A new run after an undo leaves nothing to redo.
            undoAction()->trigger();
            QVERIFY(redo->isEnabled());
        }
        renameFiles({ u"f9.txt"_s });
        QVERIFY(!redo->isEnabled());
    }

    // Another process that renames or undoes holds the journals: Redo refuses, and the undone
    // run stays to redo once the other has ended.
    void redoWaitsForTheJournalsLock()
    {
        renameFiles({ u"f0.txt"_s });
        ReportCloser closer;
        undoAction()->trigger();
        QCOMPARE(names(), QStringList{ u"f0.txt"_s });
        auto *redo = window->findChild<QAction *>(u"actionRedo"_s);
        QVERIFY(redo && redo->isEnabled());
        {
            // Taken as another process takes it: holders in this process would share it.
            QLockFile other(JournalLock::filePath(dataDir.filePath(u"journal"_s)));
            QVERIFY(other.tryLock(0));
            redo->trigger();
            QCOMPARE(closer.reports, 2);
            QVERIFY2(closer.text.contains(u"under way"_s), qPrintable(closer.text));
            QCOMPARE(names(), QStringList{ u"f0.txt"_s });
            QVERIFY(redo->isEnabled());
        }
        redo->trigger();
        QCOMPARE(closer.reports, 3);
        QCOMPARE(closer.text, u"Total 1\nProcessed 1\nFailed 0"_s);
        QCOMPARE(names(), QStringList{ u"g0.txt"_s });
    }

    void runWithoutJournalDoesNotStart()
    {
        // A file where the journal folder would be: as root, a read-only folder would be written.
        QFile blocker(dataDir.filePath(u"journal"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        renameFiles({ u"f0.txt"_s }, u"The renaming was not started, because its journal"_s);
        QVERIFY(QFile::remove(blocker.fileName()));
        QCOMPARE(names(), QStringList{ u"f0.txt"_s });
        QVERIFY(!undoAction()->isEnabled());
    }

    // Start-up's question about an interrupted run, answered both ways.
    void interruptedRunIsAskedAbout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("report");
        // Undo: c back from z and a from its temporary name; keep: all three renamed.
        QTest::newRow("undo") << u"buttonRecoveryUndo"_s << QStringList{ u"a"_s, u"b"_s, u"c"_s }
                              << u"Total 2\nRenamed back 2\nFailed 0"_s;
        QTest::newRow("keep") << u"buttonRecoveryKeep"_s << QStringList{ u"a"_s, u"b"_s, u"z"_s }
                              << u"Total 3\nKept 3\nFailed 0"_s;
    }
    void interruptedRunIsAskedAbout()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, after);
        QFETCH(QString, report);
        window.reset();
        // A swap of a and b and c -> z, killed with a parked under its temporary name and c
        // renamed.
        for (const QString &name : { u"a"_s, u"b"_s, u"c"_s }) {
            QFile file(files->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
        const QString folder = QDir(files->path()).canonicalPath();
        DiskFolderContents contents;
        const RenamePlan plan
            = RenamePlan::build({ { folder, u"c"_s, u"z"_s, {} }, { folder, u"a"_s, u"b"_s, {} },
                                    { folder, u"b"_s, u"a"_s, {} } },
                contents);
        RunJournal journal;
        QVERIFY(journal.runStarting(plan, nullptr));
        FileRenamer renamer;
        for (int i = 0; i < 2; ++i)
            QCOMPARE(renamer.rename(
                         folder, plan.source(plan.steps().at(i)), plan.target(plan.steps().at(i))),
                FileRenamer::Result::Renamed);
        AppLog::instance()->clearPending();

        // The question, then the report that ends the recovery.
        QString question;
        QString shownReport;
        QTimer answerer;
        connect(&answerer, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box->objectName() == u"reportBox"_s) {
                shownReport = box->text();
                box->buttons().first()->click();
                return;
            }
            question = box->text();
            auto *button = box->findChild<QPushButton *>(answer);
            QVERIFY(button && !button->toolTip().isEmpty());
            button->click();
        });
        answerer.start(0);
        RecoveryPrompt::settleInterruptedRuns();
        answerer.stop();
        QCOMPARE(question, u"The last renaming was interrupted after about 1 of 3 files."_s);
        QCOMPARE(shownReport, report);
        QCOMPARE(names(), after);
        for (const QString &name : after) {
            QFile file(files->filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(file.readAll()),
                answer.endsWith(u"Undo"_s) ? name
                    : name == u"z"_s       ? u"c"_s
                    : name == u"a"_s       ? u"b"_s
                                           : u"a"_s);
        }
        const QString log = AppLog::instance()->takePending().join(u'\n');
        QVERIFY(
            log.contains(answer.endsWith(u"Undo"_s) ? u"Undo those renames"_s : u"Keep them"_s));
        // Settled: the next start asks nothing.
        RecoveryPrompt::settleInterruptedRuns();
    }

private:
    QAction *undoAction() const { return window->findChild<QAction *>(u"actionUndoLastRun"_s); }

    // Lists the files and renames them with Replace "f" by "g"; the box that closes the run
    // starts with report.
    void renameFiles(const QStringList &fileNames, const QString &report = u"Total"_s)
    {
        for (const QString &name : fileNames) {
            QFile file(files->filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            file.close();
            window->acquireFiles(file.fileName());
        }
        addReplace(u"f"_s, u"g"_s);
        ReportCloser closer;
        QTest::mouseClick(window->findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
        QCOMPARE(closer.reports, 1);
        QVERIFY2(closer.text.startsWith(report), qPrintable(closer.text));
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
