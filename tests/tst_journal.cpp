/*
 * Renames real files in a temporary folder and checks the journal a run leaves, the undo that
 * reads it, and the recovery that settles a run or an undo stopped half way. Pairs of names become
 * files and a plan, the plan is run with a journal written into a store, and the folder's names
 * and contents are compared before and after. Stops are played inside this process, by doing some
 * steps by hand after the journal's start or by refusing journal writes through a hook. That hook
 * and the log queue belong to the whole process, so the set-up and clean-up around each test reset
 * them.
 */
#include "base/applog.h"
#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/folderidentities.h"
#include "engine/foldersyncer.h"
#include "engine/journalstore.h"
#include "engine/renamejournal.h"
#include "engine/renameplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "engine/runrecovery.h"
#include "engine/undoplan.h"
#include "engine/undorun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Pairs = QVector<QPair<QString, QString>>;

// Replaces what the file held. A failed check in here returns from this helper only: the test is
// marked as failed, but its next lines still run.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every file of the folder (hidden ones too) by name, with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // A map keeps its names sorted, so two snapshots compare without regard to the order the disk
    // lists them in, and keys() can be compared with a written-out list.
    QMap<QString, QByteArray> tree;
    // Folders below this one are not entered. Temporary names begin with a dot, so without the
    // hidden files a file left parked would go unnoticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be read is left out, so it shows up in a comparison as a missing name
        // and not as an empty file.
        if (file.open(QIODevice::ReadOnly))
            tree.insert(QFileInfo(path).fileName(), file.readAll());
    }
    return tree;
}

// A file per old name, holding its own name.
QMap<QString, QByteArray> filesFor(const Pairs &pairs)
{
    // Only the old names get a file. For mixedRenames that makes nine files, while "f4" and
    // "renamed", which are no pair's old name, stay free. As the content is the old name, a
    // snapshot after a run tells which file sits under which name: after the swap, "b" holds "a".
    QMap<QString, QByteArray> files;
    for (const auto &pair : pairs)
        files.insert(pair.first, pair.first.toUtf8());
    return files;
}

// The folder must exist already, as opening a file for writing does not make its folder.
void createFiles(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(FileRenamer::joinPath(folder, it.key()), it.value());
}

// Takes the folder's identity once and puts it into every request, so the folder has to exist by
// now. The plan is a picture of this moment: a test that wants the disk to differ from the plan
// changes the files between this call and the run.
RenamePlan planFor(const QString &folder, const Pairs &pairs)
{
    QVector<RenameRequest> requests;
    const Platform::FileIdentity identity = Platform::fileIdentity(folder);
    for (const auto &pair : pairs)
        requests.append({ folder, pair.first, pair.second, identity });
    DiskFolderContents contents;
    return RenamePlan::build(requests, contents);
}

// Runs a plan with its journal to the end; cancels once `cancelAfter` steps are taken (-1: never).
void runJournaled(const RenamePlan &plan, const JournalStore &store, int cancelAfter = -1)
{
    // Declared before the run so that it is destroyed after it: the run is given a pointer to it.
    RunJournal journal(store);
    RenameRun run(plan);
    // Set before the start, because the journal has to hear of the run before its first step.
    run.setObserver(&journal);
    run.start();
    if (cancelAfter >= 0) {
        // The run goes on while this loop watches it, so more steps than asked for may be done
        // before the cancel takes hold. A caller can count on a lower limit only. The test for
        // isFinished ends the loop for a run with fewer steps than cancelAfter.
        while (!run.isFinished() && run.stepsTaken() < cancelAfter) { }
        run.cancel();
    }
    run.wait();
    // A run that never got its journal started has no file name, and the tests that read the
    // journal afterwards would then look at nothing.
    QVERIFY(!journal.fileName().isEmpty());
}

// What one undo did, as its signals told it. When the undo could not be prepared, the other fields
// keep their defaults.
struct UndoResult
{
    bool prepared = false;
    bool cancelled = false;
    QMap<QString, QString> failures; // name the undo started from -> reason
    int renamedBack = 0;
};

// Takes back the latest run the store can still undo and waits for the end. It works through
// signals and so needs a running application object, which the test main provides. Calling it
// again goes on to the run before, or returns with prepared false when none is left.
UndoResult undoLast(const JournalStore &store)
{
    UndoResult result;
    UndoRun undo(store);
    QString error;
    result.prepared = undo.prepare(&error);
    if (!result.prepared)
        return result;
    // Connected before the start so that no batch of outcomes is missed. The lambda writes to
    // result by reference, which holds because result is declared before undo and so outlives it.
    QObject::connect(
        &undo, &UndoRun::outcomesReady, &undo, [&](const QVector<RenameRun::Outcome> &outcomes) {
            // Outcomes come in batches, so the counts are added up over several calls. An outcome
            // names its item by its place in the undo's own plan, where oldName is the name the
            // run had given: a failure to take "plain" back from "renamed" is filed under
            // "renamed".
            for (const RenameRun::Outcome &outcome : outcomes) {
                if (outcome.renamed)
                    ++result.renamedBack;
                else
                    result.failures.insert(
                        undo.plan().items().at(outcome.item).oldName, outcome.reason);
            }
        });
    QSignalSpy finished(&undo, &UndoRun::finished);
    undo.start();
    if (!finished.wait(20000))
        qWarning("the undo did not finish");
    // After a wait that timed out the spy holds nothing, and first() on an empty list is not
    // allowed.
    result.cancelled = !finished.isEmpty() && finished.first().at(0).toBool();
    return result;
}

// Lets the store's first `allowed` writes through and stops every later one, as a kill after
// them would; a negative count stops nothing.
void stopWritesAfter(int allowed)
{
    // Taking the hook off is the way back to normal writing; a test that stops writes has to do so
    // before it expects the store to work again.
    if (allowed < 0) {
        JournalStore::setWriteHook({});
        return;
    }
    // The count is shared and not a local by reference, as the hook is called long after this
    // function has returned.
    auto left = std::make_shared<int>(allowed);
    // The count is compared before it is lowered. With 2 allowed, the calls see 2 and 1 and pass,
    // then 0 and everything below it are refused. With 0 allowed, the very first write is refused.
    JournalStore::setWriteHook([left](const QString &) { return (*left)-- > 0; });
}

// Takes the waiting lines out of the log, so a message is seen by one call only; a second call
// returns what was logged in between. This is what lets a test check that a later start logs
// nothing.
QStringList logMessages()
{
    QStringList messages;
    // Drops the part before the first bar and keeps the rest with any further bars: "a|b|c" gives
    // "b|c".
    for (const QString &line : AppLog::instance()->takePending())
        messages.append(line.section(u'|', 1));
    return messages;
}

// A rotation, a swap and a shift in one folder, with a plain rename: every kind of step.
const Pairs mixedRenames = { { u"r1"_s, u"r2"_s }, { u"r2"_s, u"r3"_s }, { u"r3"_s, u"r1"_s },
    { u"a"_s, u"b"_s }, { u"b"_s, u"a"_s }, { u"f1"_s, u"f2"_s }, { u"f2"_s, u"f3"_s },
    { u"f3"_s, u"f4"_s }, { u"plain"_s, u"renamed"_s } };

} // namespace

// The tests share one temporary directory, in which the files to rename and the journals have a
// folder each. Both are set up anew for every test and every data row, so no journal of one row
// can be found by the recovery or the undo of another.
class TestJournal final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir.isValid());
        folder = dir.filePath(u"files"_s);
        QDir().mkpath(folder);
        // The journals lie beside the files' folder and not in it, so they never turn up in a
        // snapshot.
        store = JournalStore(dir.filePath(u"journal"_s));
        AppLog::instance()->clearPending();
    }
    // Runs after a failed test as well. A failed check leaves its test at once, possibly with the
    // write hook still in place, and the hook would then stop the journals of the tests that
    // follow.
    void cleanup()
    {
        JournalStore::setWriteHook({});
        QDir(dir.path()).removeRecursively();
        // The temporary directory is made once for the whole object, so the emptied path has to be
        // put back for the next test.
        QDir().mkpath(dir.path());
    }

    void journalReadsBackAsWritten()
    {
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        const RenamePlan plan = planFor(folder, mixedRenames);
        runJournaled(plan, store);
        const QVector<JournalStore::Summary> summaries = store.list();
        QCOMPARE(summaries.size(), 1);
        QCOMPARE(summaries.first().state, RenameJournal::State::Finished);
        // Files are counted here, not steps: a file that is parked under a temporary name takes
        // more than one step and still counts once.
        QCOMPARE(summaries.first().renamedFiles, mixedRenames.size());

        RenameJournal journal;
        QString error;
        QVERIFY2(store.read(summaries.first().name, journal, &error), qPrintable(error));
        QCOMPARE(journal.state, RenameJournal::State::Finished);
        QCOMPARE(journal.plan.steps().size(), plan.steps().size());
        // Every step has to be marked as done, the moves to and from temporary names included.
        QCOMPARE(int(std::count(journal.done.begin(), journal.done.end(), true)),
            int(plan.steps().size()));
        // The steps are compared by the names they resolve to, which checks the items read back
        // along with the order and kind of the steps.
        for (qsizetype i = 0; i < plan.steps().size(); ++i) {
            QCOMPARE(
                journal.plan.source(journal.plan.steps().at(i)), plan.source(plan.steps().at(i)));
            QCOMPARE(
                journal.plan.target(journal.plan.steps().at(i)), plan.target(plan.steps().at(i)));
        }
    }

    // Each file's identity as its own look-up gives it, whether the folder's listing answered or
    // a look-up per file.
    void journalRecordsEveryFilesIdentity_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("looked up") << 5;
        QTest::newRow("listed") << 40;
    }
    void journalRecordsEveryFilesIdentity()
    {
        QFETCH(int, files);
        Pairs renames;
        for (int i = 0; i < files; ++i)
            renames.append({ u"old%1"_s.arg(i), u"new%1"_s.arg(i) });
        createFiles(folder, filesFor(renames));
        // Taken while the files still have their old names. Renaming within a folder keeps a
        // file's identity, so a look-up after the run would not show whether the journal had
        // recorded it beforehand.
        QVector<Platform::FileIdentity> before;
        for (const auto &pair : std::as_const(renames))
            before.append(Platform::fileIdentity(FileRenamer::joinPath(folder, pair.first)));
        runJournaled(planFor(folder, renames), store);
        RenameJournal journal;
        QVERIFY(store.read(store.lastUndoable().name, journal, nullptr));
        // Both lists follow the order of the pairs, so entry i is the file "old" plus i in each of
        // them.
        QCOMPARE(journal.identities.size(), files);
        for (int i = 0; i < files; ++i) {
            // Two failed look-ups could be equal to each other, so the expected identity has to be
            // a valid one for the comparison to mean anything.
            QVERIFY(before.at(i).valid);
            QCOMPARE(journal.identities.at(i), before.at(i));
        }
    }

    // A folder's listing answers as each entry's own look-up would, for every kind of entry,
    // and after renames it is told of; a folder with far more entries than files asked about is
    // not listed but looked up, with the same answers.
    void folderListingAgreesWithLookUps_data()
    {
        // How many plain files the folder gets, and how many files the look-ups are announced for.
        // The second number is only told to reset; the test then asks about every entry it finds.
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("asked");
        QTest::newRow("a few files") << 5 << 5;
        QTest::newRow("listed") << 40 << 40;
        QTest::newRow("too many entries to list") << 400 << 16;
    }
    void folderListingAgreesWithLookUps()
    {
        QFETCH(int, entries);
        QFETCH(int, asked);
        for (int i = 0; i < entries; ++i)
            writeFile(FileRenamer::joinPath(folder, u"f%1"_s.arg(i)), "f");
        QVERIFY(QDir(folder).mkdir(u"sub"_s));
        // One link leads to a file and one to nothing. The target is relative, so it is resolved
        // from the folder the link lies in.
        QVERIFY(QFile::link(u"f0"_s, FileRenamer::joinPath(folder, u"link"_s)));
        QVERIFY(QFile::link(u"nowhere"_s, FileRenamer::joinPath(folder, u"dangling"_s)));
        // Two names that are no UTF-8 decode to one name. Qt's own removal passes them over.
        const QList<QByteArray> undecodable = { QFile::encodeName(folder) + "/\xff.jpg",
            QFile::encodeName(folder) + "/\xfe.jpg" };
        // A failed check returns from the test early, and the clean-up's removal passes these two
        // names over. The guard deletes them on every way out.
        const auto removeUndecodable = qScopeGuard([&] {
            for (const QByteArray &path : undecodable)
                ::unlink(path.constData());
        });
        for (const QByteArray &path : undecodable) {
            // Opened by its raw bytes, because a name that went through a QString would be encoded
            // to other bytes and make a different file.
            const int handle = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(handle >= 0);
            ::close(handle);
        }
        FolderIdentities identities;
        // Has to come before the first question: it sets the folder and lets the object choose
        // between listing it and looking files up one by one.
        identities.reset(folder, asked, Platform::fileIdentity(folder));
        // Asks the object and the disk for the same name. The kind is compared on its own, so an
        // answer with the right identity but the wrong kind of entry is caught too.
        const auto agrees = [&](const QString &name) {
            const Platform::FileIdentity listed = identities.identity(name);
            const Platform::FileIdentity own
                = Platform::fileIdentity(FileRenamer::joinPath(folder, name));
            return listed == own && listed.kind == own.kind;
        };
        // The System filter is needed for the dangling link, which Qt leaves out of a listing
        // otherwise.
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
            | QDir::Hidden | QDir::System);
        // Two names no file can be found under: one that does not exist, and the decoded form of a
        // raw name, which does not encode back to the bytes on the disk. The listing must not
        // answer the second with one of the two undecodable files.
        names << u"missing"_s << QFile::decodeName("\xff.jpg");
        for (const QString &name : std::as_const(names))
            QVERIFY2(agrees(name), qPrintable(name));
        QVERIFY(QFile::rename(
            FileRenamer::joinPath(folder, u"f1"_s), FileRenamer::joinPath(folder, u"g1"_s)));
        // Answers drawn from a listing made earlier do not notice the rename by themselves.
        // Afterwards "g1" has to have the file's identity and "f1" none.
        identities.renamed(u"f1"_s, u"g1"_s);
        QVERIFY(agrees(u"g1"_s));
        QVERIFY(agrees(u"f1"_s));
        QVERIFY(!identities.identity(u"f1"_s).valid);
    }

    // A folder that cannot be synced is reported; every other is synced, and the syncer serves
    // again after it has been waited for.
    void folderSyncerReportsWhatItCannotSync()
    {
        FolderSyncer syncer(3);
        for (int i = 0; i < 30; ++i) {
            QVERIFY(QDir(folder).mkdir(u"d%1"_s.arg(i)));
            syncer.add(FileRenamer::joinPath(folder, u"d%1"_s.arg(i)));
        }
        const QString missing = FileRenamer::joinPath(folder, u"missing"_s);
        syncer.add(missing);
        // Waits for all folders added so far and returns the ones that failed: of 31 added, only
        // the missing one.
        QCOMPARE(syncer.finish(), QStringList{ missing });
        syncer.add(folder);
        // The failure of the round before has been handed out and does not come up again in this
        // one.
        QCOMPARE(syncer.finish(), QStringList());
        syncer.add(missing);
        QCOMPARE(syncer.finish(), QStringList{ missing });
    }

    void namesWithTabsAndLineBreaksReadBack()
    {
        // A journal's fields are divided by tabs and its records by line breaks, so names that
        // hold these have to be escaped. The new name also holds a backslash followed by the
        // letter n, which must come back as those two characters and not as a line break.
        const Pairs pairs = { { u"a\tb\nc\\d"_s, u"ü\r\\n x"_s } };
        createFiles(folder, filesFor(pairs));
        runJournaled(planFor(folder, pairs), store);
        RenameJournal journal;
        QString error;
        QVERIFY2(store.read(store.list().first().name, journal, &error), qPrintable(error));
        QCOMPARE(journal.plan.items().first().oldName, pairs.first().first);
        QCOMPARE(journal.plan.items().first().newName, pairs.first().second);
    }

    // The journal is written before the first step, so a run that cannot write it must end without
    // having renamed anything. The end's second argument carries the reason.
    void journalThatCannotBeWrittenStopsTheRun()
    {
        createFiles(folder, filesFor(mixedRenames));
        const QMap<QString, QByteArray> before = snapshot(folder);
        // A file where the folder would be: as root a read-only folder would still be written.
        writeFile(dir.filePath(u"blocked"_s), "x");
        RunJournal journal(JournalStore(dir.filePath(u"blocked/journal"_s)));
        RenameRun run(planFor(folder, mixedRenames));
        run.setObserver(&journal);
        QSignalSpy finished(&run, &RenameRun::finished);
        run.start();
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.first().at(1).toString().contains(u"journal"_s));
        QCOMPARE(snapshot(folder), before);
    }

    void undoTakesRunBack_data()
    {
        QTest::addColumn<Pairs>("pairs");
        QTest::newRow("plain") << Pairs{ { u"a"_s, u"x"_s }, { u"b"_s, u"y"_s } };
        QTest::newRow("swap") << Pairs{ { u"a"_s, u"b"_s }, { u"b"_s, u"a"_s } };
        QTest::newRow("rotation") << Pairs{ { u"a"_s, u"b"_s }, { u"b"_s, u"c"_s },
            { u"c"_s, u"a"_s } };
        // A chain in which each target but the last is the next file's old name: only "photo_10"
        // is free, so "photo_9" has to go first and "photo_1" last. The undo needs the opposite
        // order.
        Pairs shift;
        for (int i = 1; i <= 9; ++i)
            shift.append({ u"photo_%1"_s.arg(i), u"photo_%1"_s.arg(i + 1) });
        QTest::newRow("shift") << shift;
        QTest::newRow("mixed") << mixedRenames;
    }
    void undoTakesRunBack()
    {
        QFETCH(Pairs, pairs);
        const QMap<QString, QByteArray> before = filesFor(pairs);
        createFiles(folder, before);
        runJournaled(planFor(folder, pairs), store);
        // Makes sure the run did something; otherwise an undo that did nothing would pass as well.
        // For a swap the names are the same before and after, and only the contents tell.
        QVERIFY(snapshot(folder) != before);
        const UndoResult undo = undoLast(store);
        QVERIFY(undo.prepared);
        QVERIFY(undo.failures.isEmpty());
        QCOMPARE(undo.renamedBack, pairs.size());
        QCOMPARE(snapshot(folder), before);
        // The run's journal stays in the store, marked as undone, and that mark is what keeps the
        // second call from taking the run back again.
        QCOMPARE(store.list().first().state, RenameJournal::State::Undone);
        QVERIFY(!undoLast(store).prepared);
    }

    void undoAfterCancelledRun()
    {
        // A chain of 3000 files, long enough for the cancel to arrive while the run is still
        // going.
        Pairs pairs;
        for (int i = 0; i < 3000; ++i)
            pairs.append({ u"f_%1"_s.arg(i), u"f_%1"_s.arg(i + 1) });
        const QMap<QString, QByteArray> before = filesFor(pairs);
        createFiles(folder, before);
        runJournaled(planFor(folder, pairs), store, 200);
        // The journal's own count is the measure, as the exact number of steps taken before the
        // cancel differs from one run to the next. The undo has to bring back that many files, not
        // 3000.
        const int renamed = store.list().first().renamedFiles;
        QVERIFY(renamed >= 200);
        const UndoResult undo = undoLast(store);
        QCOMPARE(undo.renamedBack, renamed);
        QCOMPARE(snapshot(folder), before);
    }

    void cancelledUndoLeavesTheRestToUndo()
    {
        Pairs pairs;
        for (int i = 0; i < 3000; ++i)
            pairs.append({ u"g_%1"_s.arg(i), u"h_%1"_s.arg(i) });
        const QMap<QString, QByteArray> before = filesFor(pairs);
        createFiles(folder, before);
        runJournaled(planFor(folder, pairs), store);
        {
            // The inner block ends this undo, and with it its hold on the journal, before the
            // store is asked what is left.
            UndoRun undo(store);
            QVERIFY(undo.prepare(nullptr));
            QSignalSpy finished(&undo, &UndoRun::finished);
            // Cancelled as step 100 comes up: exactly 100 files are back.
            RenameRun::setBeforeStepHook([&undo](int step) {
                if (step == 100)
                    undo.cancel();
            });
            undo.start();
            QVERIFY(finished.wait(60000));
            // Taken off while undo still exists, because the hook holds a reference to it and
            // would otherwise be called by the next undo below.
            RenameRun::setBeforeStepHook({});
            QCOMPARE(finished.first().at(0).toBool(), true);
        }
        // A run that was taken back in part is still the one to undo, with only the rest counted:
        // 3000 less 100 leaves 2900, which the second undo brings back.
        const JournalStore::Summary left = store.lastUndoable();
        QVERIFY(!left.name.isEmpty());
        QCOMPARE(left.renamedFiles, pairs.size() - 100);
        QCOMPARE(undoLast(store).renamedBack, left.renamedFiles);
        QCOMPARE(snapshot(folder), before);
    }

    void undoAfterPartlyFailedRun()
    {
        const Pairs pairs = { { u"a"_s, u"x"_s }, { u"b"_s, u"y"_s }, { u"c"_s, u"z"_s } };
        createFiles(folder, filesFor(pairs));
        // Made before the two changes below, so the run meets a disk that no longer fits its plan.
        const RenamePlan plan = planFor(folder, pairs);
        // Between the plan and the run: one file goes, another's target is taken.
        QFile::remove(FileRenamer::joinPath(folder, u"a"_s));
        writeFile(FileRenamer::joinPath(folder, u"y"_s), "outsider");
        const QMap<QString, QByteArray> beforeRun = snapshot(folder);
        runJournaled(plan, store);
        // Only "c" gets its new name: "a" has gone and the target of "b" is taken. One failed file
        // does not stop the others.
        QCOMPARE(store.list().first().renamedFiles, 1);
        const UndoResult undo = undoLast(store);
        QCOMPARE(undo.renamedBack, 1);
        // The undo goes by the steps that were done, so the two files that never moved are not
        // tried and do not count as failures.
        QVERIFY(undo.failures.isEmpty());
        QCOMPARE(snapshot(folder), beforeRun);
    }

    void filesChangedSinceTheRunFailAlone()
    {
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        runJournaled(planFor(folder, mixedRenames), store);
        // "renamed" is moved away, "f4" deleted, and "f1", an old name, is taken again: the
        // file now at "f2" cannot go back, and so neither can the one at "f3", which waits for
        // "f2" to be free.
        QVERIFY(QFile::rename(FileRenamer::joinPath(folder, u"renamed"_s),
            FileRenamer::joinPath(folder, u"elsewhere"_s)));
        QVERIFY(QFile::remove(FileRenamer::joinPath(folder, u"f4"_s)));
        writeFile(FileRenamer::joinPath(folder, u"f1"_s), "new f1");
        const UndoResult undo = undoLast(store);
        // The keys are the names the run had given, in sorted order. The rotation, the swap and
        // everything else that did not change go back in spite of the four failures.
        QCOMPARE(undo.failures.keys(), (QStringList{ u"f2"_s, u"f3"_s, u"f4"_s, u"renamed"_s }));
        QVERIFY(undo.failures.value(u"renamed"_s).contains(u"renamed, moved or deleted"_s));
        QVERIFY(undo.failures.value(u"f4"_s).contains(u"renamed, moved or deleted"_s));
        QVERIFY(undo.failures.value(u"f2"_s).contains(u"taken again"_s));
        const QMap<QString, QByteArray> after = snapshot(folder);
        for (const QString &name : { u"r1"_s, u"r2"_s, u"r3"_s, u"a"_s, u"b"_s })
            QCOMPARE(after.value(name), before.value(name));
        QCOMPARE(after.value(u"f1"_s), QByteArray("new f1"));
        QCOMPARE(after.value(u"f2"_s), QByteArray("f1"));
        QCOMPARE(after.value(u"f3"_s), QByteArray("f2"));
        QCOMPARE(after.value(u"elsewhere"_s), QByteArray("plain"));
        // Nine files as before: one was deleted, one was written new, and the one moved to
        // "elsewhere" still counts.
        QCOMPARE(after.size(), before.size());
    }

    // Each undo a new store and a new UndoRun, as after a restart of the program.
    void undoesFollowEachOtherBackAcrossRuns()
    {
        createFiles(folder, { { u"a"_s, "content" } });
        runJournaled(planFor(folder, { { u"a"_s, u"b"_s } }), store);
        runJournaled(planFor(folder, { { u"b"_s, u"c"_s } }), store);
        runJournaled(planFor(folder, { { u"c"_s, u"d"_s } }), store);
        const QString journalFolder = store.folder();
        // The three runs took the file from "a" by way of "b" and "c" to "d". Each undo has to
        // pick the latest run not yet undone, so the file is seen at "c", then "b", then "a".
        for (const QString &name : { u"c"_s, u"b"_s, u"a"_s }) {
            const UndoResult undo = undoLast(JournalStore(journalFolder));
            QVERIFY(undo.prepared);
            QCOMPARE(snapshot(folder).keys(), QStringList{ name });
        }
        QVERIFY(!undoLast(JournalStore(journalFolder)).prepared);
    }

    void onlyTheLastRunsAreKept()
    {
        // One file moves one number on with each run. With three runs more than are kept, the
        // journals of the first three are dropped, so undoing all the kept ones leads back to "n3"
        // and not to "n0".
        createFiles(folder, { { u"n0"_s, "content" } });
        for (int i = 0; i < JournalStore::keptRuns + 3; ++i)
            runJournaled(planFor(folder, { { u"n%1"_s.arg(i), u"n%1"_s.arg(i + 1) } }), store);
        QCOMPARE(store.list().size(), JournalStore::keptRuns);
        for (int i = 0; i < JournalStore::keptRuns; ++i)
            QVERIFY(undoLast(store).prepared);
        QVERIFY(!undoLast(store).prepared);
        QCOMPARE(snapshot(folder).keys(), QStringList{ u"n3"_s });
    }

    // Every point a run can be interrupted at: the steps done are read back from the disk, and
    // either answer leaves every file under its old or its new name.
    void interruptedRunIsWorkedOut()
    {
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        const int stepCount = int(planFor(folder, mixedRenames).steps().size());
        for (int choice = 0; choice < 2; ++choice) {
            // Both ends are included: at 0 the journal is written and no file has moved, at
            // stepCount all steps are done and only the journal's end is missing.
            for (int stop = 0; stop <= stepCount; ++stop) {
                const RenamePlan plan = planFor(folder, mixedRenames);
                RunJournal journal(store);
                // Writes the plan to the journal, as a run does before its first step. The steps
                // below are then done without a run, so the journal never hears of them or of an
                // end, just as after a kill.
                QVERIFY(journal.runStarting(plan, nullptr));
                FileRenamer renamer;
                for (int i = 0; i < stop; ++i) {
                    const RenamePlan::Step &step = plan.steps().at(i);
                    QCOMPARE(renamer.rename(folder, plan.source(step), plan.target(step)),
                        FileRenamer::Result::Renamed);
                }
                RenameJournal read;
                QVERIFY(store.read(journal.fileName(), read, nullptr));
                // The journal holds no word of the steps done, so this has to find them from the
                // files on the disk. It must find exactly the first `stop` steps: stopped after 3,
                // steps 0 to 2 are done and step 3 is not.
                const std::vector<bool> done = RunRecovery::stepsDone(read);
                for (int i = 0; i < stepCount; ++i)
                    QVERIFY2(done[size_t(i)] == (i < stop),
                        qPrintable(u"stopped after %1, step %2"_s.arg(stop).arg(i)));

                RunRecovery recovery(store);
                QVERIFY(recovery.findInterrupted());
                QCOMPARE(recovery.totalFiles(), mixedRenames.size());
                recovery.recover(
                    choice == 0 ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);
                QVERIFY(logMessages().join(u'\n').contains(
                    choice == 0 ? u"Undo those renames"_s : u"Keep them"_s));
                const QMap<QString, QByteArray> after = snapshot(folder);
                if (choice == 0) {
                    QCOMPARE(after, before);
                } else {
                    // No file may be lost or left under a temporary name. A file's content is its
                    // old name, so each pair's file is looked for under both of its names by that
                    // content.
                    QCOMPARE(after.size(), before.size());
                    for (const auto &pair : mixedRenames)
                        QVERIFY(after.value(pair.first) == pair.first.toUtf8()
                            || after.value(pair.second) == pair.first.toUtf8());
                    // Kept: the next undo takes it back.
                    if (after != before)
                        QVERIFY(undoLast(store).prepared);
                    // Holds for either choice, and is also what the next round starts from.
                    QCOMPARE(snapshot(folder), before);
                }
                // Once answered, the question must not be asked again at the next start.
                QVERIFY(!RunRecovery(store).findInterrupted());
            }
        }
    }

    // An undo killed half way: kept, the rest of the run can still be undone; undone, the run
    // has its new names again and can be undone whole.
    void interruptedUndoIsWorkedOut_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("keep") << int(RunRecovery::Choice::Keep);
        QTest::newRow("undo") << int(RunRecovery::Choice::Undo);
    }
    void interruptedUndoIsWorkedOut()
    {
        QFETCH(int, choice);
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        runJournaled(planFor(folder, mixedRenames), store);
        const QMap<QString, QByteArray> renamed = snapshot(folder);
        const JournalStore::Summary run = store.lastUndoable();
        RenameJournal runJournal;
        QVERIFY(store.read(run.name, runJournal, nullptr));
        QVector<int> reverted;
        // Besides the plan, this fills in `reverted`, which goes to the undo's journal together
        // with the run's name. Both have to be set before runStarting writes that journal, since
        // they tie the undo to the run it takes back.
        const RenamePlan undoPlan = UndoPlan::build(runJournal.plan, runJournal.done, &reverted);
        RunJournal undoJournal(store);
        undoJournal.setUndo(run.name, reverted);
        QVERIFY(undoJournal.runStarting(undoPlan, nullptr));
        // Killed inside the reversed swap.
        FileRenamer renamer;
        // The undo's journal gets no end, so the next start finds it as interrupted.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(renamer.rename(folder, undoPlan.source(undoPlan.steps().at(i)),
                         undoPlan.target(undoPlan.steps().at(i))),
                FileRenamer::Result::Renamed);

        RunRecovery recovery(store);
        QVERIFY(recovery.findInterrupted());
        recovery.recover(RunRecovery::Choice(choice));
        QVERIFY(!snapshot(folder).keys().join(u' ').contains(u".parlevo-"_s));
        QCOMPARE(store.list().size(), 1); // the undo's journal is gone
        // Undoing an interrupted undo means giving the files their new names again, after which
        // the run counts as wholly renamed. Keeping it leaves some files back under their old
        // names, so fewer than nine remain to undo.
        if (RunRecovery::Choice(choice) == RunRecovery::Choice::Undo) {
            QCOMPARE(snapshot(folder), renamed);
            QCOMPARE(store.lastUndoable().renamedFiles, mixedRenames.size());
        } else {
            QVERIFY(store.lastUndoable().renamedFiles < mixedRenames.size());
        }
        // Whichever choice was made, an ordinary undo then brings back what is left.
        QVERIFY(undoLast(store).failures.isEmpty());
        QCOMPARE(snapshot(folder), before);
    }

    // A stop at each write of an undo and then of its first recovery, whatever that recovery
    // chose: the next start settles it all, and the run is taken back once, never twice.
    void settlementSurvivesAStopAtEveryWrite_data()
    {
        QTest::addColumn<int>("undoWrites");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("recoveryWrites");
        // Five stops in the undo, two choices and three stops in the recovery make 30 rows. Zero
        // writes means that already the first one is refused.
        for (int undoWrites = 0; undoWrites <= 4; ++undoWrites) {
            for (int choice = 0; choice < 2; ++choice) {
                for (int recoveryWrites = 0; recoveryWrites <= 2; ++recoveryWrites)
                    QTest::addRow("undo stopped after %d writes, %s stopped after %d", undoWrites,
                        choice == 0 ? "undo" : "keep", recoveryWrites)
                        << undoWrites << choice << recoveryWrites;
            }
        }
    }
    void settlementSurvivesAStopAtEveryWrite()
    {
        QFETCH(int, undoWrites);
        QFETCH(int, choice);
        QFETCH(int, recoveryWrites);
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        runJournaled(planFor(folder, mixedRenames), store);
        const QMap<QString, QByteArray> renamed = snapshot(folder);

        // Only the journal's writes are stopped; the renames themselves are not. The files can
        // therefore be ahead of what the journal says, which is the state the recovery has to sort
        // out.
        stopWritesAfter(undoWrites);
        undoLast(store);
        stopWritesAfter(-1);
        // The first write is the undo's plan. Refused, the undo does not start and the files keep
        // their new names; let through, all files go back even though a later write is refused.
        const bool undoStarted = undoWrites > 0;
        QCOMPARE(snapshot(folder), undoStarted ? before : renamed);

        // The first start after the stop, itself stopped; the second one runs to its end.
        {
            RunRecovery recovery(store);
            // Set before findInterrupted, so that writes made while looking count as well as those
            // of the recovery itself.
            stopWritesAfter(recoveryWrites);
            const bool asked = recovery.findInterrupted();
            if (asked)
                recovery.recover(
                    choice == 0 ? RunRecovery::Choice::Undo : RunRecovery::Choice::Keep);
            stopWritesAfter(-1);
        }
        RunRecovery recovery(store);
        if (recovery.findInterrupted())
            recovery.recover(RunRecovery::Choice::Keep);
        QVERIFY(!RunRecovery(store).findInterrupted());
        QCOMPARE(store.list().size(), 1);
        QVERIFY(!snapshot(folder).keys().join(u' ').contains(u".parlevo-"_s));

        // Whatever is still renamed is undone by the next Undo, and nothing after it.
        const QMap<QString, QByteArray> settled = snapshot(folder);
        const UndoResult last = undoLast(store);
        // An undo may be offered exactly when some file still has a new name. If the files are all
        // back, a journal that still offered the run would take it back a second time.
        QCOMPARE(last.prepared, settled != before);
        QVERIFY(last.failures.isEmpty());
        QCOMPARE(snapshot(folder), before);
        QVERIFY(!undoLast(store).prepared);
        QCOMPARE(snapshot(folder), before);
    }

    void brokenJournalsRenameNothing_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("logged");
        QTest::newRow("truncated in the plan") << 0 << u"does not read"_s;
        QTest::newRow("unknown version") << 1 << u"unknown version 9"_s;
        QTest::newRow("garbage") << 2 << u"not a journal"_s;
        QTest::newRow("one byte changed") << 3 << u"checksum"_s;
        QTest::newRow("folder gone") << 4 << u"names no file"_s;
    }
    void brokenJournalsRenameNothing()
    {
        QFETCH(int, damage);
        QFETCH(QString, logged);
        // The journaled files lie in a folder of their own, so that folder can be removed while
        // the usual one stays for files of the same names.
        const QString other = dir.filePath(u"other"_s);
        QDir().mkpath(other);
        createFiles(other, filesFor(mixedRenames));
        const RenamePlan plan = planFor(other, mixedRenames);
        RunJournal journal(store);
        // Started but never ended, so the intact journal would count as an interrupted run. What
        // is found below is due to the damage alone.
        QVERIFY(journal.runStarting(plan, nullptr));
        // The store's folder name already ends with a separator, so the file name is added as it
        // is.
        const QString path = store.folder() + journal.fileName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        switch (damage) {
        case 0:
            // Cuts off the last third: of 300 bytes, 200 remain.
            text.chop(text.size() / 3);
            break;
        case 1:
            text.replace("parlevo-journal\t1", "parlevo-journal\t9");
            break;
        case 2:
            text = QByteArray(4000, '\x7f');
            break;
        case 3:
            // Counted from the line break before the first "i" record: the break is 0, the letter
            // 1, the tab 2, so 5 is the third character of the field that follows. Changing its
            // lowest bit leaves the length and the lines as they were, and only the checksum can
            // tell.
            text[text.indexOf("\ni\t") + 5] ^= 1;
            break;
        case 4:
            // Its files' folder has gone; another folder holds the same names.
            QVERIFY(QDir(other).removeRecursively());
            createFiles(folder, filesFor(mixedRenames));
            break;
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        const QMap<QString, QByteArray> before = snapshot(folder);
        // Drops what was logged so far, so the messages read below come from the recovery.
        AppLog::instance()->clearPending();
        RunRecovery recovery(store);
        QVERIFY(!recovery.findInterrupted());
        QVERIFY2(logMessages().join(u'\n').contains(logged), qPrintable(logged));
        QCOMPARE(snapshot(folder), before);
        QVERIFY(!undoLast(store).prepared);
        // Reported once: a second start is silent.
        QVERIFY(!RunRecovery(store).findInterrupted());
        QVERIFY(logMessages().isEmpty());
    }

    // A run killed with a file of its rotation parked, its journal's plan then damaged: a flipped
    // byte or a cut at every line and inside it. The parked file comes back wherever its own
    // record still reads; no file is lost, none renamed that the run did not park.
    void damagedPlanStillBringsBackTheParkedFile()
    {
        const QMap<QString, QByteArray> before = filesFor(mixedRenames);
        createFiles(folder, before);
        const RenamePlan plan = planFor(folder, mixedRenames);
        // The test rests on this: after one step done by hand, a file has to be under a temporary
        // name.
        QCOMPARE(plan.steps().first().move, RenamePlan::Move::ToTemporary);
        const RenamePlan::Item parked = plan.items().at(plan.steps().first().item);
        RunJournal journal(store);
        QVERIFY(journal.runStarting(plan, nullptr));
        QFile first(store.folder() + journal.fileName());
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray whole = first.readAll();
        first.close();
        // Finds the parked file's record by its temporary name, which stands in it behind a tab,
        // and widens that to the whole line, from after the line break before it to after its own.
        const qsizetype parkedLine
            = whole.indexOf(QByteArray("\t" + parked.temporaryName.toUtf8()));
        const qsizetype parkedStart = whole.lastIndexOf('\n', parkedLine) + 1;
        const qsizetype parkedEnd = whole.indexOf('\n', parkedLine) + 1;
        QVERIFY(parkedLine > 0);

        // One way to spoil the journal, with what is expected of it: whether the parked file's
        // record can still be read, and so whether the file has to come back.
        struct Damage
        {
            bool flip; // else a cut
            qsizetype at;
            bool parkedReadable;
        };
        QVector<Damage> damages;
        // Goes through the journal line by line and adds three damages for each. The loop ends
        // because the text ends with a line break: after the last line, start equals the size.
        for (qsizetype start = 0; start < whole.size(); start = whole.indexOf('\n', start) + 1) {
            const qsizetype end = whole.indexOf('\n', start) + 1;
            const qsizetype middle = (start + end) / 2;
            // The parked file's record needs its folder's to be read.
            const bool needed = start == parkedStart || whole.mid(start).startsWith("f\t");
            // A flip spoils one line only, so the parked file comes back unless that was its own
            // record or a folder's. A cut takes away everything behind it, so the record must end
            // before it: with the record in bytes 100 to 139, a cut at 140 leaves it whole and one
            // at 120 does not.
            damages.append({ true, middle, !needed });
            damages.append({ false, start, start >= parkedEnd });
            damages.append({ false, middle, middle >= parkedEnd });
        }
        for (qsizetype i = 0; i < damages.size(); ++i) {
            const Damage &damage = damages.at(i);
            // The state a kill after the first step leaves, under the damaged journal; the
            // journal is written again for the files made again (their identities are new).
            // The folder itself stays: the journal holds its identity.
            for (const QString &name : snapshot(folder).keys())
                QVERIFY(QFile::remove(FileRenamer::joinPath(folder, name)));
            QVERIFY(QDir(store.folder()).removeRecursively());
            createFiles(folder, before);
            RunJournal again(store);
            QVERIFY(again.runStarting(plan, nullptr));
            const QString path = store.folder() + again.fileName();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            // The offsets were worked out on the first journal and fit this one only if both are
            // of the same length.
            QCOMPARE(text.size(), whole.size());
            // Changing this one bit turns "a" into "A" and a tab into a closing bracket, so both
            // the content and the division into fields get damaged.
            if (damage.flip)
                text[damage.at] = char(text[damage.at] ^ 0x20);
            else
                text.truncate(damage.at);
            writeFile(path, text);
            QCOMPARE(FileRenamer().rename(folder, parked.oldName, parked.temporaryName),
                FileRenamer::Result::Renamed);
            RenameJournal read;
            if (RenameJournal::parse(text, read, nullptr))
                continue; // a flip that reads as another valid field: not this test's case
            RunRecovery recovery(store);
            // There is no question to ask, as the plan does not read. The parked file is brought
            // back within this call already; recover is not called here.
            QVERIFY(!recovery.findInterrupted());
            const QMap<QString, QByteArray> after = snapshot(folder);
            // The number of files has to hold for every damage. Where the parked file's record
            // cannot be read, the file may stay under its temporary name, but it must still be
            // there.
            QCOMPARE(after.size(), before.size());
            if (damage.parkedReadable)
                QVERIFY2(after == before, qPrintable(u"damage %1"_s.arg(i)));
        }
    }

    // Where a change of letter case finds the file itself under its new name (a file system that
    // ignores case; here a hard link), it goes through a temporary name, which the journal holds
    // before the file has it.
    void caseChangeDetourIsJournaledFirst()
    {
        writeFile(FileRenamer::joinPath(folder, u"photo.JPG"_s), "photo");
        QCOMPARE(
            ::link(QFile::encodeName(FileRenamer::joinPath(folder, u"photo.JPG"_s)).constData(),
                QFile::encodeName(FileRenamer::joinPath(folder, u"photo.jpg"_s)).constData()),
            0);
        // Put together by hand as a single direct step whose target is already there, being the
        // same file as the source.
        RenamePlan::Item item;
        item.folder = folder;
        item.oldName = u"photo.JPG"_s;
        item.newName = u"photo.jpg"_s;
        item.folderIdentity = Platform::fileIdentity(folder);
        const RenamePlan plan({ item }, { { 0, RenamePlan::Move::Direct, false } });
        QStringList presentWhenWritten;
        // Called before each write of the journal: it notes the names in the folder at that moment
        // and lets the write go on. It refers to a local list, so it is taken off again before the
        // list is used.
        JournalStore::setWriteHook([&](const QString &) {
            presentWhenWritten.append(snapshot(folder).keys().join(u' '));
            return true;
        });
        runJournaled(plan, store);
        JournalStore::setWriteHook({});
        RenameJournal journal;
        QVERIFY(store.read(store.list().first().name, journal, nullptr));
        QCOMPARE(journal.detours.size(), 1);
        QCOMPARE(journal.detours.first().item, 0);
        QVERIFY(journal.detours.first().temporaryName.startsWith(u".parlevo-"_s));
        // Written when only the two names were there: the plan, the detour, the end.
        QCOMPARE(presentWhenWritten.size(), 3);
        // The second write is the one of the detour. A temporary name in the folder by then would
        // show up here, and first, since its dot sorts before the letters. The capital J sorts
        // before the small one.
        QCOMPARE(presentWhenWritten.at(1), u"photo.JPG photo.jpg"_s);
    }

    // Killed inside that detour: the next start brings the file back from the temporary name.
    void fileKilledInACaseDetourIsBroughtBack_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("undo") << int(RunRecovery::Choice::Undo);
        QTest::newRow("keep") << int(RunRecovery::Choice::Keep);
    }
    void fileKilledInACaseDetourIsBroughtBack()
    {
        QFETCH(int, choice);
        createFiles(folder, { { u"photo.JPG"_s, "photo" }, { u"other"_s, "other" } });
        const RenamePlan plan
            = planFor(folder, { { u"photo.JPG"_s, u"photo.jpg"_s }, { u"other"_s, u"next"_s } });
        RunJournal journal(store);
        QVERIFY(journal.runStarting(plan, nullptr));
        const QString temporary = u".parlevo-1234abcd.tmp"_s;
        // Recorded before the file takes the name, as a run does it. Without this record nothing
        // would connect the file under the temporary name with "photo.JPG".
        QVERIFY(journal.stepDetour(0, temporary, nullptr));
        QVERIFY(QFile::rename(FileRenamer::joinPath(folder, u"photo.JPG"_s),
            FileRenamer::joinPath(folder, temporary)));
        RunRecovery recovery(store);
        QVERIFY(recovery.findInterrupted());
        recovery.recover(RunRecovery::Choice(choice));
        const QMap<QString, QByteArray> after = snapshot(folder);
        // Either choice leads back to the old name: the file never reached its new one, so there
        // is nothing to keep. The other file was not touched yet and has to be there as well.
        QCOMPARE(after.value(u"photo.JPG"_s), QByteArray("photo"));
        QCOMPARE(after.size(), 2);
        QVERIFY(!RunRecovery(store).findInterrupted());
    }

    // Entries of the journal folder that must never be read as a journal: refused at once, set
    // aside, nothing renamed.
    void journalsThatAreNoFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("link to /dev/zero") << u"zero"_s << u"not a regular file"_s;
        QTest::newRow("link to a journal") << u"link"_s << u"not a regular file"_s;
        QTest::newRow("named pipe") << u"fifo"_s << QString(); // not even listed
        QTest::newRow("1 GB") << u"huge"_s << u"larger than"_s;
    }
    void journalsThatAreNoFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, logged);
        createFiles(folder, filesFor(mixedRenames));
        const RenamePlan plan = planFor(folder, mixedRenames);
        RunJournal journal(store);
        QVERIFY(journal.runStarting(plan, nullptr));
        const QString path = store.folder() + journal.fileName();
        const QString real = dir.filePath(u"real.journal"_s);
        // The journal written by the run is moved out of the store, and something else takes its
        // place under the same name.
        QVERIFY(QFile::rename(path, real));
        if (kind == u"zero"_s) {
            // Reading this to its end would never finish, so it has to be turned down before it is
            // read.
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        } else if (kind == u"link"_s) {
            QVERIFY(QFile::link(real, path));
        } else if (kind == u"fifo"_s) {
            // Opening a pipe for reading waits until someone opens it for writing, which here
            // nobody does, so a mere attempt would hang the start.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // This file begins as a valid journal and is refused for its size alone.
            QVERIFY(QFile::copy(real, path));
            QFile huge(path);
            QVERIFY(huge.resize(qint64(1) << 30)); // sparse: nothing is written
        }
        const QMap<QString, QByteArray> before = snapshot(folder);
        RunRecovery recovery(store);
        QVERIFY(!recovery.findInterrupted());
        const QString log = logMessages().join(u'\n');
        QVERIFY2(log.contains(logged), qPrintable(log));
        QCOMPARE(snapshot(folder), before);
        QVERIFY(!undoLast(store).prepared);
        QVERIFY(!RunRecovery(store).findInterrupted());
    }

    // What a journal names is touched only while it is still what the run recorded: the folder
    // (its identity) and each file (its identity).
    // With a few files each is looked up by itself; with many the folder's listing answers.
    void undoTouchesOnlyWhatTheRunRenamed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("leftAlone");
        QTest::addColumn<int>("moreFiles");
        // With none added, the nine files of mixedRenames are renamed; with 40 added, 49.
        for (const int more : { 0, 40 }) {
            const QByteArray files = more ? " (listed)" : " (looked up)";
            QTest::newRow(QByteArray("folder identity forged as unknown" + files).constData())
                << u"unknown folder"_s << QStringList{ u"r1"_s, u"renamed"_s } << more;
            QTest::newRow(QByteArray("folder replaced" + files).constData())
                << u"replaced folder"_s << QStringList{ u"r1"_s, u"renamed"_s } << more;
            QTest::newRow(QByteArray("file replaced under its new name" + files).constData())
                << u"replaced file"_s << QStringList{ u"renamed"_s } << more;
        }
    }
    void undoTouchesOnlyWhatTheRunRenamed()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, leftAlone);
        QFETCH(int, moreFiles);
        Pairs renames = mixedRenames;
        for (int i = 0; i < moreFiles; ++i)
            renames.append({ u"more%1"_s.arg(i), u"moved%1"_s.arg(i) });
        createFiles(folder, filesFor(renames));
        runJournaled(planFor(folder, renames), store);
        const QString name = store.lastUndoable().name;
        if (change == u"unknown folder"_s) {
            // The journal rewritten as a forger would, with a valid checksum: no folder identity.
            RenameJournal journal;
            QVERIFY(store.read(name, journal, nullptr));
            QVector<RenamePlan::Item> items = journal.plan.items();
            for (RenamePlan::Item &item : items)
                item.folderIdentity = {};
            // The items are changed in a copy, so the plan is made again from them with the same
            // steps.
            journal.plan = RenamePlan(items, journal.plan.steps());
            QFile file(store.folder() + name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Both parts are written anew and so fit each other. The journal reads without fault,
            // and only the lacking identity can keep the undo from touching the files.
            file.write(journal.planText() + RenameJournal::endText(journal.plan, journal.done));
        } else if (change == u"replaced folder"_s) {
            // The new folder has the same path, names and contents as the old one, so nothing but
            // its identity tells the two apart.
            QVERIFY(QDir().rename(folder, folder + u"-old"_s));
            QVERIFY(QDir().mkpath(folder));
            createFiles(folder, snapshot(folder + u"-old"_s));
        } else {
            // Made before the old one goes, so it cannot get the old one's number.
            const QString renamed = FileRenamer::joinPath(folder, u"renamed"_s);
            // The same content as the file it replaces, so only the identity can give it away.
            writeFile(renamed + u".new"_s, "plain");
            QVERIFY(QFile::remove(renamed));
            QVERIFY(QFile::rename(renamed + u".new"_s, renamed));
        }
        const QMap<QString, QByteArray> before = snapshot(folder);
        undoLast(store);
        const QMap<QString, QByteArray> after = snapshot(folder);
        for (const QString &file : leftAlone)
            QVERIFY2(after.value(file) == before.value(file), qPrintable(file));
        // With one file replaced, that one stays where it is and all others go back. With the
        // folder in doubt, nothing in it may move.
        if (change == u"replaced file"_s) {
            QVERIFY(!after.contains(u"plain"_s));
            QCOMPARE(after.value(u"r1"_s), QByteArray("r1"));
            for (int i = 0; i < moreFiles; ++i)
                QCOMPARE(after.value(u"more%1"_s.arg(i)), u"more%1"_s.arg(i).toUtf8());
        } else {
            QCOMPARE(after, before);
        }
    }

    // Every cut of a finished journal reads as the whole, as interrupted, or not at all; never
    // as a finished run with other steps done.
    void everyCutOfAJournalIsSafe()
    {
        createFiles(folder, filesFor(mixedRenames));
        runJournaled(planFor(folder, mixedRenames), store);
        QFile file(store.folder() + store.list().first().name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        RenameJournal whole;
        QVERIFY(RenameJournal::parse(text, whole, nullptr));
        // Runs from the empty text to all but the last byte. A cut that is refused is a good
        // answer, so only those that read are looked at.
        for (qsizetype cut = 0; cut < text.size(); ++cut) {
            RenameJournal part;
            if (!RenameJournal::parse(text.first(cut), part, nullptr))
                continue;
            // A plan is read whole or not at all: steps missing at its end must not pass as a
            // shorter plan.
            QCOMPARE(part.plan.steps().size(), whole.plan.steps().size());
            // Without the end's record, a journal reads as unfinished, and the disk is then asked
            // what was done. Any other state has to come with the same steps done as in the whole
            // journal.
            QVERIFY(part.state == RenameJournal::State::Unfinished || part.done == whole.done);
        }
    }

    // The fuzzer's seeds are journals as this version writes them: finished, interrupted, undo.
    void fuzzSeedsRead()
    {
        const QDir seeds(QStringLiteral(PARLEVO_FIXTURES_DIR "/../fuzz/corpus/journal"));
        // The keys are the names of the seed files, the values the state each has to read as.
        const QMap<QString, RenameJournal::State> states
            = { { u"finished"_s, RenameJournal::State::Finished },
                  { u"interrupted"_s, RenameJournal::State::Unfinished },
                  { u"undo"_s, RenameJournal::State::Undone } };
        for (auto it = states.cbegin(); it != states.cend(); ++it) {
            QFile file(seeds.filePath(it.key()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            RenameJournal journal;
            QString error;
            QVERIFY2(RenameJournal::parse(file.readAll(), journal, &error), qPrintable(error));
            QCOMPARE(journal.state, it.value());
        }
    }

private:
    QTemporaryDir dir;
    QString folder;
    // Only a placeholder without a folder: init puts the real store in its place before each test.
    JournalStore store{ QString() };
};

// Gives the tests an application object without a window system. The event loop is needed, as the
// waits for an undo or a run to finish depend on it.
QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
