#pragma once

#include <QMessageBox>
#include <QStringList>

// The report that ends a rename run, an undo, a redo and the settling of an interrupted run:
// "Total N", "<done label> M", "Failed K", a sentence under them when there is more to say (a
// cancel, and how many files it left as they were), and one line per failed file behind
// "Show Details...". Unlike a plain message box it can be resized, and it opens wide enough for
// its detail lines, up to most of the screen. exec() also writes the counts and the sentence to
// the log, on one line.
class ReportBox final : public QMessageBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportBox)

public:
    struct Counts
    {
        int total = 0;
        QString doneLabel; // "Processed", "Renamed back", ...
        int done = 0;
        QStringList failures;
        QString note; // empty, or a sentence shown under the counts
    };

    ReportBox(const Counts &counts, QWidget *parent = nullptr);

    int exec() override;

    // The sentence for a run or an undo that was cancelled with `notReached` files untouched.
    static QString cancelledRunNote(int notReached);
    static QString cancelledUndoNote(int notReached);

protected:
    bool event(QEvent *event) override;

private:
    void lift();

    int wantedWidth = 0;
    bool lifting = false;
};
