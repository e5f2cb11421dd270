#pragma once

#include <QString>

#include <vector>

class RenamePlan;

// Follows a rename run from its thread (the journal). The calls come from the run's thread,
// which waits for them.
class RunObserver
{
public:
    virtual ~RunObserver();

    // Before the first step. Returning false stops the run before any file is touched; error
    // then says why, in a sentence the user is shown.
    virtual bool runStarting(const RenamePlan &plan, QString *error) = 0;
    // After the last step taken: done[i] tells whether step i of the plan was carried out; steps
    // after a cancel were not tried.
    virtual void runEnded(const RenamePlan &plan, const std::vector<bool> &done) = 0;
    // Before step `step` moves its file to `temporary` on the way to a name that differs in
    // letter case only. Returning false stops that step, error saying why. By default, true.
    virtual bool stepDetour(int step, const QString &temporary, QString *error);
    // The run has taken the last of its steps in folder and renamed at least one file there: no
    // step of this run renames in it again. By default, nothing.
    virtual void folderFinished(const QString &folder);
};
