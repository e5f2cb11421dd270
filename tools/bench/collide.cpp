/*
 * Times two plans over the same colliding requests, then a CSV import through a real window. One
 * loop makes the files, the rename requests, the paths for the window and the CSV text together,
 * so row i means the same file in all four. The planning half uses the engine directly and changes
 * nothing on disk that the import relies on; the import half needs the event loop to turn, since
 * the window's preview finishes asynchronously.
 */
#include "collide.h"
#include "workfolder.h"

#include "engine/foldercontents.h"
#include "engine/namelistmatch.h"
#include "engine/namelistreader.h"
#include "engine/renameplan.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int wantedNames = 1000;

QString fileName(int i)
{
    return QStringLiteral("f_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
}

// The clock covers listing the folder as well as building the plan. Each call has its own
// DiskFolderContents, so no listing is carried over from an earlier plan.
double planSeconds(const QVector<RenameRequest> &requests, const QString &folder,
    RuleChainOptions::WhenTaken whenTaken, RenamePlan &plan)
{
    RuleChainOptions options;
    options.whenTaken = whenTaken;
    QElapsedTimer clock;
    clock.start();
    DiskFolderContents contents;
    contents.prefetch(QVector<QString>(1, folder));
    plan = RenamePlan::build(requests, contents, options);
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

bool Bench::measureCollide(int count, const QString &base)
{
    Bench::WorkFolder work(base);
    if (!work.isValid())
        return false;
    const QString folder = work.path();
    QVector<RenameRequest> requests(count);
    QStringList paths;
    QByteArray csv;
    for (int i = 0; i < count; ++i) {
        const QString name = fileName(i);
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
        // Rows 7, 1007 and 2007 all ask for p_7.jpg, so a collision needs more than wantedNames
        // rows.
        requests[i] = { folder, name, QStringLiteral("p_%1.jpg").arg(i % wantedNames), {}, {} };
        paths.append(QString::fromLocal8Bit(path));
        csv += "\"" + name.toUtf8() + "\",n_" + QByteArray::number(i) + ".jpg\r\n";
    }

    RenamePlan numbered;
    RenamePlan marked;
    // A first plan reads the new folder into the system's caches, for neither timed plan to pay.
    planSeconds(requests, folder, RuleChainOptions::WhenTaken::MarkConflict, marked);
    const double numbering
        = planSeconds(requests, folder, RuleChainOptions::WhenTaken::AddNumber, numbered);
    const double marking
        = planSeconds(requests, folder, RuleChainOptions::WhenTaken::MarkConflict, marked);
    std::printf("collide: %d rows wanting %d names, numbered %.0f rows/s (%d numbered), marked "
                "%.0f rows/s\n",
        count, wantedNames, count / numbering, numbered.numberedCount(), count / marking);
    // One row per wanted name can keep it and the others need a number: 100,000 rows give 99,000
    // numbered, while 500 rows give none.
    const int expectedNumbered = count - std::min(count, wantedNames);
    if (numbered.numberedCount() != expectedNumbered
        || numbered.count(RenamePlan::Status::Rename) != count)
        return false;

    // Too many rows for a name list skips the import but still counts as success, as the plans
    // have already been checked.
    if (count > NameListReader::maxLines) {
        std::printf(
            "import: not measured, a name list holds %d names at most\n", NameListReader::maxLines);
        return true;
    }
    const QString csvPath = work.filePath(QStringLiteral("names.csv"));
    QFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        return false;
    // Closing flushes the buffered text, which must be on disk before readFile opens the same
    // path.
    file.close();

    MainWindow window;
    window.setupWindow();
    window.show();
    window.acquirePaths(paths);
    auto *list = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"));
    // The preview started by acquiring the rows has to end first, or its work would count as
    // import time.
    while (window.previewBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // This clock is never restarted, so the later readings are cumulative and the printout
    // subtracts them: reading at 0.2 s and matching at 0.3 s print as 200 ms and 100 ms.
    QElapsedTimer clock;
    clock.start();
    const NameListReader::Result names = NameListReader::readFile(csvPath);
    const double reading = double(clock.nsecsElapsed()) / 1e9;
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows.append(list->storedPath(row));
    const NameListMatch match = NameListMatch::of(names.lines, names.format, rows);
    const double matching = double(clock.nsecsElapsed()) / 1e9;
    window.applyNameList(names.lines, match);
    // Until the naming worker has handed every row's name and the plan over.
    do
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    while (window.previewBusy());
    QCoreApplication::processEvents();
    const double applying = double(clock.nsecsElapsed()) / 1e9;
    std::printf("import: %d names from CSV in %.0f ms (read %.0f ms, match %.0f ms, applied and "
                "previewed %.0f ms)\n",
        count, applying * 1e3, reading * 1e3, (matching - reading) * 1e3,
        (applying - matching) * 1e3);
    // The count comparison comes before item(), so the last row is only looked up when it exists.
    // With 1,000 files its text must end in n_999.jpg.
    return match.matched == count && list->count() == count
        && list->item(count - 1)->text().endsWith(QStringLiteral("n_%1.jpg").arg(count - 1));
}
