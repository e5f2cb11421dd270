/*
 * Tests that NameWorker runs file names through a rule chain on other threads, hands the results
 * over in batches and adds a rename plan when asked. A test rule holds chosen names behind a
 * shared gate, which makes slow names and overtaken requests repeatable. The tests connect to the
 * signals first, then start a request, and then either let settle() complete it or wait for the
 * finished signal. Whatever is still held must be let go before the worker is stopped, so the gate
 * is opened at the end of each test.
 */
#include "engine/nameworker.h"
#include "engine/renameplan.h"
#include "rules/insertmetadataentry.h"
#include "rules/insertmetadatarule.h"
#include "rules/rizevavule.h"
#include "rules/ruleentry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Holds every name that starts with "slow" until opened; other names get "n_" in front.
struct Gate
{
    // Guards open. Changing the flag under this lock keeps a waiter from testing it, missing the
    // wake-up and sleeping on.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};
// One gate serves all requests, because apply() is const and has no state of its own to wait on.
Gate gate;

class GateEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override { return std::make_unique<GateEntry>(*this); }
};

// Only apply() matters for naming. The other overrides give empty answers, as no rule page is
// shown here.
class GateKind final : public RizevaVule
{
public:
    QString name() const override { return u"Gate"_s; }
    RuleEntry *createEntry(RulePage *) const override { return nullptr; }
    QString describe(const RuleEntry &) const override { return {}; }
    bool showEntry(RulePage *, const RuleEntry &) const override { return false; }
    RulePage *createPage(QWidget *) const override { return nullptr; }
    QString apply(const RuleEntry &, QString name, int) const override
    {
        if (name.startsWith(u"slow"_s)) {
            std::unique_lock lock(gate.mutex);
            // The condition is checked before sleeping and after each wake-up, so an open gate
            // does not delay a name and a spurious wake-up does not let one through.
            gate.changed.wait(lock, [] { return gate.open; });
        }
        return u"n_"_s + name;
    }
};

// Entries keep its bare address, so it has to outlive the requests that use it; as a global it
// does.
const GateKind gateKind;

// A row's number is its index in names: "a" and "slow" in folder /t become row 0 with /t/a and row
// 1 with /t/slow. No file is created here. The request owns its chain through unique pointers, so
// it is moved into start(), not copied.
NameRequest gateRequest(const QString &folder, const QStringList &names, bool withPlan = false)
{
    NameRequest request;
    auto entry = std::make_unique<GateEntry>();
    entry->rule = &gateKind;
    request.chain.push_back(std::move(entry));
    for (int row = 0; row < names.size(); ++row) {
        NameRow named;
        named.path = folder + u'/' + names.at(row);
        named.row = row;
        request.rows.append(named);
    }
    request.withPlan = withPlan;
    return request;
}

// Every row's result of one request, in row order, from its rowsNamed batches.
struct Collected
{
    explicit Collected(NameWorker &worker)
    {
        // With the worker as context object, the lambda runs in the thread the worker belongs to,
        // so the members need no lock.
        QObject::connect(&worker, &NameWorker::rowsNamed, &worker,
            [this](quint64 request, int first, const QVector<NamedRow> &names) {
                requests.insert(request);
                // Batches must join without gap or overlap: after a first batch of 3 rows the next
                // has to begin at 3. A failure marks the test but returns from this lambda only.
                QCOMPARE(first, int(rows.size()));
                rows.append(names);
            });
        QObject::connect(&worker, &NameWorker::planned, &worker,
            [this](quint64, const std::shared_ptr<const RenamePlan> &made) { plan = made; });
    }
    QSet<quint64> requests;
    QVector<NamedRow> rows;
    // Stays null until a plan arrives, so a test can tell whether one was made.
    std::shared_ptr<const RenamePlan> plan;
};

} // namespace

class TestNameWorker final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void namesEveryRowAndPlans();
    void fieldsReachTheChain();
    void newestRequestWins();
    void slowNamesAreMarkedAndTheRestGoOn_data();
    void slowNamesAreMarkedAndTheRestGoOn();
    void longListIsNamedInParts();

private:
    // Made anew for each test, so a changed name budget does not carry over to the next.
    std::unique_ptr<NameWorker> worker;
    std::unique_ptr<QTemporaryDir> files;
};

// Runs before each test function and each data row. The gate has to be shut again because
// cleanup() leaves it open.
void TestNameWorker::init()
{
    {
        const std::lock_guard lock(gate.mutex);
        gate.open = false;
    }
    worker = std::make_unique<NameWorker>();
    files = std::make_unique<QTemporaryDir>();
}

// The order matters: held threads sit inside GateKind::apply() and cannot end until the gate is
// open and they are woken, so stopNaming() before that would wait in vain. The worker is destroyed
// after its threads have stopped.
void TestNameWorker::cleanup()
{
    {
        const std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.changed.notify_all();
    // No thread of this test outlives it.
    QVERIFY(worker->stopNaming(60'000));
    worker.reset();
}

void TestNameWorker::namesEveryRowAndPlans()
{
    // n_c.txt exists on disk but gets no row in the request, so it is the file that stays and
    // blocks the new name of c.txt.
    for (const QString &name : { u"a.txt"_s, u"b.txt"_s, u"c.txt"_s, u"n_c.txt"_s, u"d.txt"_s }) {
        QFile file(files->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    NameRequest request = gateRequest(files->path(), { u"a.txt"_s, u"b.txt"_s, u"d.txt"_s }, true);
    // A fixed name replaces the chain's result; without it b.txt would become n_b.txt.
    request.rows[1].fixedName = u"kept.txt"_s;
    // Its new name is held by a file that stays.
    NameRow held = request.rows.at(0);
    held.path = files->filePath(u"c.txt"_s);
    request.rows.append(held);
    Collected collected(*worker);
    // The spy must exist before start(), as settle() may already emit the signal.
    QSignalSpy finished(worker.get(), &NameWorker::finished);
    const quint64 id = worker->start(std::move(request));
    QVERIFY(worker->isBusy());
    // When settle() returns true, finished has been emitted already. Waiting then would time out,
    // since wait() looks for a further emission.
    if (!worker->settle())
        QVERIFY(finished.wait());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), id);
    QVERIFY(!worker->isBusy());

    QCOMPARE(collected.rows.size(), 4);
    QCOMPARE(collected.rows.at(0).newName, u"n_a.txt"_s);
    QCOMPARE(collected.rows.at(0).source, NamedRow::Source::Chain);
    QCOMPARE(collected.rows.at(1).newName, u"kept.txt"_s);
    QCOMPARE(collected.rows.at(1).source, NamedRow::Source::Fixed);
    QCOMPARE(collected.rows.at(2).newName, u"n_d.txt"_s);
    QVERIFY(collected.plan);
    const QVector<RenamePlan::Item> &items = collected.plan->items();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(1).oldName, u"b.txt"_s);
    QCOMPARE(items.at(1).newName, u"kept.txt"_s);
    QCOMPARE(items.at(2).status, RenamePlan::Status::Rename);
    QCOMPARE(items.at(3).status, RenamePlan::Status::TargetExists);
}

void TestNameWorker::fieldsReachTheChain()
{
    const InsertMetadataRule kind;
    auto entry = std::make_unique<InsertMetadataEntry>();
    entry->rule = &kind;
    entry->field = InsertMetadataEntry::Field::Artist;
    // The trailing space is part of the fallback: "none " in front of "b.mp3" gives "none b.mp3".
    entry->fallback = u"none "_s;
    NameRequest request;
    request.chain.push_back(std::move(entry));
    for (const QString &name : { u"a.mp3"_s, u"b.mp3"_s, u"c.mp3"_s }) {
        NameRow row;
        row.path = files->filePath(name);
        row.row = int(request.rows.size());
        request.rows.append(row);
    }
    auto band = std::make_shared<FileMetadata>();
    band->artist = u"Band"_s;
    request.rows[0].fields = band;
    // Fields that are present but empty mean there is no artist to insert: the fallback is used
    // and one missing field is reported. The third row keeps a null pointer, which counts as
    // pending instead.
    request.rows[1].fields = std::make_shared<const FileMetadata>();
    Collected collected(*worker);
    QSignalSpy finished(worker.get(), &NameWorker::finished);
    worker->start(std::move(request));
    if (!worker->settle())
        QVERIFY(finished.wait());

    QCOMPARE(collected.rows.size(), 3);
    QCOMPARE(collected.rows.at(0).newName, u"Banda.mp3"_s);
    QVERIFY(!collected.rows.at(0).pending);
    QCOMPARE(collected.rows.at(1).newName, u"none b.mp3"_s);
    QCOMPARE(collected.rows.at(1).missing.size(), 1);
    // No fields given: still being read.
    QVERIFY(collected.rows.at(2).pending);
}

void TestNameWorker::newestRequestWins()
{
    Collected collected(*worker);
    QSignalSpy finished(worker.get(), &NameWorker::finished);
    const quint64 first = worker->start(gateRequest(files->path(), { u"a"_s, u"slow"_s, u"b"_s }));
    // The first request is held in its second name; its first may be done but not handed over.
    const quint64 second = worker->start(gateRequest(files->path(), { u"x"_s, u"y"_s }));
    QVERIFY(second > first);
    {
        // The gate opens only after the second start(), so the first request cannot have completed
        // before it was replaced.
        const std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.changed.notify_all();
    if (!worker->settle())
        QVERIFY(finished.wait());
    // The replaced request must stay silent: no finished signal, and no batch even for "a", which
    // was never held.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<quint64>(), second);
    QCOMPARE(collected.requests, QSet<quint64>{ second });
    QCOMPARE(collected.rows.size(), 2);
    QCOMPARE(collected.rows.at(1).newName, u"n_y"_s);
}

void TestNameWorker::slowNamesAreMarkedAndTheRestGoOn_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("sources"); // per row: c chain, s too slow, l left out, f fixed

    QTest::newRow("one slow") << QStringList{ u"a"_s, u"slow1"_s, u"b"_s } << u"csc"_s;
    // No later row follows the slow one, so giving it up must also complete the request.
    QTest::newRow("slow last") << QStringList{ u"a"_s, u"slow1"_s } << u"cs"_s;
    // After three names are given up, the chain is not tried for the rest: slow4 and even the
    // quick "b" are left out. The fixed name needs no chain and still counts.
    QTest::newRow("too many") << QStringList{ u"slow1"_s, u"a"_s, u"slow2"_s, u"slow3"_s,
        u"slow4"_s, u"=kept"_s, u"b"_s }
                              << u"scsslfl"_s;
}

void TestNameWorker::slowNamesAreMarkedAndTheRestGoOn()
{
    QFETCH(QStringList, names);
    QFETCH(QString, sources);

    for (const QString &name : names) {
        QFile file(files->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    NameRequest request = gateRequest(files->path(), names, true);
    for (NameRow &row : request.rows) {
        if (row.path.endsWith(u"=kept"_s))
            row.fixedName = u"kept"_s;
    }
    // Long enough that a name the machine is merely slow on is not given up.
    worker->setNameBudget(300);
    Collected collected(*worker);
    QSignalSpy finished(worker.get(), &NameWorker::finished);
    worker->start(std::move(request));
    // The gate stays shut throughout this test, so finished can come only if the worker leaves the
    // held names behind. settle() is not called first.
    QVERIFY(finished.wait(60'000));

    QString seen;
    for (const NamedRow &row : std::as_const(collected.rows)) {
        switch (row.source) {
        case NamedRow::Source::Chain:
            seen.append(u'c');
            break;
        case NamedRow::Source::TooSlow:
            seen.append(u's');
            break;
        case NamedRow::Source::LeftOut:
            seen.append(u'l');
            break;
        case NamedRow::Source::Fixed:
            seen.append(u'f');
            break;
        }
    }
    QCOMPARE(seen, sources);
    // Rows given up keep their names, in the plan too.
    QVERIFY(collected.plan);
    for (int row = 0; row < names.size(); ++row) {
        const RenamePlan::Item &item = collected.plan->items().at(row);
        // A name given up must not lead to a rename, so the row shows the old name and the plan
        // has it as unchanged.
        if (sources.at(row) == u's' || sources.at(row) == u'l') {
            QCOMPARE(collected.rows.at(row).newName, names.at(row));
            QCOMPARE(item.status, RenamePlan::Status::Unchanged);
        } else if (sources.at(row) == u'c') {
            QCOMPARE(item.newName, u"n_"_s + names.at(row));
        }
    }
}

void TestNameWorker::longListIsNamedInParts()
{
    QStringList names;
    for (int row = 0; row < 40'000; ++row)
        names.append(row == 30'000 ? u"slow"_s : u"f%1"_s.arg(row));
    worker->setNameBudget(300);
    // Batches of the parts come in any order: each row once.
    QVector<NamedRow> rows(names.size());
    QVector<int> seen(names.size());
    connect(worker.get(), &NameWorker::rowsNamed, this,
        [&](quint64, int first, const QVector<NamedRow> &named) {
            for (int i = 0; i < named.size(); ++i) {
                // first places the batch in the whole list: entry 5 of a batch that begins at
                // 20000 is row 20005. The counter beside it shows rows that are left out or
                // delivered twice.
                rows[first + i] = named.at(i);
                ++seen[first + i];
            }
        });
    QSignalSpy finished(worker.get(), &NameWorker::finished);
    worker->start(gateRequest(files->path(), names));
    // Row 30000 is held behind the shut gate, so settle() has to return without completing the
    // request. This also ensures that finished is still to come when the wait begins.
    QVERIFY(!worker->settle());
    QVERIFY(finished.wait(60'000));
    // The row given up counts as done too.
    QCOMPARE(worker->rowsDone(), int(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(seen.at(row), 1);
        if (row == 30'000) {
            QCOMPARE(rows.at(row).source, NamedRow::Source::TooSlow);
            QCOMPARE(rows.at(row).newName, u"slow"_s);
        } else {
            // One slow name must not cost its neighbours theirs: the other 39999 rows still go
            // through the chain.
            QCOMPARE(rows.at(row).newName, u"n_"_s + names.at(row));
        }
        // All files share one folder: a row's place in it is its row.
        QCOMPARE(rows.at(row).folderRow, row);
    }
}

// A QCoreApplication is enough: the signals need an event loop, but no window is opened.
QTEST_GUILESS_MAIN(TestNameWorker)
#include "tst_nameworker.moc"
