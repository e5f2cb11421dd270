#include "config/settingsfile.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace SettingsFile {

namespace {

bool startsWith(const char *p, const char *end, const char *prefix)
{
    const size_t length = std::strlen(prefix);
    return size_t(end - p) >= length && std::memcmp(p, prefix, length) == 0;
}

// Just past the first marker at or after p, or end.
const char *past(const char *p, const char *end, const char *marker)
{
    const char *markerEnd = marker + std::strlen(marker);
    const char *found = std::search(p, end, marker, markerEnd);
    return found == end ? end : found + (markerEnd - marker);
}

// What the stream reader cannot refuse in bounded time, checked on the bytes alone: it compares
// every attribute of a tag with every other one (60,000 take seconds), and it works through all
// of a document type's declarations before it reports one.
QString scanMarkup(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p))))) {
        ++p;
        if (startsWith(p, end, "!--")) {
            p = past(p, end, "-->");
        } else if (startsWith(p, end, "![CDATA[")) {
            p = past(p, end, "]]>");
        } else if (startsWith(p, end, "?")) {
            p = past(p, end, "?>");
        } else if (startsWith(p, end, "!")) {
            return QStringLiteral("a document type declaration");
        } else {
            int equalSigns = 0;
            char quote = 0;
            for (; p < end && (quote || *p != '>'); ++p) {
                if (quote) {
                    quote = *p == quote ? 0 : quote;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '=' && ++equalSigns > maxAttributes) {
                    return QStringLiteral("too many attributes on one element");
                }
            }
        }
    }
    return QString();
}

// The characters of text the DOM writes as references: "<", "&", a ">" after "]]" and a carriage
// return; in attribute values also the double quote, the tab and the line feed.
qsizetype escapedCharacters(QStringView text, bool attributeValue)
{
    const QLatin1String always("<&\r");
    const QLatin1String inAttributes("\"\t\n");
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (always.contains(c) || (attributeValue && inAttributes.contains(c))
            || (c == QLatin1Char('>') && i >= 2 && text.mid(i - 2, 2) == QLatin1String("]]")))
            ++count;
    }
    return count;
}

QString checkStructure(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // As the DOM parser reads it: a prefix is part of the name.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 nodes = 0;
    qint64 escapes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root and maxNameParts levels below it.
            if (++depth > maxNameParts + 1)
                return QStringLiteral("elements nested too deep");
            if (reader.attributes().size() > maxAttributes)
                return QStringLiteral("too many attributes on one element");
            nodes += 1 + reader.attributes().size();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                escapes += escapedCharacters(attribute.value(), true);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            nodes += reader.isWhitespace() ? 0 : 1;
            // A CDATA section is written as it is.
            escapes += reader.isCDATA() ? 0 : escapedCharacters(reader.text(), false);
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            ++nodes;
            break;
        case QXmlStreamReader::DTD:
            return QStringLiteral("a document type declaration");
        case QXmlStreamReader::EntityReference:
            return QStringLiteral("an entity reference");
        default:
            break;
        }
        if (nodes > maxNodes)
            return QStringLiteral("too many elements");
        if (escapes > maxEscapedCharacters)
            return QStringLiteral("too many characters to write as references");
    }
    return reader.hasError() ? reader.errorString() : QString();
}

} // namespace

QString parse(const QByteArray &bytes, QDomDocument *document)
{
    *document = QDomDocument();
    QString reason;
    if (bytes.size() > maxSize)
        reason = QStringLiteral("larger than 1 MiB");
    if (reason.isEmpty())
        reason = scanMarkup(bytes);
    if (reason.isEmpty())
        reason = checkStructure(bytes);
    if (reason.isEmpty() && !document->setContent(bytes, &reason) && reason.isEmpty())
        reason = QStringLiteral("not XML");
    if (!reason.isEmpty())
        *document = QDomDocument();
    return reason;
}

} // namespace SettingsFile
