/*
 * Pairs the lines of a name list with the rows of the file list. Text lines are paired by
 * position, CSV lines by looking up their first column among paths and then among file names that
 * are unique. Both ways end in the same step, which gives a row to one line at most; whatever
 * stays unpaired on either side is collected at the end.
 */
#include "engine/namelistmatch.h"

#include <QDir>
#include <QHash>

namespace {

// A row by its file name where one row alone has it; -1 where several have.
QHash<QString, int> uniqueNames(const QStringList &paths)
{
    QHash<QString, int> names;
    names.reserve(paths.size());
    for (qsizetype row = 0; row < paths.size(); ++row) {
        // Stored paths are absolute and clean: the name follows the last "/".
        const QString &path = paths.at(row);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const auto found = names.find(name);
        if (found == names.end())
            names.insert(name, int(row));
        else
            found.value() = -1;
    }
    return names;
}

} // namespace

NameListMatch NameListMatch::of(const QVector<NameListReader::Line> &lines,
    NameListReader::Format format, const QStringList &paths)
{
    NameListMatch match;
    match.rowOfLine.fill(-1, lines.size());
    std::vector<bool> named(size_t(paths.size()), false);
    // Claims the row for the line. A line without a new name claims nothing, so a later line can
    // still have that row.
    const auto take = [&](qsizetype line, int row) {
        if (row < 0 || named[size_t(row)] || lines.at(line).newName.isEmpty())
            return;
        named[size_t(row)] = true;
        match.rowOfLine[line] = row;
        ++match.matched;
    };
    if (format == NameListReader::Format::Text) {
        // Lines beyond the last row get -1 and end up among the unmatched.
        for (qsizetype line = 0; line < lines.size(); ++line)
            take(line, line < paths.size() ? int(line) : -1);
    } else {
        QHash<QString, int> rowOfPath;
        rowOfPath.reserve(paths.size());
        for (qsizetype row = 0; row < paths.size(); ++row)
            rowOfPath.insert(paths.at(row), int(row));
        const QHash<QString, int> rowOfName = uniqueNames(paths);
        for (qsizetype line = 0; line < lines.size(); ++line) {
            const QString &current = lines.at(line).current;
            // Each step runs only if the one before found nothing. For "C:\pics\a.jpg" there is no
            // "/", so the whole text is looked up as a name, and then "a.jpg" after the last
            // backslash. A name that several rows share gives -1, just like an unknown one, so no
            // row is guessed.
            int row = -1;
            if (current.contains(QLatin1Char('/')))
                row = rowOfPath.value(QDir::cleanPath(current), -1);
            // A path from elsewhere, also one written with backslashes, still names its file.
            if (row < 0)
                row = rowOfName.value(current.mid(current.lastIndexOf(QLatin1Char('/')) + 1), -1);
            if (row < 0 && current.contains(QLatin1Char('\\')))
                row = rowOfName.value(current.mid(current.lastIndexOf(QLatin1Char('\\')) + 1), -1);
            take(line, row);
        }
    }
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (match.rowOfLine.at(line) < 0)
            match.unmatchedLines.append(int(line));
    }
    for (qsizetype row = 0; row < paths.size(); ++row) {
        if (!named[size_t(row)])
            match.rowsWithoutLine.append(int(row));
    }
    return match;
}
