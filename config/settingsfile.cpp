/*
 * Tests the raw bytes against the size and structure limits before the DOM parser sees them, so a
 * refused file costs no tree.
 */
#include "config/settingsfile.h"

#include "base/xmlbounds.h"

#include <QDomDocument>

namespace SettingsFile {

QString parse(const QByteArray &bytes, QDomDocument *document)
{
    *document = QDomDocument();
    if (bytes.size() > maxSize)
        return QStringLiteral("larger than 1 MiB");
    XmlBounds::Limits limits;
    limits.maxSize = maxSize;
    // The root and maxNameParts levels below it.
    limits.maxDepth = maxNameParts + 1;
    limits.maxAttributes = maxAttributes;
    limits.maxNodes = maxNodes;
    limits.maxEscapedCharacters = maxEscapedCharacters;
    QString reason = XmlBounds::describe(XmlBounds::check(bytes, limits));
    // The parser runs when the limits gave no reason. Its message fills reason, and a fixed text
    // replaces an empty one, because empty means success.
    if (reason.isEmpty() && !document->setContent(bytes, &reason) && reason.isEmpty())
        reason = QStringLiteral("not XML");
    if (!reason.isEmpty())
        *document = QDomDocument();
    return reason;
}

} // namespace SettingsFile
