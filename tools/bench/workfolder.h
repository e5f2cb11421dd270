#pragma once

#include <QString>

namespace Bench {

// A folder of the benchmark's own below a base folder, removed with everything in it when the
// object goes: a walk that unlinks entry by entry, as a million files take minutes through
// QDir::removeRecursively.
class WorkFolder
{
public:
    explicit WorkFolder(const QString &base);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return !root.isEmpty(); }
    QString path() const { return root; }
    QString filePath(const QString &name) const { return root + QLatin1Char('/') + name; }

private:
    QString root;
};

// Removes the folder and everything below it without following links; false when something
// stayed.
bool removeTree(const QString &path);

} // namespace Bench
