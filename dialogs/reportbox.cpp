#include "dialogs/reportbox.h"

#include "base/applog.h"
#include "dialogs/messageboxes.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace {

// Wide enough that a usual detail line ("IMG_0001.jpg → Holiday 001.jpg: reason") fits; never
// wider than this share of the screen.
constexpr int leastWidth = 560;
constexpr double screenShare = 0.8;

} // namespace

ReportBox::ReportBox(const Counts &counts, QWidget *parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("reportBox"));
    setWindowTitle(tr("Report"));
    setIcon(QMessageBox::Information);
    setStyleSheet(QStringLiteral("QLabel{color:#444;font: bold 10pt}"));
    setText(tr("Total") + QLatin1Char(' ') + QString::number(counts.total) + QLatin1Char('\n')
        + counts.doneLabel + QLatin1Char(' ') + QString::number(counts.done) + QLatin1Char('\n')
        + tr("Failed") + QLatin1Char(' ') + QString::number(counts.failures.size()));
    if (!counts.note.isEmpty())
        setInformativeText(counts.note);
    if (!counts.failures.isEmpty())
        setDetailedText(counts.failures.join(QLatin1Char('\n')));
    MessageBoxes::addCloseButton(*this, tr("Close"));
    setSizeGripEnabled(true);

    int widest = 0;
    const QFontMetrics metrics(font());
    for (const QString &line : counts.failures)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int most = screen ? int(screen->availableGeometry().width() * screenShare) : 1200;
    // The detail lines sit in a text field with a frame, a scroll bar and the box's margins.
    wantedWidth = std::min(most, std::max(leastWidth, widest + 120));
}

int ReportBox::exec()
{
    QString line = text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!informativeText().isEmpty())
        line += QLatin1Char(' ') + informativeText();
    AppLog::instance()->write(line);
    return QMessageBox::exec();
}

QString ReportBox::cancelledRunNote(int notReached)
{
    return notReached == 1
        ? tr("The renaming was cancelled: 1 file was not reached and keeps its name.")
        : tr("The renaming was cancelled: %1 files were not reached and keep their names.")
              .arg(notReached);
}

QString ReportBox::cancelledUndoNote(int notReached)
{
    return notReached == 1
        ? tr("The undo was cancelled: 1 file was not reached and keeps its new name.")
        : tr("The undo was cancelled: %1 files were not reached and keep their new names.")
              .arg(notReached);
}

bool ReportBox::event(QEvent *event)
{
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
        lift();
    return handled;
}

// A message box fixes its size to what it works out each time it lays itself out (on showing,
// on Show Details); the report keeps only a floor, the least its contents need, and opens (and
// shows its details) at least at its wanted width.
void ReportBox::lift()
{
    if (lifting)
        return;
    lifting = true;
    QSize least = layout() ? layout()->minimumSize() : QSize();
    least.setWidth(std::max(least.width(), std::min(wantedWidth, leastWidth)));
    setMinimumSize(least);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (auto *details = findChild<QTextEdit *>()) {
        details->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        details->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (width() < wantedWidth)
        resize(wantedWidth, height());
    lifting = false;
}
