#pragma once

#include "engine/namerequest.h"

#include <QObject>
#include <QTimer>
#include <QVector>

#include <memory>

class RenamePlan;

// Works the chain's new names out for a request's rows on threads of its own (a long list in
// parts side by side), and then, when asked, the rename plan of them. Lives on the window's thread;
// its signals are emitted there, in batches, never while a lock is held.
//
// A new request replaces the one in progress: the older one is cancelled, and nothing more of it
// is emitted. A name that takes the chain longer than the name budget (a regular expression that
// does not come to an end) is given up: that row keeps its name and is marked tooSlow, and the
// other rows go on on a fresh thread with a fresh copy of the chain, while the stuck one is left
// to finish by itself and its result is dropped. After a few such names in one request the rows
// not yet worked out keep their names too, so one bad chain costs only a few threads.
class NameWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameWorker)

public:
    // How long the chain may take on one name by default.
    static constexpr int defaultNameBudgetMs = 1000;
    // Names given up in one request before its other rows are given up with them.
    static constexpr int slowNamesPerRequest = 3;

    explicit NameWorker(QObject *parent = nullptr);
    // Cancels the request in progress; a thread stuck in a name is left to end by itself.
    ~NameWorker() override;

    // Starts the request; returns its number (growing from 1).
    quint64 start(NameRequest request);
    // Cancels the request in progress, if any: nothing more of it is emitted.
    void cancel();
    // Waits a moment for the request in progress to end, at most as long as the worker takes for
    // a short list (a few ten milliseconds of its work), then emits what is ready. True when the
    // request has ended and all of it has been emitted. Lets short lists show their names at once
    // while the window never waits long.
    bool settle();
    // A request is in progress: not all of it has been emitted.
    bool isBusy() const { return job != nullptr; }
    // The rows of the request in progress that have been emitted.
    int rowsDone() const { return emittedRows; }
    void setNameBudget(int milliseconds) { nameBudgetMs = milliseconds; }
    // Cancels, then waits at most that long until no thread of this worker applies the chain any
    // more. False when one still does (stuck in a name): the rule kinds its entries point to must
    // then outlive it.
    bool stopNaming(int milliseconds);

    // The note of a row whose name took the chain too long, and of one left out after that.
    static QString tooSlowNote();
    static QString leftOutNote();

Q_SIGNALS:
    // Rows first .. first + names.size() - 1 of the request.
    void rowsNamed(quint64 request, int first, const QVector<NamedRow> &names);
    // After the last rows, for a request with withPlan.
    void planned(quint64 request, const std::shared_ptr<const RenamePlan> &plan);
    // The request has ended; all of it has been emitted.
    void finished(quint64 request);

private:
    struct Job;
    struct Lane;
    struct Naming;

    static void runLane(
        const std::shared_ptr<Job> &job, const std::shared_ptr<Lane> &lane, int from);
    // Names the lane's rows; false when it was cancelled or abandoned on the way.
    static bool nameRows(Job &job, Lane &lane, int from);
    // alignToUnits: the lane first moves its ends to where they part no companion unit.
    void startLane(int part, int from, int end, bool alignToUnits = false);
    void releaseJob();
    void deliver();
    void checkBudget();

    std::shared_ptr<Job> job; // the request in progress
    std::shared_ptr<Naming> naming; // counts the threads applying the chain
    quint64 lastRequest = 0;
    int emittedRows = 0;
    int nameBudgetMs = defaultNameBudgetMs;
    QTimer watchdog;
};
