#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Platform {
class RenameFolder;
}

// Renames one file at a time inside its own folder, for the rename run. A rename never replaces
// or copies anything: when a file of the new name exists, the rename fails. A new name that is
// not one plain file name of the folder (empty, "." or "..", holding a separator, longer than the
// file system allows) never reaches the file system and fails as well.
class FileRenamer
{
    Q_DISABLE_COPY_MOVE(FileRenamer)

public:
    FileRenamer();
    ~FileRenamer();

    enum class Result {
        Renamed, // the file now has the new name
        Unchanged, // the new name equals the old one; nothing was done
        Failed // the file keeps its old name; errorText tells why
    };

    // The rules a file name must follow: those of the host, or those of another system (tests).
    enum class NameRules { Posix, Windows };
#ifdef Q_OS_WIN
    static constexpr NameRules hostRules = NameRules::Windows;
#else
    static constexpr NameRules hostRules = NameRules::Posix;
#endif

    // A stored path split as QFileInfo splits it: the absolute, cleaned folder (ending in "/"
    // only for a root) and the last component.
    struct PathParts
    {
        QString folder;
        QString name;
    };
    static PathParts splitPath(const QString &path);
    // folder + "/" + name, without doubling the "/" of a root folder.
    static QString joinPath(const QString &folder, const QString &name);

    // True when the name can stand as one entry of a folder.
    static bool isPlainName(const QString &name, NameRules rules = hostRules);
    // The length the file system's limit applies to: bytes of the local 8-bit encoding on POSIX
    // systems, UTF-16 code units on Windows.
    static int encodedLength(const QString &name, NameRules rules = hostRules);

    // Renames folder/oldName to folder/newName. A change of letter case alone is a real rename,
    // also where the file system ignores case (see Platform::RenameFolder::rename for leftAt).
    // beforeDetour: see Platform::RenameFolder::rename.
    Result rename(const QString &folder, const QString &oldName, const QString &newName,
        QString *errorText = nullptr, QString *leftAt = nullptr,
        const std::function<bool(const QString &temporary, QString *why)> &beforeDetour = {});

    // The open folder the renames of that path go through; opened when another was open.
    Platform::RenameFolder &folderNamed(const QString &path);

private:
    // The folder of the last rename: the files of a run mostly come folder by folder.
    std::unique_ptr<Platform::RenameFolder> lastFolder;
};
