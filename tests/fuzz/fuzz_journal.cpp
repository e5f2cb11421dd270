// Random bytes as a journal file: reading must never crash nor accept what it did not write, a
// journal that reads must read the same after writing it again, and its undo must be a plan
// whose every step names one of its items. What recovery salvages from a journal that does not
// read must be plain names in absolute folders, each with the file's identity.
#include "engine/filerenamer.h"
#include "engine/renamejournal.h"
#include "engine/undoplan.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const RenameJournal::Parked &parked : RenameJournal::parkedItems(text)) {
        if (!parked.identity.valid || !parked.item.folderIdentity.valid
            || !QDir::isAbsolutePath(parked.item.folder)
            || !FileRenamer::isPlainName(parked.item.temporaryName, FileRenamer::NameRules::Posix)
            || !FileRenamer::isPlainName(parked.item.oldName, FileRenamer::NameRules::Posix)
            || !FileRenamer::isPlainName(parked.item.newName, FileRenamer::NameRules::Posix))
            std::abort();
    }
    RenameJournal journal;
    QString error;
    if (!RenameJournal::parse(text, journal, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    RenameJournal again;
    if (!RenameJournal::parse(journal.planText(), again, &error)
        || again.plan.steps().size() != journal.plan.steps().size()
        || again.plan.items().size() != journal.plan.items().size())
        std::abort();
    for (qsizetype i = 0; i < journal.plan.steps().size(); ++i) {
        const RenamePlan::Step &step = journal.plan.steps().at(i);
        if (again.plan.source(again.plan.steps().at(i)) != journal.plan.source(step)
            || again.plan.target(again.plan.steps().at(i)) != journal.plan.target(step))
            std::abort();
    }
    const RenamePlan undo = UndoPlan::build(journal.plan, journal.done, nullptr);
    for (const RenamePlan::Step &step : undo.steps()) {
        if (step.item < 0 || step.item >= undo.items().size())
            std::abort();
    }
    return 0;
}
