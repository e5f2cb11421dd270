/*
 * Holds the settings as one DOM tree in memory and carries it to and from an XML file. Reads and
 * writes split a dotted name and walk the tree from the root element under the store's mutex.
 * load() swaps in the root of the file once a trial run has shown that it could be saved again,
 * and save() takes the bytes under the mutex but writes them with it released. Failures of either
 * leave marks that takeNotices() turns into messages. A path has to be set before load() and
 * save(), because both return early while it is empty.
 */
#include "config/configstore.h"

#include "base/appinfo.h"
#include "base/applog.h"
#include "config/settingsfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Guards the pointer below, not the store's contents, which have their own mutex. A pointer got
// from instance() is used after this lock is released, so callers must be done with it before
// destroyInstance().
QMutex creationLock;
ConfigStore *self = nullptr;

// First child element whose tag name is exactly name; an empty name matches nothing.
QDomElement childNamed(const QDomElement &parent, const QString &name)
{
    // Qt takes an empty tag name as "any element", so without this test a name such as
    // "Window..Data" would read from an arbitrary child.
    if (name.isEmpty())
        return QDomElement();
    return parent.firstChildElement(name);
}

// The element itself or a following same-named sibling whose "id" is itemId.
QDomElement withId(QDomElement element, const QString &itemId)
{
    // The search goes forward from the given element, so callers pass the first one of its name to
    // cover all its namesakes. A missing "id" compares as empty text, which is why callers come
    // here with a non-empty itemId.
    const QString tag = element.tagName();
    for (; !element.isNull(); element = element.nextSiblingElement(tag)) {
        if (element.attribute(QStringLiteral("id")) == itemId)
            return element;
    }
    return QDomElement();
}

bool isNameStart(QChar c)
{
    // Narrower than XML itself: a colon is left out, so no part can be taken for a namespace
    // prefix.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// A part that would not serialise as an element name would make the whole file unreadable.
bool isElementName(const QString &part)
{
    // The empty test has to come first, as front() needs at least one character. "Layout-2"
    // passes, "2Layout" does not.
    if (part.isEmpty() || !isNameStart(part.front()))
        return false;
    return std::all_of(part.cbegin(), part.cend(), isNameChar);
}

// Characters that XML 1.0 cannot hold even as references; one of them would break the file.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Works on whole code points, not on UTF-16 units: U+1F600 passes as one character, while its
// halves D83D and DE00 would both fall into the excluded gap and be lost. For "a", U+0001, "b" the
// result is "ab" and changed becomes true.
QString xmlSafeText(const QString &text, bool *changed)
{
    QString safe;
    safe.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        const char32_t codePoint = c;
        if (isXmlChar(codePoint))
            safe.append(QString::fromUcs4(&codePoint, 1));
    }
    *changed = safe != text;
    return safe;
}

// A FIFO would block the read and a folder has no bytes: only a regular file is read.
QString readSettingsFile(const QString &path, QDomDocument *document)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    // Tested on the file's metadata, so an oversized file is refused without being opened.
    if (info.size() > SettingsFile::maxSize)
        return QStringLiteral("larger than 1 MiB");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The one byte more than allowed shows a file that has grown since the size test: 1048577
    // bytes arrive and parse() refuses them, instead of parsing a cut-off text.
    return SettingsFile::parse(file.read(SettingsFile::maxSize + 1), document);
}

QDomElement settingsRoot(const QDomDocument &document)
{
    // Looks at the top level alone. After a failed parse the document is empty and the result is a
    // null element.
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == QLatin1String("Settings"))
            return node.toElement();
    }
    return QDomElement();
}

// The bytes save() writes for this root: the declaration, the root stamped with the version,
// indented by two.
QByteArray savedForm(QDomDocument &document, QDomElement &root)
{
    // A QDomElement is a handle to a shared node, so the attribute lands in the document that is
    // serialised on the next line; root must therefore belong to that document.
    root.setAttribute(QStringLiteral("version"), AppInfo::applicationVersion());
    return document.toByteArray(2);
}

// Indenting and escaping can make the saved form larger or deeper in nodes than the file: a
// file is taken only when the store could write it back.
QString savedFormReadsBack(const QDomElement &found)
{
    QDomDocument candidate;
    candidate.appendChild(candidate.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    // The deep import gives the trial document its own copy, so stamping the version leaves the
    // element found in the file unchanged.
    QDomElement root = candidate.appendChild(candidate.importNode(found, true)).toElement();
    QDomDocument readBack;
    const QString reason = SettingsFile::parse(savedForm(candidate, root), &readBack);
    return reason.isEmpty() ? reason : QStringLiteral("it would not save: ") + reason;
}

// The temporaries of saves that were cut short; one a minute old belongs to no save running now.
void removeLeftoverTemporaries(const QString &path)
{
    const QFileInfo info(path);
    // The glob below is coarse and this pattern decides. The file name is escaped because its dot
    // would match any character. "global.xml.Ab12Cd" fits, while "global.xml.bad" has three
    // characters after the dot instead of six and stays.
    const QRegularExpression temporaryName(QStringLiteral("^")
        + QRegularExpression::escape(info.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDateTime aMinuteAgo = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList entries = info.dir().entryInfoList(
        { info.fileName() + QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (temporaryName.match(entry.fileName()).hasMatch() && entry.lastModified() < aMinuteAgo
            && QFile::remove(entry.filePath()))
            qDebug().noquote() << QStringLiteral("removed the leftover ") + entry.filePath();
    }
}

// One kept copy: a file kept earlier gives way to this one.
bool moveAside(const QString &path, const QString &keptPath)
{
    // QFile::rename does not overwrite an existing file, so an older copy would make the move
    // fail.
    QFile::remove(keptPath);
    return QFile::rename(path, keptPath);
}

QString keptPathFor(const QString &path)
{
    return path + QStringLiteral(".bad");
}

} // namespace

ConfigStore::ConfigStore()
{
    // The declaration goes in before the root because nodes are written in the order they were
    // appended. The root handle stays tied to the document, so later edits through it show up in
    // what is saved.
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    root = document.createElement(QStringLiteral("Settings"));
    document.appendChild(root);
    // Called for its folder; the empty path leaves the store without a file until a real one is
    // set.
    setFilePath(QString());
    root.appendChild(
        document.createComment(QStringLiteral("here you can find the global settings")));
    // Filled once here and just read afterwards, which is why registeredName() looks names up
    // without the mutex.
    keyNames = ConfigKeys::registeredNames();
}

ConfigStore::~ConfigStore() = default;

ConfigStore *ConfigStore::instance()
{
    // Held through the construction, so two threads asking first at the same time get the same
    // store.
    QMutexLocker lock(&creationLock);
    if (!self)
        self = new ConfigStore;
    return self;
}

void ConfigStore::destroyInstance()
{
    // Nothing is written here: unsaved settings go with the store, so save() has to run before.
    // With the pointer back at null, a later instance() starts again from the defaults.
    QMutexLocker lock(&creationLock);
    delete self;
    self = nullptr;
}

bool ConfigStore::hasInstance()
{
    QMutexLocker lock(&creationLock);
    return self != nullptr;
}

QString ConfigStore::registeredName(ConfigKey key) const
{
    const QString name = keyNames.value(key);
    if (name.isEmpty())
        qDebug() << "settings key without a name refused:" << int(key);
    return name;
}

QVariant ConfigStore::get(ConfigKey key, const QVariant &defaultValue, const QString &itemId) const
{
    const QString name = registeredName(key);
    return name.isEmpty() ? defaultValue : getValue(name, defaultValue, itemId);
}

void ConfigStore::set(ConfigKey key, const QVariant &value, const QString &itemId)
{
    const QString name = registeredName(key);
    if (!name.isEmpty())
        setValue(name, value, itemId);
}

bool ConfigStore::getBool(ConfigKey key, bool defaultValue) const
{
    // set() with true stores the text "true", which converts back to true; a missing entry gives
    // defaultValue by the same conversion.
    return get(key, defaultValue).toBool();
}

QVariant ConfigStore::getValue(
    const QString &name, const QVariant &defaultValue, const QString &itemId) const
{
    QMutexLocker lock(&mutex);
    QDomElement element = root;
    // An empty name splits into one empty part, which childNamed() matches to nothing, so it gives
    // the default.
    const QStringList parts = name.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        element = childNamed(element, part);
        if (element.isNull())
            return defaultValue;
    }
    // Without an itemId just the first element of that name counts; namesakes after it are not
    // searched for one that lacks an "id".
    if (itemId.isEmpty()) {
        if (element.hasAttribute(QStringLiteral("id")))
            return defaultValue;
    } else {
        element = withId(element, itemId);
        if (element.isNull())
            return defaultValue;
    }
    // Comments and child elements are passed over, so an element can hold a value and be part of a
    // longer name too. An empty value stored in this run has a text node of its own and reads as
    // empty text, not as the default.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            return QVariant(child.toText().data());
    }
    return defaultValue;
}

void ConfigStore::setValue(const QString &name, const QVariant &value, const QString &itemId)
{
    // Name and depth are checked before the tree is touched, so a refused name leaves no
    // half-built path behind. Eight parts are accepted and nine refused; an empty name fails too,
    // as its single part is empty.
    const QStringList parts = name.split(QLatin1Char('.'));
    // Deeper than the file may nest, the next start would refuse the whole file.
    if (parts.size() > SettingsFile::maxNameParts
        || !std::all_of(parts.cbegin(), parts.cend(), isElementName)) {
        qDebug() << "settings name refused:" << name;
        return;
    }
    bool textChanged = false;
    // The value is turned into text before the lock is taken: 42 becomes "42", and a type that has
    // no text form becomes an empty text.
    const QString text = xmlSafeText(value.toString(), &textChanged);

    QMutexLocker lock(&mutex);
    QDomElement element = root;
    for (const QString &part : parts) {
        QDomElement child = childNamed(element, part);
        if (child.isNull())
            child = element.appendChild(document.createElement(part)).toElement();
        element = child;
    }
    if (!itemId.isEmpty()) {
        const QDomElement match = withId(element, itemId);
        if (!match.isNull())
            element = match;
    }
    for (QDomNode child = element.firstChild(); !child.isNull();) {
        // Fetched before the removal, since a removed node no longer has siblings to go on to.
        const QDomNode next = child.nextSibling();
        if (child.isText())
            element.removeChild(child);
        child = next;
    }
    if (!itemId.isEmpty())
        element.setAttribute(QStringLiteral("id"), itemId);
    // The old texts are gone by now, so this is the text node that getValue() finds first,
    // wherever it stands among the child elements.
    element.appendChild(document.createTextNode(text));
    // Released before logging, so that a slow message handler does not hold up other threads.
    lock.unlock();
    if (textChanged)
        qDebug() << "settings value of" << name << "stored without characters XML cannot hold";
}

void ConfigStore::setFilePath(const QString &path)
{
    // The folder is fixed and not derived from path. A file placed elsewhere needs its folder to
    // exist already, or opening it in save() fails.
    const QString folder = QStringLiteral("config");
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    QMutexLocker lock(&mutex);
    filePath = path;
}

QString ConfigStore::settingsFilePath() const
{
    QMutexLocker lock(&mutex);
    return filePath;
}

void ConfigStore::load()
{
    const QString path = settingsFilePath();
    if (path.isEmpty())
        return;
    // Done ahead of the early returns, so leftovers disappear even when the settings file itself
    // is missing.
    removeLeftoverTemporaries(path);
    const QFileInfo info(path);
    // Nothing in it that could be lost.
    if (!info.exists() && !info.isSymLink())
        return;
    if (info.isFile() && info.size() == 0)
        return;

    // Reading and checking run on a separate document without the mutex; other threads go on
    // seeing the present settings until the swap at the end.
    QDomDocument loaded;
    QString reason = readSettingsFile(path, &loaded);
    // Must outlive none of its uses below: it is a handle into loaded. The tests keep the first
    // reason, so a parse error is not overwritten by the missing element that it causes.
    const QDomElement found = settingsRoot(loaded);
    if (reason.isEmpty() && found.isNull())
        reason = QStringLiteral("no top-level Settings element");
    if (reason.isEmpty())
        reason = savedFormReadsBack(found);
    if (!reason.isEmpty()) {
        keepBrokenFile(path, reason);
        return;
    }
    QMutexLocker lock(&mutex);
    // A node belongs to the document that made it, so the element is copied into this one first.
    // The swap needs the old root still in place, and root must then follow, or later values would
    // go into a detached tree. Values set before load() are replaced, not merged.
    const QDomElement taken = document.importNode(found, true).toElement();
    document.replaceChild(taken, root);
    root = taken;
}

void ConfigStore::keepBrokenFile(const QString &path, const QString &reason)
{
    const QString keptPath = keptPathFor(path);
    // Moved before the lock is taken, so no thread waits on the disk; the inner scope ends the
    // lock again before the log is written.
    const bool moved = moveAside(path, keptPath);
    {
        QMutexLocker lock(&mutex);
        brokenFileInPlace = !moved;
        keptAs = moved ? keptPath : QString();
    }
    const QString outcome = moved ? QString(QStringLiteral("kept as ") + keptPath)
                                  : QString(QStringLiteral("it could not be kept as ") + keptPath
                                      + QStringLiteral(" and is not replaced"));
    AppLog::instance()->write(QStringLiteral("settings file could not be read (") + reason
        + QStringLiteral("), the defaults are used; ") + outcome);
}

bool ConfigStore::save()
{
    QMutexLocker lock(&mutex);
    const QString path = filePath;
    // A snapshot: values set by other threads during the writing below are not in it and wait for
    // the next save.
    const QByteArray bytes = savedForm(document, root);
    const bool brokenFileFirst = brokenFileInPlace;
    lock.unlock();

    // A store without a file (tests, a start-up that failed early) has nothing to lose.
    if (path.isEmpty()) {
        qDebug().noquote() << QStringLiteral("could not save: ") + path;
        return false;
    }
    if (brokenFileFirst) {
        // A second try at what failed in load(). If it fails again, the function returns before
        // the file is opened, so the unreadable file stays as it is.
        if (!moveAside(path, keptPathFor(path)))
            return saveFailed(QStringLiteral("could not save: ") + path
                + QStringLiteral(" (the unreadable file there could not be kept)"));
        lock.relock();
        // Cleared at once, because otherwise the next save would take the good file written by
        // this one for the broken one and move it aside.
        brokenFileInPlace = false;
        keptAs = keptPathFor(path);
        lock.unlock();
    }
    // Never a file that the next start could not read.
    QDomDocument readBack;
    // The same parser and limits as in load(). Values added one by one can together exceed the
    // size or node limit; that shows here, while the previous file is still untouched.
    const QString reason = SettingsFile::parse(bytes, &readBack);
    if (!reason.isEmpty()) {
        return saveFailed(QStringLiteral("could not save: ") + path
            + QStringLiteral(" (it would not read back: ") + reason + QLatin1Char(')'));
    }

    // The bytes go to a temporary file beside the target, which replaces it at commit(). Leaving
    // without a commit discards the temporary. Unbuffered, so that a full disk shows up in the
    // result of write().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return saveFailed(QStringLiteral("could not save: ") + path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return saveFailed(QStringLiteral("could not save all data in: ") + path);
    }
    if (!file.commit())
        return saveFailed(QStringLiteral("could not save: ") + path);
    return true;
}

bool ConfigStore::saveFailed(const QString &logLine)
{
    // Straight to the log: the settings of this run are lost, whether debug lines are kept or not.
    AppLog::instance()->write(logLine);
    QMutexLocker lock(&mutex);
    // The first failure sets both flags, and takeNotices() clears just the untold one. A second
    // failure finds saveFailureSeen set and is logged without a new notice.
    if (!saveFailureSeen)
        saveFailureUntold = true;
    saveFailureSeen = true;
    return false;
}

QStringList ConfigStore::takeNotices()
{
    // Building and clearing under one lock keeps two callers from both getting the same notice.
    QMutexLocker lock(&mutex);
    QStringList notices;
    if (!keptAs.isEmpty()) {
        notices.append(QCoreApplication::translate("ConfigStore",
            "The settings file could not be read and was replaced by the defaults; the old file "
            "was kept as %1.")
                           .arg(QDir::toNativeSeparators(keptAs)));
    }
    if (saveFailureUntold) {
        notices.append(QCoreApplication::translate("ConfigStore",
            "The settings could not be saved to %1; the changes made while the program ran are "
            "lost.")
                           .arg(QDir::toNativeSeparators(filePath)));
    }
    keptAs.clear();
    saveFailureUntold = false;
    return notices;
}

QByteArray ConfigStore::toXml() const
{
    QMutexLocker lock(&mutex);
    // Does not stamp the version: the attribute is there when a save or a loaded file has brought
    // it.
    return document.toByteArray(2);
}
