#include "base/xmlbounds.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

namespace XmlBounds {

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

Result found(Problem problem, qint64 line)
{
    Result result;
    result.problem = problem;
    result.line = line;
    return result;
}

qint64 lineAt(const char *begin, const char *p)
{
    return 1 + std::count(begin, p, '\n');
}

// What the stream reader cannot refuse in bounded time, checked on the bytes alone: it compares
// every attribute of a tag with every other one (60,000 take seconds), and it works through all
// of a document type's declarations before it reports one.
Result scanMarkup(const QByteArray &bytes, const Limits &limits)
{
    const char *begin = bytes.constData();
    const char *p = begin;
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
            return found(Problem::DocumentType, lineAt(begin, p));
        } else {
            int equalSigns = 0;
            char quote = 0;
            for (; p < end && (quote || *p != '>'); ++p) {
                if (quote) {
                    quote = *p == quote ? 0 : quote;
                } else if (*p == '"' || *p == '\'') {
                    quote = *p;
                } else if (*p == '=' && ++equalSigns > limits.maxAttributes) {
                    return found(Problem::TooManyAttributes, lineAt(begin, p));
                }
            }
        }
    }
    return Result();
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

// References and their cost in time for one value.
class EscapeCount
{
public:
    void add(QStringView text, bool attributeValue)
    {
        const qsizetype count = escapedCharacters(text, attributeValue);
        references += count;
        // Saturated: a product of two sizes below 2^31 cannot overflow, the sum could.
        cost = std::min(cost + qint64(count) * text.size(), std::numeric_limits<qint64>::max() / 2);
    }
    qint64 references = 0;
    qint64 cost = 0;
};

Result checkStructure(const QByteArray &bytes, const Limits &limits)
{
    QXmlStreamReader reader(bytes);
    // As the DOM parser reads it: a prefix is part of the name.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 nodes = 0;
    EscapeCount escapes;
    while (!reader.atEnd()) {
        Problem problem = Problem::None;
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limits.maxDepth)
                problem = Problem::TooDeep;
            else if (reader.attributes().size() > limits.maxAttributes)
                problem = Problem::TooManyAttributes;
            nodes += 1 + reader.attributes().size();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                escapes.add(attribute.value(), true);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            nodes += reader.isWhitespace() ? 0 : 1;
            // A CDATA section is written as it is.
            if (!reader.isCDATA())
                escapes.add(reader.text(), false);
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            ++nodes;
            break;
        case QXmlStreamReader::DTD:
            problem = Problem::DocumentType;
            break;
        case QXmlStreamReader::EntityReference:
            problem = Problem::EntityReference;
            break;
        default:
            break;
        }
        if (problem == Problem::None && nodes > limits.maxNodes)
            problem = Problem::TooManyNodes;
        if (problem == Problem::None
            && (escapes.references > limits.maxEscapedCharacters
                || escapes.cost > limits.maxEscapeCost))
            problem = Problem::TooManyReferences;
        if (problem != Problem::None)
            return found(problem, reader.lineNumber());
    }
    if (!reader.hasError())
        return Result();
    Result result = found(Problem::NotWellFormed, reader.lineNumber());
    result.detail = reader.errorString();
    return result;
}

} // namespace

Result check(const QByteArray &bytes, const Limits &limits)
{
    if (bytes.size() > limits.maxSize)
        return found(Problem::TooLarge, 0);
    const Result markup = scanMarkup(bytes, limits);
    return markup.problem != Problem::None ? markup : checkStructure(bytes, limits);
}

QString describe(const Result &result)
{
    switch (result.problem) {
    case Problem::None:
        return QString();
    case Problem::TooLarge:
        return QStringLiteral("too large");
    case Problem::DocumentType:
        return QStringLiteral("a document type declaration");
    case Problem::EntityReference:
        return QStringLiteral("an entity reference");
    case Problem::TooDeep:
        return QStringLiteral("elements nested too deep");
    case Problem::TooManyAttributes:
        return QStringLiteral("too many attributes on one element");
    case Problem::TooManyNodes:
        return QStringLiteral("too many elements");
    case Problem::TooManyReferences:
        return QStringLiteral("too many characters to write as references");
    case Problem::NotWellFormed:
        return result.detail;
    }
    return QString();
}

} // namespace XmlBounds
