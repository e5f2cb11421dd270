#pragma once

#include "engine/renameplan.h"

#include <QObject>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class RunObserver;

// Carries out a plan's steps, in order, on a thread of its own; the caller's thread stays free.
// Every step is a rename that never replaces: a target taken since the plan was made fails its
// row, nothing else. A cancel lets the step in progress finish, and a cycle that has parked a
// file under its temporary name is always closed first, so no file is left under that name.
// Before a folder's first step the run checks that its path still names the folder the rows were
// listed from; when it does not, the folder's rows fail.
class RenameRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenameRun)

public:
    // What became of one item of the plan.
    struct Outcome
    {
        int item = 0;
        bool renamed = false; // the file has its new name now; otherwise its old one
        QString reason; // why not, translated
        QString leftAt; // the name the file was left under when it has neither of its own
    };

    explicit RenameRun(RenamePlan plan, QObject *parent = nullptr);
    // Cancels and waits for the thread.
    ~RenameRun() override;

    const RenamePlan &plan() const { return runPlan; }
    // Not owned; must outlive the run. Set before start().
    void setObserver(RunObserver *observer) { runObserver = observer; }

    void start();
    // Safe from any thread.
    void cancel() { cancelRequested.store(true, std::memory_order_relaxed); }
    // Steps taken so far; safe from any thread.
    int stepsTaken() const { return taken.load(std::memory_order_relaxed); }
    bool isFinished() const;
    // Blocks until the run has ended; for callers without an event loop (tests, tools).
    void wait();

    // For tests: called on the run's thread before each step is considered (with its index),
    // so a test can hold a run at a known point. Set while no run is under way.
    static void setBeforeStepHook(std::function<void(int step)> hook);

Q_SIGNALS:
    // The outcomes since the last batch, in the order of the steps.
    void outcomesReady(const QVector<RenameRun::Outcome> &outcomes);
    // A folder was moved during the run: its rows now live below `now`.
    void folderMoved(const QString &before, const QString &now);
    // After the last batch. error is set when the run could not start (no file was touched).
    void finished(bool cancelled, const QString &error);

private:
    void execute();

    RenamePlan runPlan;
    RunObserver *runObserver = nullptr;
    std::unique_ptr<QThread> thread;
    std::atomic<bool> cancelRequested { false };
    std::atomic<int> taken { 0 };
};

Q_DECLARE_METATYPE(RenameRun::Outcome)
