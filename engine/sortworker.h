#pragma once

#include "engine/filesort.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QThread;

// Works a sort's order out on a thread of its own: the sizes and times of the files, when the
// key needs them and they were not given, then the order (FileSort::order). Lives on the window's
// thread; sorted is emitted there.
//
// A new request replaces the one in progress, which is cancelled: nothing of it is emitted. The
// destructor cancels and waits for the threads still running (a read of file sizes ends at the
// next file).
class SortWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortWorker)

public:
    explicit SortWorker(QObject *parent = nullptr);
    ~SortWorker() override;

    // Starts sorting the paths; returns the request's number (growing from 1). facts is used
    // as given when it has one entry per path; otherwise the worker reads them when the key
    // needs them.
    quint64 start(const QStringList &paths, std::vector<FileSort::Facts> facts, FileSort::Key key,
        bool descending);
    // Waits at most that long for the request in progress; when it has ended, emits its order
    // before returning. True when no request is in progress any more.
    bool settle(int milliseconds);
    // Nothing more of the request in progress is emitted.
    void cancel();
    bool isBusy() const { return job != nullptr; }

Q_SIGNALS:
    // order[i] is the index in the request's paths of the file that goes to place i.
    void sorted(quint64 request, const std::vector<int> &order);

private:
    struct Job;
    void deliver(std::shared_ptr<Job> ended);

    std::shared_ptr<Job> job; // the request in progress
    std::vector<std::pair<QThread *, std::shared_ptr<Job>>> running;
    quint64 lastRequest = 0;
};
