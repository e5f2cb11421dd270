/*
 * Sorts paths by a chosen key and returns their positions, leaving the list itself untouched.
 * Sorting by size, time or date taken needs facts gathered first: readFacts fills in size and
 * modification time by position, and the caller adds the date taken before calling order. order
 * then builds the natural-order keys once per path and sorts indexes, with name and folder
 * settling ties.
 */
#include "engine/filesort.h"

#include "engine/filerenamer.h"
#include "engine/naturalorder.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace FileSort {

namespace {

struct Row
{
    NaturalOrder::Key name;
    NaturalOrder::Key folder;
    NaturalOrder::Key extension;
};

// The last dot decides: "a.tar.gz" gives "gz", while a name without a dot (-1) or with only a
// leading one (0) gives an empty text.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

template<typename T> int compareValues(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

bool readsFiles(Key key)
{
    return key == Key::Size || key == Key::Modified || key == Key::DateTaken;
}

bool readsContent(Key key)
{
    return key == Key::DateTaken;
}

std::vector<Facts> readFacts(const QStringList &paths, const std::atomic<bool> *cancelled)
{
    // Every path gets its entry up front, so files that are missing or not reached after a cancel
    // keep -1, and the count still passes the check in order.
    std::vector<Facts> facts(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (cancelled && *cancelled)
            break;
        const QFileInfo info(paths.at(i));
        if (!info.exists())
            continue;
        facts[size_t(i)].size = info.size();
        facts[size_t(i)].modifiedMs = info.lastModified().toMSecsSinceEpoch();
    }
    return facts;
}

std::vector<int> order(
    const QStringList &paths, const std::vector<Facts> &facts, Key key, bool descending)
{
    std::vector<Row> rows;
    rows.reserve(size_t(paths.size()));
    for (const QString &path : paths) {
        const FileRenamer::PathParts parts = FileRenamer::splitPath(path);
        rows.push_back({ NaturalOrder::key(parts.name), NaturalOrder::key(parts.folder),
            NaturalOrder::key(key == Key::Extension ? extensionOf(parts.name) : QString()) });
    }
    // Facts are looked up by path position, so a list of another length is ignored and the sort
    // goes by name and folder.
    const bool useFacts = readsFiles(key) && facts.size() == size_t(paths.size());
    const auto compare = [&](int a, int b) {
        int result = 0;
        switch (key) {
        case Key::FolderThenName:
            result = NaturalOrder::compare(rows[size_t(a)].folder, rows[size_t(b)].folder);
            break;
        case Key::Extension:
            result = NaturalOrder::compare(rows[size_t(a)].extension, rows[size_t(b)].extension);
            break;
        case Key::Size:
            if (useFacts)
                result = compareValues(facts[size_t(a)].size, facts[size_t(b)].size);
            break;
        case Key::Modified:
            if (useFacts)
                result = compareValues(facts[size_t(a)].modifiedMs, facts[size_t(b)].modifiedMs);
            break;
        case Key::DateTaken:
            if (useFacts) {
                const QDateTime &first = facts[size_t(a)].taken;
                const QDateTime &second = facts[size_t(b)].taken;
                // Returns before the direction is applied below. Two undated files leave result at
                // 0 and go on to their names.
                if (first.isValid() != second.isValid())
                    return first.isValid(); // undated last, whichever the direction
                if (first.isValid())
                    result = compareValues(first, second);
            }
            break;
        case Key::Name:
            break;
        }
        if (result == 0)
            result = NaturalOrder::compare(rows[size_t(a)].name, rows[size_t(b)].name);
        if (result == 0 && key != Key::FolderThenName)
            result = NaturalOrder::compare(rows[size_t(a)].folder, rows[size_t(b)].folder);
        // Both tests are strict, so equal files give false either way, as std::stable_sort
        // requires, and keep their input order even when descending.
        return descending ? result > 0 : result < 0;
    };
    std::vector<int> indexes(size_t(paths.size()));
    std::iota(indexes.begin(), indexes.end(), 0);
    std::stable_sort(indexes.begin(), indexes.end(), compare);
    return indexes;
}

} // namespace FileSort
