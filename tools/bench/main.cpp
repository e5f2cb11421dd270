// parlevo-bench: how fast the real main window acquires, previews and renames many files.
//
//   parlevo-bench [--files N] [--dir FOLDER] [--rounds K] [--phase-seconds S]
//                 [--collide | --format | --companions | --metadata | --script | --command |
//                  --run]
//   parlevo-bench --scale [--files N ...] [--dir FOLDER]
//   parlevo-bench --tags [--dir FOLDER]
//
// Without --files it measures 10,000 and then 100,000 files; --rounds repeats the whole
// measurement K times, as the file system's speed varies from one run to the next. For each count
// it makes one tree of empty files and two copies of it (hard links) in a folder of its own
// (below FOLDER, the system's temporary folder by default), which every main phase uses in turn
// and which the run's undo leaves as it was made, and measures, on the offscreen platform:
//   scan      acquisition of the folder with the filter "*.jpg;*.png", progress dialog included;
//             first the folder walk alone, as the acquisition's worker does it ("scan worker")
//   drop      a fifth as many single files (20,000 of 100,000) dropped on an empty list at once,
//             as one drop of their URLs, until the last row is in
//   preview   the preview of every row with a chain of Replace, Insert Text and Enumerate, its
//             plan and marks, until the window is idle again
//   rename    the whole rename run with its journal, as users run it, until its report box opens
//   shift     f_1 ... f_N renamed to f_2 ... f_(N+1) in one folder, against its bare loop
//   baseline  the same renames as a bare renameat2 loop over a fresh copy of the folder, once
//             before and once after the run, at the mean of the two times: the machine's speed
//             drifts over the seconds of a measurement, and bracketing the run cancels that drift
//   undo      Undo Last Run of that run, until its report box opens, against the bare loop of the
//             reverse renames, bracketed as the baseline; and the time the journal of a run of
//             that many steps takes to write, before the first step and after the last
//   metadata  the preview of as many small JPEG files with Exif dates under an Insert Metadata
//             rule: cold (every file read, until the last row and the plan are shown) and warm
//             (all fields cached), against the same preview under an Insert Text rule; then the
//             same for a phone's HEIC photos and MP4 videos ("metadata heic", "metadata mp4")
//   collide   the plan of rows that all want one of 1,000 names, numbered and marked, and new
//             names from a CSV file applied by hand (see collide.h); --collide runs it alone
//   format    under one Format rule: the chain alone over the names, without the window, and
//             the preview of "{name} {n:3,folder}{ext|lower}"; then "{name} {xxh64:8}{ext}" over
//             files of 4 KiB, cold (every file hashed) and warm (all hashes cached); --format
//             runs it alone
//   companions the preview of rows in pairs of one base name under an Enumerate rule, with the
//             pairs renamed together (and their unlisted sidecars found) and without;
//             --companions runs it alone, --metadata the metadata phases
//   sort      the Sort menu's orders of the listed rows: by name (natural order), and by size,
//             descending (the sizes read on the worker thread)
//   script    names through a Script rule of one line in its helper process: one at a time,
//             and through the naming worker as the preview names them (see commands.h);
//             --script runs it alone
//   command   "parlevo rename --dry-run" on a folder, as a process, scan, plan and table; then
//             "parlevo rename --yes" on it, as a process, against the bare loop (see commands.h);
//             --command runs it alone
// With --run it measures the main phases, the journal and the shift only: what a rename run and
// its undo take.
// With --tags it measures only the metadata workers' memory: 300 songs with a 60 MiB ID3v2 tag
// of text each read at once by a metadata cache, with its memory budget and without, each
// printing its time and the process's peak resident memory during the reads.
// Each phase prints the files it handled per second, the longest time the window's event loop
// went without serving a 5 ms timer (how long the window would not have reacted) and the peak
// resident memory so far; the last line compares rename with baseline at the largest count, as
// the median of the rounds. The metadata and format phases, whose files have content, take at
// most 100,000 files. Each phase has a share of time (--phase-seconds; by default a minute, and
// 180 s at a million files): a phase still running then is cancelled as a user would cancel it and
// says so in a line of its own. --scale measures the main phases only, at 10,000, 100,000 and
// 1,000,000 files (or the counts given), and prints them side by side with the ratio of each rate
// to the one at the count before.

#include "barerenames.h"
#include "collide.h"
#include "commands.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "engine/filerenamer.h"
#include "engine/filesort.h"
#include "engine/folderscan.h"
#include "engine/journalstore.h"
#include "engine/renameplan.h"
#include "engine/runjournal.h"
#include "filesets.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"
#include "metadata/metadatacache.h"
#include "phasedeadline.h"
#include "rules/rulechainoptions.h"
#include "rules/ruleentry.h"
#include "workfolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <unistd.h>
#include <utility>
#include <vector>

// Exiv2 0.27 hands images out in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {

// The metadata and format phases' files at most.
constexpr int contentFilesAtMost = 100000;

// Since the benchmark started: each phase's line says when it ended, to see where a run's time
// goes.
QElapsedTimer sinceStart;

void printEnded(const char *phase)
{
    std::printf("%s: ended [+%.0f s]\n", phase, double(sinceStart.elapsed()) / 1000);
    std::fflush(stdout);
}

struct Figures
{
    int folderFiles = 0;
    int rows = 0;
    double scanSeconds = 0;
    double scanWorkerSeconds = 0; // the folder walk alone, without a window
    double previewSeconds = 0;
    double renameSeconds = 0;
    double baselineSeconds = 0;
    QString report;
    int baselineFailures = 0;
    double undoSeconds = 0;
    double undoBaselineSeconds = 0;
    QString undoReport;
    double scanStallMs = 0;
    int droppedFiles = 0;
    int dropRows = 0;
    double dropSeconds = 0;
    double dropStallMs = 0;
    double previewStallMs = 0;
    double renameStallMs = 0;
    double undoStallMs = 0;
    double sortByNameSeconds = 0;
    double sortBySizeSeconds = 0;
    double sortStallMs = 0;
    qint64 peakKb = 0; // resident high-water mark of the scan, preview, run and undo
    QStringList cancelled; // the phases that did not finish in their share of time
};

QWidget *pageCell(MainWindow &window, const QString &kind, int row, int column)
{
    auto *chooser = window.findChild<QComboBox *>(QStringLiteral("comboBoxRules"));
    chooser->setCurrentIndex(chooser->findText(kind));
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidgetRules"));
    auto *grid = qobject_cast<QGridLayout *>(pages->currentWidget()->layout());
    QLayoutItem *cell = grid ? grid->itemAtPosition(row, column) : nullptr;
    return cell ? cell->widget() : nullptr;
}

// Replace (regular expression), Insert Text and Enumerate, through their real pages.
bool addRules(MainWindow &window)
{
    auto *add = window.findChild<QPushButton *>(QStringLiteral("buttonAddRule"));
    auto *search = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Replace"), 0, 1));
    auto *replacement
        = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Replace"), 1, 1));
    auto *regExp = qobject_cast<QToolButton *>(pageCell(window, QStringLiteral("Replace"), 0, 2));
    if (!search || !replacement || !regExp)
        return false;
    search->setText(QStringLiteral("IMG_(\\d+)"));
    replacement->setText(QStringLiteral("Photo_\\1"));
    regExp->setChecked(true);
    add->click();

    auto *text = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Insert Text"), 0, 1));
    auto *position
        = qobject_cast<QSpinBox *>(pageCell(window, QStringLiteral("Insert Text"), 2, 1));
    if (!text || !position)
        return false;
    text->setText(QStringLiteral("_x"));
    position->setValue(4); // before the extension
    const QList<QRadioButton *> directions
        = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidgetRules"))
              ->currentWidget()
              ->findChildren<QRadioButton *>();
    if (directions.size() != 2)
        return false;
    directions.at(1)->setChecked(true);
    add->click();

    auto *start = qobject_cast<QSpinBox *>(pageCell(window, QStringLiteral("Enumerate"), 0, 1));
    auto *zeros = qobject_cast<QSpinBox *>(pageCell(window, QStringLiteral("Enumerate"), 1, 1));
    if (!start || !zeros)
        return false;
    start->setValue(1);
    zeros->setValue(5);
    add->click();
    return window.ruleChain().size() == 3;
}

// Stops the clock when the report box opens, keeps its text and closes it.
class ReportCloser final : public QObject
{
public:
    explicit ReportCloser(const QElapsedTimer &clock)
        : clock(clock)
    { }

    double seconds = 0;
    QString text;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                seconds = double(clock.nsecsElapsed()) / 1e9;
                text = box->text();
                QTimer::singleShot(0, box, [box] { box->buttons().first()->click(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &clock;
};

using Bench::BareRenames;

// The renames the run will make, moved to the copy of the folder.
BareRenames baselinePairs(const MainWindow &window, const ListWidgetFiles *list,
    const QString &original, const QString &copy)
{
    BareRenames pairs;
    QString folder;
    for (int row = 0; row < list->count(); ++row) {
        const FileRenamer::PathParts parts
            = FileRenamer::splitPath(copy + list->storedPath(row).mid(original.size()));
        if (row == 0 || parts.folder != folder) {
            folder = parts.folder;
            pairs.startFolder(QFile::encodeName(folder));
        }
        pairs.add(QFile::encodeName(parts.name),
            QFile::encodeName(Rules::applyChain(window.ruleChain(), parts.name, row)));
    }
    return pairs;
}

double secondsOf(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// The longest time the GUI thread's event loop went without serving a 5 ms timer.
class StallMeter final : public QObject
{
public:
    StallMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, &StallMeter::tick);
        sinceTick.start();
        timer.start(5);
    }

    // In milliseconds, the time since the last tick included.
    double stop()
    {
        tick();
        timer.stop();
        return longestMs;
    }

private:
    void tick()
    {
        longestMs = std::max(longestMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    }

    QTimer timer;
    QElapsedTimer sinceTick;
    double longestMs = 0;
};

// A window's action timed until its report box opens, between two bare loops of the same
// renames over fresh copies: the bare time is their mean, as the machine's speed drifts over the
// seconds of a measurement and bracketing the action cancels that. Every timed loop starts with
// the files written out.
struct Bracketed
{
    double seconds = 0;
    double bareSeconds = 0;
    QString report;
    int bareFailures = 0;
    double stallMs = 0; // the longest event-loop gap of the action
};

Bracketed bracketed(const BareRenames &before, const BareRenames &after,
    const std::function<void()> &action, bool backwards = false)
{
    Bracketed result;
    ::sync();
    QElapsedTimer clock;
    clock.start();
    result.bareFailures = before.run(backwards);
    const double bareBefore = secondsOf(clock);

    ::sync();
    ReportCloser closer(clock);
    qApp->installEventFilter(&closer);
    StallMeter stall;
    clock.restart();
    action();
    result.stallMs = stall.stop();
    qApp->removeEventFilter(&closer);
    result.seconds = closer.seconds;
    result.report = closer.text;

    ::sync();
    clock.restart();
    result.bareFailures += after.run(backwards);
    result.bareSeconds = (bareBefore + secondsOf(clock)) / 2;
    return result;
}

// Undo Last Run of the run just made, until its report box opens, bracketed by the bare loop of
// the reverse renames over the two copies, which the baseline left renamed.
void measureUndo(MainWindow &window, const BareRenames &pairsBefore, const BareRenames &pairsAfter,
    Figures &figures)
{
    auto *undo = window.findChild<QAction *>(QStringLiteral("actionUndoLastRun"));
    const Bracketed undone = bracketed(
        pairsBefore, pairsAfter, [undo] { undo->trigger(); }, true);
    figures.baselineFailures += undone.bareFailures;
    figures.undoSeconds = undone.seconds;
    figures.undoBaselineSeconds = undone.bareSeconds;
    figures.undoReport = undone.report;
    figures.undoStallMs = undone.stallMs;
}

// Writing the journal of a run of count steps, start and end, as the run does before its first
// step and after its last.
void measureJournal(int count)
{
    QTemporaryDir folder;
    QVector<RenamePlan::Item> items(count);
    QVector<RenamePlan::Step> steps(count);
    for (int i = 0; i < count; ++i) {
        items[i].folder
            = QStringLiteral("/home/user/Pictures/set%1").arg(i / 1000, 3, 10, QLatin1Char('0'));
        items[i].oldName = QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        items[i].newName = QStringLiteral("Photo_x%1.JPG").arg(i, 6, 10, QLatin1Char('0'));
        steps[i].item = i;
    }
    const RenamePlan plan(items, steps);
    RunJournal journal{ JournalStore(folder.path()) };
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!journal.runStarting(plan, &error)) {
        std::fprintf(stderr, "parlevo-bench: %s\n", qPrintable(error));
        return;
    }
    const double start = secondsOf(clock);
    clock.restart();
    journal.runEnded(plan, std::vector<bool>(size_t(count), true));
    std::printf("journal: %d steps, %.1f ms before the first step, %.1f ms after the last\n", count,
        start * 1e3, secondsOf(clock) * 1e3);
}

// f_1 ... f_N in one folder, and the bare loop's renames f_i -> f_(i+1) from the far end.
BareRenames createShiftFiles(const QString &folder, int count, const QString &linkedTo = {})
{
    BareRenames pairs;
    const auto openFolder = [](const QString &path) {
        return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    };
    const int dir = QDir().mkpath(folder) ? openFolder(folder) : -1;
    // The copies only take the bare loops' renames: links to the same files make them quicker.
    const int source = linkedTo.isEmpty() ? -1 : openFolder(linkedTo);
    if (dir < 0 || (source < 0 && !linkedTo.isEmpty())) {
        for (const int fd : { dir, source }) {
            if (fd >= 0)
                ::close(fd);
        }
        return pairs;
    }
    pairs.startFolder(QFile::encodeName(folder));
    char name[24];
    for (int i = count; i >= 1; --i) {
        std::snprintf(name, sizeof name, "f_%d", i);
        if (source >= 0) {
            if (::linkat(source, name, dir, name, 0) != 0)
                continue;
        } else {
            const int fd = ::openat(dir, name, O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        pairs.add(name, "f_" + QByteArray::number(i + 1));
    }
    for (const int fd : { dir, source }) {
        if (fd >= 0)
            ::close(fd);
    }
    return pairs;
}

// The process's resident memory in KiB: its high-water mark (VmHWM) or now (VmRSS).
qint64 residentKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLongLong();
    }
    return -1;
}

// Starts the high-water mark again from the memory resident now.
void resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// One phase's line: its rate, its longest event-loop gap and the process's peak resident memory
// so far; or that it did not finish in its share of time.
void printPhase(const char *phase, int files, double seconds, double gapMs,
    const Bench::PhaseDeadline &deadline, Figures *figures = nullptr)
{
    if (!deadline.finishedInTime()) {
        if (figures)
            figures->cancelled.append(QString::fromLatin1(phase));
        return;
    }
    std::printf("%s: %d files in %.2f s, %.0f files/s, longest event-loop gap %.1f ms, peak "
                "resident %.0f MB [+%.0f s]\n",
        phase, files, seconds, seconds > 0 ? files / seconds : 0.0, gapMs,
        double(residentKb("VmHWM:")) / 1024, double(sinceStart.elapsed()) / 1000);
    std::fflush(stdout);
}

// The shift f_1 ... f_N -> f_2 ... f_(N+1) in one folder through the window: every target is
// held by the file before it until that one moves, so the plan must run it from the far end.
// Prints the run's rate against the bare loop, bracketed like the rename phase.
bool measureShift(int count, const QString &base)
{
    Bench::WorkFolder work(base);
    if (!work.isValid())
        return false;
    const QString folder = work.filePath(QStringLiteral("shift"));
    createShiftFiles(folder, count);
    const BareRenames before
        = createShiftFiles(work.filePath(QStringLiteral("before")), count, folder);
    const BareRenames after
        = createShiftFiles(work.filePath(QStringLiteral("after")), count, folder);

    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    QStringList paths;
    paths.reserve(count);
    for (int i = 1; i <= count; ++i)
        paths.append(folder + QStringLiteral("/f_%1").arg(i));
    window.acquirePaths(paths);
    auto *add = window.findChild<QPushButton *>(QStringLiteral("buttonAddRule"));
    auto *search = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Replace"), 0, 1));
    auto *regExp = qobject_cast<QToolButton *>(pageCell(window, QStringLiteral("Replace"), 0, 2));
    if (!search || !regExp)
        return false;
    search->setText(QStringLiteral("\\d+"));
    regExp->setChecked(true);
    add->click();
    auto *start = qobject_cast<QSpinBox *>(pageCell(window, QStringLiteral("Enumerate"), 0, 1));
    const QList<QRadioButton *> directions
        = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidgetRules"))
              ->currentWidget()
              ->findChildren<QRadioButton *>();
    if (!start || directions.size() != 2)
        return false;
    start->setValue(2);
    directions.at(1)->setChecked(true);
    add->click();

    const Bench::PhaseDeadline deadline("shift", Bench::PhaseDeadline::shareFor(count));
    const Bracketed shift
        = bracketed(before, after, [&window] { window.on_buttonRename_clicked(); });
    if (!deadline.finishedInTime())
        return true;
    std::printf("shift: %.0f files/s, bare loop %.0f files/s, shift/baseline %.2f (%s), longest "
                "event-loop gap %.1f ms\n",
        count / shift.seconds, count / shift.bareSeconds, shift.bareSeconds / shift.seconds,
        qPrintable(shift.report.section(QLatin1Char('\n'), 2)), shift.stallMs);
    if (shift.bareFailures)
        std::printf("warning: bare shift loop failures %d\n", shift.bareFailures);
    return QFile::exists(folder + QStringLiteral("/f_%1").arg(count + 1))
        && !QFile::exists(folder + QStringLiteral("/f_1"));
}

// Until a sort's order, worked out on its worker, is applied to the rows, or the phase's time
// is up.
void waitForSort(MainWindow &window, const Bench::PhaseDeadline &deadline)
{
    while (window.sortBusy() && !deadline.expired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// The sort phase on a window of its own over the photo tree: by name, then by size descending,
// with the longest event-loop gap of both.
void measureSort(const QString &folder, Figures &figures)
{
    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    window.acquireFiles(folder);
    const int rows
        = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"))->count();
    const Bench::PhaseDeadline deadline("sort", Bench::PhaseDeadline::shareFor(rows));
    StallMeter stall;
    QElapsedTimer clock;
    clock.start();
    window.sortFiles(FileSort::Key::Name, false);
    waitForSort(window, deadline);
    figures.sortByNameSeconds = secondsOf(clock);
    clock.restart();
    if (!deadline.expired()) {
        window.sortFiles(FileSort::Key::Size, true);
        waitForSort(window, deadline);
    }
    figures.sortBySizeSeconds = secondsOf(clock);
    figures.sortStallMs = stall.stop();
    if (!deadline.finishedInTime()) {
        figures.cancelled.append(QStringLiteral("sort"));
        return;
    }
    std::printf("sort: %d rows, by name %.0f ms, by size descending %.0f ms, longest event-loop "
                "gap %.1f ms, peak resident %.0f MB\n",
        rows, figures.sortByNameSeconds * 1000, figures.sortBySizeSeconds * 1000,
        figures.sortStallMs, double(residentKb("VmHWM:")) / 1024);
}

// Until the preview's names and plan, worked out on the naming worker, are all shown, or the
// phase's time is up.
void waitForPreview(MainWindow &window, const Bench::PhaseDeadline *deadline = nullptr)
{
    while (window.previewBusy() && !(deadline && deadline->expired()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

void measureScan(MainWindow &window, const QString &folder, Figures &figures)
{
    const Bench::PhaseDeadline deadline(
        "scan", Bench::PhaseDeadline::shareFor(figures.folderFiles));
    StallMeter stall;
    QElapsedTimer clock;
    clock.start();
    window.acquireFiles(folder);
    figures.scanSeconds = secondsOf(clock);
    figures.scanStallMs = stall.stop();
    figures.rows = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"))->count();
    printPhase("scan", figures.rows, figures.scanSeconds, figures.scanStallMs, deadline, &figures);
}

// The scan's walk of the folder by itself, as the acquisition's worker does it, without a window.
void measureScanWorker(const QString &folder, Figures &figures)
{
    FolderScan scan(
        { FolderScan::nativePath(folder) }, { QStringLiteral("*.jpg"), QStringLiteral("*.png") });
    qsizetype found = 0;
    QObject::connect(&scan, &FolderScan::filesFound,
        [&found](const FoundFiles &files) { found += files.paths.size(); });
    QElapsedTimer clock;
    clock.start();
    scan.run();
    figures.scanWorkerSeconds = secondsOf(clock);
    std::printf("scan worker: %lld files in %.2f s, %.0f files/s\n", static_cast<long long>(found),
        figures.scanWorkerSeconds,
        figures.scanWorkerSeconds > 0 ? found / figures.scanWorkerSeconds : 0.0);
}

// One drop of every file of a photo tree of count files, each as its own URL, on a window of
// its own.
void measureDrop(const QString &folder, int count, Figures &figures)
{
    Bench::createPhotoTree(folder, count);
    QList<QUrl> urls;
    urls.reserve(count);
    for (int i = 0; i < count; ++i)
        urls.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + Bench::photoTreePath(i)));
    figures.droppedFiles = int(urls.size());
    QMimeData data;
    data.setUrls(urls);

    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    auto *list = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"));
    QWidget *target = list->viewport();
    const QPoint point = target->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

    const Bench::PhaseDeadline deadline("drop", Bench::PhaseDeadline::shareFor(count));
    StallMeter stall;
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(target, &enter);
    QApplication::sendEvent(target, &drop);
    // The acquisition follows the drop; delivering it runs it to its end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    figures.dropSeconds = secondsOf(clock);
    figures.dropStallMs = stall.stop();
    figures.dropRows = list->count();
    printPhase(
        "drop", figures.dropRows, figures.dropSeconds, figures.dropStallMs, deadline, &figures);
    if (figures.dropRows != figures.droppedFiles)
        std::printf("warning: %d files dropped, %d rows\n", figures.droppedFiles, figures.dropRows);
}

// The preview of every row under the three rules, until the window is idle again.
void measurePreview(MainWindow &window, Figures &figures)
{
    window.findChild<QPushButton *>(QStringLiteral("buttonPreview"))->setChecked(true);
    // What the rules' pages and the scan left for the event loop is not the preview's.
    QCoreApplication::processEvents();
    const Bench::PhaseDeadline deadline("preview", Bench::PhaseDeadline::shareFor(figures.rows));
    StallMeter stall;
    QElapsedTimer clock;
    clock.start();
    window.on_buttonPreview_clicked();
    waitForPreview(window, &deadline);
    // Until the window is idle again: what the preview left for the event loop counts too.
    QCoreApplication::processEvents();
    figures.previewSeconds = secondsOf(clock);
    figures.previewStallMs = stall.stop();
    printPhase("preview", figures.rows, figures.previewSeconds, figures.previewStallMs, deadline,
        &figures);
}

// The scan, drop, preview, rename and undo phases over the photo tree below work, on one window;
// the tree's two copies take the bare loops. The tree is as it was made when this returns.
bool measureWindow(int count, const Bench::WorkFolder &work, Figures &figures)
{
    const QString original = work.filePath(QStringLiteral("files"));
    const QString copyBefore = work.filePath(QStringLiteral("before"));
    const QString copyAfter = work.filePath(QStringLiteral("after"));
    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    auto *list = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"));
    window.findChild<QLineEdit *>(QStringLiteral("lineEditFileFilter"))
        ->setText(QStringLiteral("*.jpg;*.png"));

    measureScan(window, original, figures);
    measureDrop(work.filePath(QStringLiteral("dropped")), count / 5, figures);
    if (!addRules(window)) {
        std::fprintf(stderr, "parlevo-bench: the rule pages are not as expected\n");
        return false;
    }
    measurePreview(window, figures);

    const BareRenames pairsBefore = baselinePairs(window, list, original, copyBefore);
    const BareRenames pairsAfter = baselinePairs(window, list, original, copyAfter);
    std::printf("bare loops: %.0f MB of the peak are the bare loops' renames\n",
        double(pairsBefore.bytes() + pairsAfter.bytes()) / (1 << 20));
    {
        const Bench::PhaseDeadline deadline("rename", Bench::PhaseDeadline::shareFor(count));
        const Bracketed run
            = bracketed(pairsBefore, pairsAfter, [&window] { window.on_buttonRename_clicked(); });
        figures.baselineFailures = run.bareFailures;
        figures.renameSeconds = run.seconds;
        figures.baselineSeconds = run.bareSeconds;
        figures.report = run.report;
        figures.renameStallMs = run.stallMs;
        printPhase("rename", figures.rows, figures.renameSeconds, figures.renameStallMs, deadline,
            &figures);
    }
    {
        const Bench::PhaseDeadline deadline("undo", Bench::PhaseDeadline::shareFor(count));
        measureUndo(window, pairsBefore, pairsAfter, figures);
        printPhase(
            "undo", figures.rows, figures.undoSeconds, figures.undoStallMs, deadline, &figures);
    }
    figures.peakKb = residentKb("VmHWM:");
    return true;
}

// The main phases at count files: one photo tree and its two copies, made once, used by every
// phase and removed at the end.
bool measure(int count, const QString &base, Figures &figures)
{
    resetResidentPeak();
    Bench::WorkFolder work(base);
    if (!work.isValid())
        return false;
    QElapsedTimer making;
    making.start();
    // The copies only take the bare loops' renames of names: links to the same files do.
    const QString original = work.filePath(QStringLiteral("files"));
    if (!Bench::createPhotoTree(original, count)
        || !Bench::createPhotoTree(work.filePath(QStringLiteral("before")), count, original)
        || !Bench::createPhotoTree(work.filePath(QStringLiteral("after")), count, original))
        return false;
    std::printf("== %d files in the folder ==\nfiles: three trees of %d made in %.1f s [+%.0f s]\n",
        count, count, secondsOf(making), double(sinceStart.elapsed()) / 1000);
    std::fflush(stdout);
    figures.folderFiles = count;
    measureScanWorker(original, figures);
    if (!measureWindow(count, work, figures))
        return false;
    measureSort(original, figures);
    return true;
}

void printRate(const char *phase, int files, double seconds)
{
    std::printf("%s: %.0f files/s\n", phase, seconds > 0 ? files / seconds : 0.0);
}

// The template of the metadata phase's files: its bytes and where its date is.
struct MediaSample
{
    QString extension;
    QByteArray content;
    qsizetype dateAt = -1; // the Exif date's text, or the QuickTime movie header's seconds
    bool quickTime = false;
};

// A 16 by 16 JPEG whose Exif date Exiv2 writes.
bool makeJpegSample(const QString &folder, MediaSample &sample)
{
    const QString path = folder + QStringLiteral("/template.jpg");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (!image.save(path, "JPEG"))
        return false;
    try {
        auto photo = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        photo->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Photo.DateTimeOriginal"] = std::string("2000:01:01 00:00:00");
        exif["Exif.Image.Make"] = std::string("Bench");
        photo->setExifData(exif);
        photo->writeMetadata();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "parlevo-bench: %s\n", error.what());
        return false;
    }
    sample.extension = QStringLiteral("jpg");
    return true;
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0)
        return true;
    std::fprintf(stderr,
        "parlevo-bench: %s failed (heif-enc, exiftool and ffmpeg make the "
        "phone's files)\n",
        qPrintable(program));
    return false;
}

// A phone's photo: a HEIC from heif-enc, dated by exiftool.
bool makeHeicSample(const QString &folder, MediaSample &sample)
{
    const QString png = folder + QStringLiteral("/template.png");
    const QString path = folder + QStringLiteral("/template.heic");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (!image.save(png, "PNG")
        || !runTool(QStringLiteral("heif-enc"), { png, QStringLiteral("-o"), path }))
        return false;
    QFile::remove(png);
    sample.extension = QStringLiteral("heic");
    return runTool(QStringLiteral("exiftool"),
        { QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
            QStringLiteral("-DateTimeOriginal=2000:01:01 00:00:00"), path });
}

// A phone's video: a second of H.264 in MP4 with its recording time.
bool makeMp4Sample(const QString &folder, MediaSample &sample)
{
    sample.extension = QStringLiteral("mp4");
    sample.quickTime = true;
    return runTool(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("color=c=green:s=16x16:d=1:r=5"), QStringLiteral("-c:v"),
            QStringLiteral("libx264"), QStringLiteral("-metadata"),
            QStringLiteral("creation_time=2000-01-01T00:00:00Z"), QStringLiteral("-y"),
            folder + QStringLiteral("/template.mp4") });
}

// count copies of the kind's template (JPEG, HEIC or MP4), each with its own date written over
// the template's, 100 files per folder.
bool createMedia(const QString &root, int count, const QString &kind)
{
    QDir().mkpath(root);
    MediaSample sample;
    const bool made = kind == QLatin1String("heic") ? makeHeicSample(root, sample)
        : kind == QLatin1String("mp4")              ? makeMp4Sample(root, sample)
                                                    : makeJpegSample(root, sample);
    QFile file(root + QStringLiteral("/template.") + sample.extension);
    if (!made || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    file.remove();
    const QByteArray templateDate("2000:01:01 00:00:00");
    // The movie header: size, "mvhd", version and flags, then the creation time in seconds
    // since 1904.
    const qsizetype header = content.indexOf("mvhd");
    sample.dateAt
        = sample.quickTime ? (header < 0 ? -1 : header + 8) : content.indexOf(templateDate);
    if (sample.dateAt < 0)
        return false;
    const QDateTime epoch1904(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    QString folder;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) {
            folder = root + QStringLiteral("/set%1").arg(i / 100, 4, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
        }
        const QDateTime taken
            = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 61);
        if (sample.quickTime) {
            const quint32 seconds = quint32(epoch1904.secsTo(taken));
            for (int byte = 0; byte < 4; ++byte)
                content[sample.dateAt + byte] = char((seconds >> (24 - 8 * byte)) & 0xff);
        } else {
            content.replace(sample.dateAt, templateDate.size(),
                taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1());
        }
        QFile photo(
            folder + QStringLiteral("/DSC_%1.").arg(i, 6, 10, QLatin1Char('0')) + sample.extension);
        if (!photo.open(QIODevice::WriteOnly) || photo.write(content) != content.size())
            return false;
    }
    return true;
}

// Adds one rule of the kind through its page with the page's values as they are.
void addRuleOfKind(MainWindow &window, const QString &kind)
{
    auto *chooser = window.findChild<QComboBox *>(QStringLiteral("comboBoxRules"));
    chooser->setCurrentIndex(chooser->findText(kind));
    window.findChild<QPushButton *>(QStringLiteral("buttonAddRule"))->click();
}

// The preview of count files in pairs (IMG_n.CR2 and IMG_n.JPG, a sidecar for every tenth) under
// an Enumerate rule, with companion files renamed together and without: the fastest of a few.
bool measureCompanions(int count, const QString &base)
{
    Bench::WorkFolder work(base);
    if (!work.isValid())
        return false;
    for (int i = 0; i < count; ++i) {
        const QString stem
            = work.filePath(QStringLiteral("IMG_%1").arg(i / 2, 7, 10, QLatin1Char('0')));
        QFile file(stem + (i % 2 == 0 ? QStringLiteral(".CR2") : QStringLiteral(".JPG")));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (i % 20 == 0) {
            QFile sidecar(stem + QStringLiteral(".xmp"));
            if (!sidecar.open(QIODevice::WriteOnly))
                return false;
        }
    }
    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    // Only the pairs are listed; the sidecars follow them.
    window.findChild<QLineEdit *>(QStringLiteral("lineEditFileFilter"))
        ->setText(QStringLiteral("*.CR2;*.JPG"));
    window.acquireFiles(work.path());
    const int rows
        = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"))->count();
    addRuleOfKind(window, QStringLiteral("Enumerate"));
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("buttonPreview"));
    const Bench::PhaseDeadline deadline("companions", Bench::PhaseDeadline::shareFor(rows));
    QElapsedTimer clock;
    const auto previewSeconds = [&](bool companions) {
        RuleChainOptions options = window.ruleChainOptions();
        options.companions = companions;
        preview->setChecked(false);
        window.on_buttonPreview_clicked();
        // Two changes of the options: a new chain version either way, so no names are kept.
        RuleChainOptions other = options;
        other.companions = !companions;
        window.setRuleChainOptions(other);
        window.setRuleChainOptions(options);
        preview->setChecked(true);
        clock.restart();
        window.on_buttonPreview_clicked();
        waitForPreview(window, &deadline);
        return secondsOf(clock);
    };
    // The fastest of several, taken in turns: the machine's other work drifts over the seconds
    // of the phase, and both sides meet the same drift.
    double alone = 0;
    double together = 0;
    for (int repeat = 0; repeat < 7 && !deadline.expired(); ++repeat) {
        const double without = previewSeconds(false);
        const double with = previewSeconds(true);
        alone = repeat == 0 ? without : std::min(alone, without);
        together = repeat == 0 ? with : std::min(together, with);
    }
    if (!deadline.finishedInTime())
        return true;
    std::printf(
        "companions: %d rows in pairs, preview %.0f ms alone, %.0f ms together (%+.1f %%)\n", rows,
        alone * 1000, together * 1000, alone > 0 ? (together / alone - 1) * 100 : 0.0);
    return true;
}

// The metadata phase for files of one kind (jpg, heic or mp4); prints its own figures, named
// after the kind but for JPEGs.
bool measureMetadata(int count, const QString &base, const QString &kind)
{
    Bench::WorkFolder work(base);
    const QString folder = work.filePath(QStringLiteral("photos"));
    if (!work.isValid() || !createMedia(folder, count, kind)) {
        std::fprintf(stderr, "parlevo-bench: cannot make the %s files\n", qPrintable(kind));
        return false;
    }
    ::sync();
    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    window.acquireFiles(folder);
    auto *list = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"));
    MetadataCache *cache = window.fileFields();
    const int rows = list->count();
    const QByteArray phase
        = kind == QLatin1String("jpg") ? QByteArray("metadata") : "metadata " + kind.toLatin1();
    const Bench::PhaseDeadline deadline(phase.constData(), Bench::PhaseDeadline::shareFor(rows));

    // The preview under a fresh chain of one rule of the kind, added while the preview is off
    // so that the timed click does all the work; the fastest of a few, as one preview of ten
    // thousand rows takes only some milliseconds and the machine's other work shows in it.
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("buttonPreview"));
    QElapsedTimer clock;
    const auto fastestPreview = [&](const QString &kind) {
        double fastest = 0;
        for (int repeat = 0; repeat < 5 && !deadline.expired(); ++repeat) {
            preview->setChecked(false);
            window.onClickedRuleList(8); // clear
            addRuleOfKind(window, kind);
            preview->setChecked(true);
            clock.restart();
            window.on_buttonPreview_clicked();
            waitForPreview(window, &deadline);
            const double seconds = secondsOf(clock);
            fastest = repeat == 0 ? seconds : std::min(fastest, seconds);
        }
        return fastest;
    };
    // The same work for the plan as under the metadata rule: every file gets a new name.
    auto *text = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Insert Text"), 0, 1));
    if (!text)
        return false;
    text->setText(QStringLiteral("2020-01-01_000000"));
    const double plainSeconds = fastestPreview(QStringLiteral("Insert Text"));

    preview->setChecked(false);
    window.onClickedRuleList(8);
    addRuleOfKind(window, QStringLiteral("Insert Metadata"));
    preview->setChecked(true);
    clock.restart();
    window.on_buttonPreview_clicked();
    while (!cache->isIdle() && !deadline.expired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    // The last rows' names and the plan with their marks, as the user sees them at the end.
    QCoreApplication::processEvents();
    waitForPreview(window, &deadline);
    window.on_buttonPreview_clicked();
    waitForPreview(window, &deadline);
    const double coldSeconds = secondsOf(clock);
    const int read = cache->filesRead();
    const bool filled = list->count() > 0
        && list->item(list->count() - 1)->text().startsWith(QLatin1String("20"));

    const double warmSeconds = fastestPreview(QStringLiteral("Insert Metadata"));
    if (cache->filesRead() != read)
        std::printf("warning: the warm previews read %d files\n", cache->filesRead() - read);

    if (!deadline.finishedInTime())
        return true;
    std::printf("%s: %d %s files, %d read on %d threads%s\n", phase.constData(), rows,
        qPrintable(kind), read, QThread::idealThreadCount(),
        filled ? "" : " (warning: last row has no date)");
    printRate(QByteArray(phase + " cold").constData(), rows, coldSeconds);
    printRate(QByteArray(phase + " warm").constData(), rows, warmSeconds);
    printRate(QByteArray(phase + " none").constData(), rows, plainSeconds);
    std::printf("%s warm/none: %.2f\n", phase.constData(),
        plainSeconds > 0 ? warmSeconds / plainSeconds : 0.0);
    std::fflush(stdout);
    return true;
}

QByteArray id3Frame(const char *id, const QByteArray &body)
{
    QByteArray frame(id);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.append(char((body.size() >> shift) & 0xff));
    return frame + QByteArray(2, '\0') + body;
}

// count MP3 files whose ID3v2.3 tag holds a comment of tagBytes characters: one file and its
// hard links, so that the disk holds the tag once.
QStringList createTaggedSongs(const QString &folder, int count, int tagBytes)
{
    const QByteArray frames = id3Frame("TIT2", QByteArray("\0Song", 5))
        + id3Frame("COMM", QByteArray("\0eng\0", 5) + QByteArray(tagBytes, 'x'));
    QByteArray tag("ID3\x03\0\0", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(char((frames.size() >> shift) & 0x7f));
    QByteArray mpegFrame("\xff\xfb\x90\x64", 4);
    mpegFrame.append(QByteArray(413, '\0'));
    const QString first = folder + QStringLiteral("/song0001.mp3");
    QFile file(first);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(tag + frames + mpegFrame.repeated(20)) <= 0)
        return {};
    file.close();
    QStringList paths{ first };
    for (int i = 2; i <= count; ++i) {
        paths.append(folder + QStringLiteral("/song%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        if (::link(
                QFile::encodeName(first).constData(), QFile::encodeName(paths.last()).constData()))
            return {};
    }
    return paths;
}

// The tags phase; prints its own figures.
bool measureTagMemory(const QString &base)
{
    constexpr int songs = 300;
    constexpr int tagBytes = 60 << 20;
    Bench::WorkFolder work(base);
    const QStringList paths
        = createTaggedSongs(work.filePath(QStringLiteral("songs")), songs, tagBytes);
    if (!work.isValid() || paths.isEmpty()) {
        std::fprintf(stderr, "parlevo-bench: cannot make the songs\n");
        return false;
    }
    // With the budget first: memory that the reads without it leave to the allocator would stay
    // resident and count in the next peak.
    for (const bool budgeted : { true, false }) {
        MetadataCache cache;
        if (!budgeted)
            cache.setMemoryBudget(std::numeric_limits<qint64>::max());
        resetResidentPeak();
        const qint64 startKb = residentKb("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        for (const QString &path : paths)
            cache.fields(path);
        while (!cache.isSettled(paths))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = secondsOf(clock);
        const FileMetadata *fields = cache.fields(paths.last());
        std::printf("tags %s: %d songs with a %d MiB tag on %d threads in %.1f s, peak resident "
                    "%lld MiB (%lld MiB before)%s\n",
            budgeted ? "with the budget" : "without a budget", songs, tagBytes >> 20,
            QThread::idealThreadCount(), seconds, residentKb("VmHWM:") / 1024, startKb / 1024,
            fields && fields->title == QLatin1String("Song") ? "" : " (warning: no title)");
        std::fflush(stdout);
    }
    return true;
}

// count small files of distinct content, 100 to a folder, for the format phase.
bool createSmallFiles(const QString &root, int count)
{
    QString folder;
    QByteArray content(4096, 'x');
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) {
            folder = root + QStringLiteral("/set%1").arg(i / 100, 4, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
        }
        content.replace(0, 8, QByteArray::number(i).rightJustified(8, '0'));
        QFile file(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

// The format phase; prints its own figures: the chain of one Format rule alone over the names
// (no window), the window's preview under it, and under a template with a content hash cold
// (every file hashed, until the last row and the plan are shown) and warm (all hashes cached).
bool measureFormat(int count, const QString &base)
{
    Bench::WorkFolder work(base);
    const QString folder = work.filePath(QStringLiteral("files"));
    if (!work.isValid() || !createSmallFiles(folder, count)) {
        std::fprintf(stderr, "parlevo-bench: cannot make the files\n");
        return false;
    }
    ::sync();
    MainWindow window;
    window.setupWindow();
    window.show();
    QCoreApplication::processEvents();
    window.acquireFiles(folder);
    auto *list = window.findChild<ListWidgetFiles *>(QStringLiteral("listWidgetFiles"));
    MetadataCache *cache = window.fileFields();
    const int rows = list->count();
    const Bench::PhaseDeadline deadline("format", Bench::PhaseDeadline::shareFor(rows));
    auto *format = qobject_cast<QLineEdit *>(pageCell(window, QStringLiteral("Format"), 0, 1));
    if (!format)
        return false;
    auto *preview = window.findChild<QPushButton *>(QStringLiteral("buttonPreview"));
    const auto useTemplate = [&](const QString &text) {
        preview->setChecked(false);
        window.onClickedRuleList(8); // clear
        format->setText(text);
        addRuleOfKind(window, QStringLiteral("Format"));
        preview->setChecked(true);
    };
    QElapsedTimer clock;
    const auto fastestPreview = [&](const QString &text) {
        double fastest = 0;
        for (int repeat = 0; repeat < 5 && !deadline.expired(); ++repeat) {
            useTemplate(text);
            clock.restart();
            window.on_buttonPreview_clicked();
            waitForPreview(window, &deadline);
            const double seconds = secondsOf(clock);
            fastest = repeat == 0 ? seconds : std::min(fastest, seconds);
        }
        return fastest;
    };

    const QString plain = QStringLiteral("{name} {n:3,folder}{ext|lower}");
    useTemplate(plain);
    QStringList names;
    names.reserve(rows);
    for (int row = 0; row < rows; ++row)
        names.append(FileRenamer::splitPath(list->storedPath(row)).name);
    double chainSeconds = 0;
    for (int repeat = 0; repeat < 5; ++repeat) {
        clock.restart();
        qsizetype length = 0;
        for (int row = 0; row < rows; ++row)
            length += Rules::applyChain(window.ruleChain(), names.at(row), row).size();
        const double seconds = secondsOf(clock);
        chainSeconds = repeat == 0 ? seconds : std::min(chainSeconds, seconds);
        if (length == 0)
            std::printf("warning: the chain made no names\n");
    }
    const double plainSeconds = fastestPreview(plain);

    const QString hashed = QStringLiteral("{name} {xxh64:8}{ext}");
    useTemplate(hashed);
    clock.restart();
    window.on_buttonPreview_clicked();
    while (!cache->isIdle() && !deadline.expired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QCoreApplication::processEvents();
    waitForPreview(window, &deadline);
    window.on_buttonPreview_clicked();
    waitForPreview(window, &deadline);
    const double coldSeconds = secondsOf(clock);
    const int hashedFiles = cache->filesHashed();
    const bool filled
        = rows > 0 && !list->item(rows - 1)->text().contains(QStringLiteral("\u2026"));
    const double warmSeconds = fastestPreview(hashed);
    if (cache->filesHashed() != hashedFiles)
        std::printf(
            "warning: the warm previews hashed %d files\n", cache->filesHashed() - hashedFiles);

    if (!deadline.finishedInTime())
        return true;
    std::printf("format: %d files, %d hashed%s\n", rows, hashedFiles,
        filled ? "" : " (warning: last row has no hash)");
    printRate("format chain", rows, chainSeconds);
    printRate("format preview", rows, plainSeconds);
    printRate("format hash cold", rows, coldSeconds);
    printRate("format hash warm", rows, warmSeconds);
    std::fflush(stdout);
    return true;
}

} // namespace

// The figures of every count side by side; after each rate the ratio of its rate per file to
// the one at the count before (1.00: linear, below: slower per file as the rows grow).
void printScale(const std::vector<Figures> &scaled)
{
    struct Row
    {
        const char *name;
        std::function<double(const Figures &)> value;
        bool rate; // files per second, compared; otherwise a plain figure
        const char *phase = nullptr; // whose cancel leaves the figure out
    };
    const auto rate = [](int files, double seconds) { return seconds > 0 ? files / seconds : 0.0; };
    const std::vector<Row> rows = {
        { "scan files/s", [&](const Figures &f) { return rate(f.rows, f.scanSeconds); }, true,
            "scan" },
        { "scan worker files/s",
            [&](const Figures &f) { return rate(f.rows, f.scanWorkerSeconds); }, true },
        { "drop files/s", [&](const Figures &f) { return rate(f.dropRows, f.dropSeconds); }, true,
            "drop" },
        { "preview rows/s", [&](const Figures &f) { return rate(f.rows, f.previewSeconds); }, true,
            "preview" },
        { "rename files/s", [&](const Figures &f) { return rate(f.rows, f.renameSeconds); }, true,
            "rename" },
        { "undo files/s", [&](const Figures &f) { return rate(f.rows, f.undoSeconds); }, true,
            "undo" },
        { "sort by name rows/s",
            [&](const Figures &f) { return rate(f.rows, f.sortByNameSeconds); }, true, "sort" },
        { "sort by size rows/s",
            [&](const Figures &f) { return rate(f.rows, f.sortBySizeSeconds); }, true, "sort" },
        { "gap scan ms", [](const Figures &f) { return f.scanStallMs; }, false, "scan" },
        { "gap drop ms", [](const Figures &f) { return f.dropStallMs; }, false, "drop" },
        { "gap preview ms", [](const Figures &f) { return f.previewStallMs; }, false, "preview" },
        { "gap rename ms", [](const Figures &f) { return f.renameStallMs; }, false, "rename" },
        { "gap undo ms", [](const Figures &f) { return f.undoStallMs; }, false, "undo" },
        { "gap sort ms", [](const Figures &f) { return f.sortStallMs; }, false, "sort" },
        { "peak resident MB", [](const Figures &f) { return double(f.peakKb) / 1024; }, false },
    };
    std::printf("== scale ==\n%-22s", "files in the folder");
    for (const Figures &figures : scaled)
        std::printf(" %18d", figures.folderFiles);
    std::printf("\n");
    for (const Row &row : rows) {
        std::printf("%-22s", row.name);
        for (size_t i = 0; i < scaled.size(); ++i) {
            if (row.phase && scaled[i].cancelled.contains(QLatin1String(row.phase))) {
                std::printf(" %18s", "cancelled");
                continue;
            }
            const double value = row.value(scaled[i]);
            const double before = i > 0 ? row.value(scaled[i - 1]) : 0;
            if (row.rate && before > 0)
                std::printf(" %10.0f (%5.2f)", value, value / before);
            else
                std::printf(" %18.1f", value);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sinceStart.start();

    QList<int> counts;
    QString base = QDir::tempPath();
    int rounds = 1;
    bool tagsOnly = false;
    bool collideOnly = false;
    bool formatOnly = false;
    bool companionsOnly = false;
    bool metadataOnly = false;
    bool scriptOnly = false;
    bool commandOnly = false;
    bool runOnly = false;

    bool scale = false;
    const QStringList arguments = app.arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (arguments.at(i) == QLatin1String("--files") && hasValue
            && arguments.at(i + 1).toInt() > 0)
            counts.append(arguments.at(++i).toInt());
        else if (arguments.at(i) == QLatin1String("--dir") && hasValue)
            base = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--tags"))
            tagsOnly = true;
        else if (arguments.at(i) == QLatin1String("--rounds") && hasValue
            && arguments.at(i + 1).toInt() > 0)
            rounds = arguments.at(++i).toInt();
        else if (arguments.at(i) == QLatin1String("--collide"))
            collideOnly = true;
        else if (arguments.at(i) == QLatin1String("--format"))
            formatOnly = true;
        else if (arguments.at(i) == QLatin1String("--companions"))
            companionsOnly = true;
        else if (arguments.at(i) == QLatin1String("--metadata"))
            metadataOnly = true;
        else if (arguments.at(i) == QLatin1String("--script"))
            scriptOnly = true;
        else if (arguments.at(i) == QLatin1String("--command"))
            commandOnly = true;
        else if (arguments.at(i) == QLatin1String("--run"))
            runOnly = true;
        else if (arguments.at(i) == QLatin1String("--scale"))
            scale = true;
        else if (arguments.at(i) == QLatin1String("--phase-seconds") && hasValue
            && arguments.at(i + 1).toInt() > 0)
            Bench::PhaseDeadline::setShare(arguments.at(++i).toInt());
        else {
            std::fprintf(stderr,
                "usage: parlevo-bench [--files N] [--dir FOLDER] [--rounds K] [--phase-seconds S] "
                "[--collide | --format | --companions | --metadata | --script | --command | --run] "
                "| --scale [--dir FOLDER] | --tags [--dir FOLDER]\n");
            return 2;
        }
    }
    if (tagsOnly)
        return measureTagMemory(base) ? 0 : 1;
    if (counts.isEmpty())
        counts = scale ? QList<int>{ 10000, 100000, 1000000 } : QList<int>{ 10000, 100000 };

    // Settings and logs go to a folder of their own, never to the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dataDir;
    if (!dataDir.isValid() || !QDir::setCurrent(dataDir.path()))
        return 1;
    ConfigStore::instance()->set(VersionCheckAuto, false);
    if (collideOnly || formatOnly) {
        for (const int count : counts) {
            if (collideOnly ? !Bench::measureCollide(count, base) : !measureFormat(count, base))
                return 1;
        }
        return 0;
    }
    if (commandOnly) {
        for (int round = 0; round < rounds; ++round) {
            for (const int count : counts) {
                if (!Bench::measureCommand(count, base))
                    return 1;
            }
        }
        return 0;
    }
    if (companionsOnly || metadataOnly || scriptOnly) {
        for (int round = 0; round < rounds; ++round) {
            for (const int count : counts) {
                if (scriptOnly)
                    Bench::measureScript(count);
                if (companionsOnly && !measureCompanions(count, base))
                    return 1;
                for (const char *kind : { "jpg", "heic", "mp4" }) {
                    if (metadataOnly && !measureMetadata(count, base, QString::fromLatin1(kind)))
                        return 1;
                }
            }
        }
        return 0;
    }

    std::vector<Figures> scaled;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double ratio = 0;
        for (const int count : counts) {
            Figures figures;
            if (!measure(count, base, figures))
                return 1;
            std::printf("summary: %d files in the folder, %d taken by the filter\n",
                figures.folderFiles, figures.rows);
            if (!figures.cancelled.isEmpty())
                std::printf("cancelled: %s\n", qPrintable(figures.cancelled.join(u", ")));
            printRate("baseline", figures.rows, figures.baselineSeconds);
            printRate("undo baseline", figures.rows, figures.undoBaselineSeconds);
            std::printf("undo/baseline: %.2f (%s)\n",
                figures.undoSeconds > 0 ? figures.undoBaselineSeconds / figures.undoSeconds : 0.0,
                qPrintable(figures.undoReport.section(QLatin1Char('\n'), 2)));
            std::printf("peak resident through scan, preview, rename and undo: %.0f MB\n",
                double(figures.peakKb) / 1024);
            ratio = figures.renameSeconds > 0 ? figures.baselineSeconds / figures.renameSeconds : 0;
            if (scale) {
                scaled.push_back(figures);
                std::fflush(stdout);
                continue;
            }
            measureJournal(count);
            if (!runOnly) {
                if (!Bench::measureCollide(count, base))
                    std::printf("warning: the collide phase did not plan or name as expected\n");
                printEnded("collide");
                Bench::measureScript(count);
                if (!Bench::measureCommand(count, base))
                    std::printf("warning: the command's dry run or run failed\n");
                printEnded("command");
            }
            if (!measureShift(count, base))
                std::printf("warning: the shift did not end as f_2 ... f_%d\n", count + 1);
            printEnded("shift");
            // Files with content take long to make and read: these phases stop at a size that
            // shows their rates, as does the grouping's, made with a file at a time.
            const int contentCount = std::min(count, contentFilesAtMost);
            if (!runOnly && contentCount < count)
                std::printf(
                    "companions, metadata and format: %d of the %d files\n", contentCount, count);
            if (!runOnly && !measureCompanions(contentCount, base))
                return 1;
            printEnded("companions");
            for (const char *kind : { "jpg", "heic", "mp4" }) {
                if (!runOnly && !measureMetadata(contentCount, base, QString::fromLatin1(kind)))
                    return 1;
                printEnded("metadata");
            }
            if (!runOnly && !measureFormat(contentCount, base))
                return 1;
            printEnded("format");
            const QString failed = figures.report.section(QLatin1Char('\n'), 2);
            if (failed != QLatin1String("Failed 0") || figures.baselineFailures != 0)
                std::printf("warning: run %s, baseline failures %d\n", qPrintable(failed),
                    figures.baselineFailures);
            std::fflush(stdout);
        }
        ratios.push_back(ratio);
    }
    if (scale)
        printScale(scaled);
    if (rounds > 1) {
        std::printf("rounds:");
        for (const double ratio : ratios)
            std::printf(" %.2f", ratio);
        std::printf("\n");
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t middle = ratios.size() / 2;
    const double median
        = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
    std::printf("rename/baseline: %.2f\n", median);
    return 0;
}
