#pragma once

#include "config/configkey.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

// The global settings: one XML document in memory, written to "config/global.xml" of the data
// directory by save(). A dotted name ("Window.Layout.Data") is a path of elements below the root
// "Settings"; a value is the first text node of its last element. Values go in as variants and
// are kept as text; every reader passes its own default and converts the text itself. Reads never
// create elements. All operations may be called from any thread.
class ConfigStore
{
public:
    // Creates the document with its declaration, the root "Settings" and its comment, registers
    // the key names and makes sure the folder "config" exists in the current directory.
    ConfigStore();
    virtual ~ConfigStore();
    ConfigStore(const ConfigStore &) = delete;
    ConfigStore &operator=(const ConfigStore &) = delete;

    // The process's store, created on first use under a process-wide lock.
    static ConfigStore *instance();
    // Deletes the process's store under the same lock (shutdown).
    static void destroyInstance();
    // Whether the process's store exists, without creating it.
    static bool hasInstance();

    // get and set use the key's registered name. An id without one is refused with a debug line:
    // get returns the default, set stores nothing.
    QVariant get(ConfigKey key, const QVariant &defaultValue = QVariant(),
        const QString &itemId = QString()) const;
    void set(ConfigKey key, const QVariant &value, const QString &itemId = QString());
    // get() converted with the toolkit's rule: empty text, "0" and "false" (any case) are false.
    bool getBool(ConfigKey key, bool defaultValue) const;

    // The stored text of a dotted name as a string variant, or defaultValue unchanged when the
    // path is missing, its last element has no text, or the element's "id" attribute differs from
    // itemId (an element with an "id" never answers a read without one).
    QVariant getValue(const QString &name, const QVariant &defaultValue = QVariant(),
        const QString &itemId = QString()) const;
    // Stores the value's text under the dotted name, in memory only, creating the missing
    // elements. A name that is not a path of valid element names, or one of more than
    // SettingsFile::maxNameParts parts, is refused with a debug line.
    void setValue(const QString &name, const QVariant &value, const QString &itemId = QString());

    // Makes sure the folder "config" exists in the current directory and remembers the path.
    void setFilePath(const QString &path);
    QString settingsFilePath() const;

    // Removes what interrupted saves left beside the file ("global.xml.XXXXXX", untouched for a
    // minute), then takes over the file's first top-level element named exactly "Settings" as
    // the root, reading within the limits of SettingsFile. A missing or empty file changes
    // nothing. A file that cannot be read, is refused by those limits or has no such element
    // changes nothing either, but is kept as "global.xml.bad" (replacing an older one), which
    // is logged and becomes a notice; if it cannot be moved there, no save replaces it.
    void load();
    // Stamps the root with the program version and writes the document, indented by two, as
    // UTF-8. Only a document that reads back within the limits is written, and the file is
    // replaced only by a complete write, so a failed save leaves the previous file whole. A
    // failure is logged ("could not save: " or "could not save all data in: " with the path)
    // and the first one becomes a notice; without a path only a debug line is written. Returns
    // whether the file was written.
    bool save();

    // What the user has to be told about the settings file, in the language of the moment, each
    // at most once while the program runs: that a broken file was kept under another name, and
    // that a save failed. Taking the notices empties the list.
    QStringList takeNotices();

    // The whole document as save() would write it (for tests and diagnostics).
    QByteArray toXml() const;

private:
    // The key's dotted name; empty, with a debug line, for an id without one.
    QString registeredName(ConfigKey key) const;
    // Moves the broken file at path aside, logs why it was refused and remembers the outcome.
    void keepBrokenFile(const QString &path, const QString &reason);
    // Logs the failed save and notes it for the user, once per run; returns false.
    bool saveFailed(const QString &logLine);

    mutable QRecursiveMutex mutex;
    QMap<int, QString> keyNames;
    QDomDocument document;
    QDomElement root;
    QString filePath;
    QString keptAs; // where a broken file was kept, until the user has been told
    bool brokenFileInPlace = false; // a broken file could not be moved aside
    bool saveFailureUntold = false;
    bool saveFailureSeen = false;
};
