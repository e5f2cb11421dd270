#pragma once

#include "engine/namelistreader.h"

#include <QStringList>
#include <QVector>

// Which listed row each line of a name list names. A text file's lines go to the rows in list
// order. A CSV line's first column is matched to a row's path first, then to a row's file name
// where only one row has that name. A row that two lines name takes the first of them.
struct NameListMatch
{
    QVector<int> rowOfLine; // for each line of the list: the row it names, or -1
    QVector<int> unmatchedLines; // indexes into the list's lines
    QVector<int> rowsWithoutLine; // rows no line names
    int matched = 0;

    // paths are the rows' stored paths, in list order.
    static NameListMatch of(const QVector<NameListReader::Line> &lines,
        NameListReader::Format format, const QStringList &paths);
};
