#pragma once

#include "config/configkey.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QVariant>

// The global settings: one XML document in memory, written to "config/global.xml" of the data
// directory by save(). Values go in as variants and are kept as text; every reader passes its own
// default and converts the text itself. Reads never create elements.
class ConfigStore
{
public:
    ConfigStore();
    virtual ~ConfigStore();
    ConfigStore(const ConfigStore &) = delete;
    ConfigStore &operator=(const ConfigStore &) = delete;

    // The process's store, created on first use under a process-wide lock.
    static ConfigStore *instance();
    // Deletes the process's store under the same lock (shutdown).
    static void destroyInstance();

    // An id without a registered name is refused: get returns the default, set does nothing, and
    // a debug line names the id.
    QVariant get(ConfigKey key, const QVariant &defaultValue = QVariant(),
                 const QString &itemId = QString()) const;
    void set(ConfigKey key, const QVariant &value, const QString &itemId = QString());

    // The stored text of a dotted name as a string variant, or defaultValue unchanged.
    QVariant getValue(const QString &name, const QVariant &defaultValue = QVariant(),
                      const QString &itemId = QString()) const;
    // Stores the value's text under the dotted name, in memory only.
    void setValue(const QString &name, const QVariant &value, const QString &itemId = QString());

    // Makes sure the folder "config" exists in the current directory and remembers the path.
    void setFilePath(const QString &path);
    QString settingsFilePath() const { return filePath; }

    // Replaces the settings by those of the file when it holds a top-level "Settings" element.
    void load();
    // Writes the document; failures only leave a debug line. Returns whether the file was written.
    bool save();

    // The whole document as it would be saved (for tests and diagnostics).
    QByteArray toXml() const;

private:
    QMap<int, QString> keyNames;
    QDomDocument document;
    QDomElement root;
    QString filePath;
};
