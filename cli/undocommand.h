#pragma once

#include "cli/commandoptions.h"

#include <QCoreApplication>

// parlevo undo: lists the renamings that can be undone, or takes back the last one, as the
// window's Undo does, with the same checks and journal. A renaming that was cut off (a crash, a
// kill) is settled first: undone.
class UndoCommand
{
    Q_DECLARE_TR_FUNCTIONS(UndoCommand)

public:
    explicit UndoCommand(const CommandOptions &options);

    // The exit status: 0 all done, 1 some files failed or were not reached, 3 nothing done
    // because of an error (nothing to undo, a journal that does not read, another run going on).
    int run();

private:
    int list() const;
    int undoLast();

    CommandOptions options;
};
