#include "config/configstore.h"

#include "app/appinfo.h"

#include <QDebug>
#include <QDir>
#include <QDomComment>
#include <QDomProcessingInstruction>
#include <QDomText>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>

namespace {

QMutex creationLock;
ConfigStore *self = nullptr;

// First child element whose tag name is exactly name; an empty name matches nothing.
QDomElement childNamed(const QDomElement &parent, const QString &name)
{
    if (name.isEmpty())
        return QDomElement();
    return parent.firstChildElement(name);
}

// The element itself or a following same-named sibling whose "id" is itemId.
QDomElement withId(QDomElement element, const QString &itemId)
{
    const QString tag = element.tagName();
    for (; !element.isNull(); element = element.nextSiblingElement(tag)) {
        if (element.attribute(QStringLiteral("id")) == itemId)
            return element;
    }
    return QDomElement();
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// A part that would not serialise as an element name would make the whole file unreadable.
bool isElementName(const QString &part)
{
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

} // namespace

ConfigStore::ConfigStore()
{
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    root = document.createElement(QStringLiteral("Settings"));
    document.appendChild(root);
    setFilePath(QString());
    root.appendChild(
        document.createComment(QStringLiteral("here you can find the global settings")));
    keyNames = ConfigKeys::registeredNames();
}

ConfigStore::~ConfigStore() = default;

ConfigStore *ConfigStore::instance()
{
    QMutexLocker lock(&creationLock);
    if (!self)
        self = new ConfigStore;
    return self;
}

void ConfigStore::destroyInstance()
{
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
    return get(key, defaultValue).toBool();
}

QVariant ConfigStore::getValue(
    const QString &name, const QVariant &defaultValue, const QString &itemId) const
{
    QMutexLocker lock(&mutex);
    QDomElement element = root;
    const QStringList parts = name.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        element = childNamed(element, part);
        if (element.isNull())
            return defaultValue;
    }
    if (itemId.isEmpty()) {
        if (element.hasAttribute(QStringLiteral("id")))
            return defaultValue;
    } else {
        element = withId(element, itemId);
        if (element.isNull())
            return defaultValue;
    }
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            return QVariant(child.toText().data());
    }
    return defaultValue;
}

void ConfigStore::setValue(const QString &name, const QVariant &value, const QString &itemId)
{
    const QStringList parts = name.split(QLatin1Char('.'));
    if (!std::all_of(parts.cbegin(), parts.cend(), isElementName)) {
        qDebug() << "settings name refused:" << name;
        return;
    }
    bool textChanged = false;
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
        const QDomNode next = child.nextSibling();
        if (child.isText())
            element.removeChild(child);
        child = next;
    }
    if (!itemId.isEmpty())
        element.setAttribute(QStringLiteral("id"), itemId);
    element.appendChild(document.createTextNode(text));
    lock.unlock();
    if (textChanged)
        qDebug() << "settings value of" << name << "stored without characters XML cannot hold";
}

void ConfigStore::setFilePath(const QString &path)
{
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
    QMutexLocker lock(&mutex);
    QDomDocument loaded;
    QFile file(filePath);
    // A parse error can leave a partial tree behind; none of it is taken.
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly) || !loaded.setContent(file.readAll()))
        return;
    for (QDomNode node = loaded.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == QLatin1String("Settings")) {
            const QDomElement taken = document.importNode(node, true).toElement();
            document.replaceChild(taken, root);
            root = taken;
            return;
        }
    }
}

bool ConfigStore::save()
{
    QMutexLocker lock(&mutex);
    const QString path = filePath;
    root.setAttribute(QStringLiteral("version"), AppInfo::applicationVersion());
    const QByteArray bytes = document.toByteArray(2);
    lock.unlock();

    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qDebug().noquote() << QStringLiteral("could not save: ") + path;
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        qDebug().noquote() << QStringLiteral("could not save all data in: ") + path;
        return false;
    }
    if (!file.commit()) {
        qDebug().noquote() << QStringLiteral("could not save: ") + path;
        return false;
    }
    return true;
}

QByteArray ConfigStore::toXml() const
{
    QMutexLocker lock(&mutex);
    return document.toByteArray(2);
}
