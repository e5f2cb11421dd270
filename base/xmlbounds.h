#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

// Checks an XML file's bytes within limits before a DOM is built from them, so that no file can
// freeze the program, take much memory or build a tree too deep to write back. The DOM parser
// takes time and memory that grow with depth, nodes and size without a bound; the stream reader
// used here keeps only the open elements.
namespace XmlBounds {

struct Limits
{
    // A larger file is refused before it is parsed.
    qint64 maxSize = 1024 * 1024;
    // Levels of elements, the root counted as one.
    int maxDepth = 9;
    // Attributes on one element.
    int maxAttributes = 64;
    // Elements, attributes, texts, comments and processing instructions together.
    qint64 maxNodes = 10000;
    // Characters of texts and attribute values that the DOM writes as references ("&lt;",
    // "&quot;", ...).
    qint64 maxEscapedCharacters = 4096;
    // The DOM's writer takes time that grows with a value's references times its length: the sum
    // of that product over all values (2^28 takes about 50 ms).
    qint64 maxEscapeCost = std::numeric_limits<qint64>::max();
};

enum class Problem {
    None,
    TooLarge,
    DocumentType, // a document type declaration: no entity of the file's own ever expands
    EntityReference, // an entity reference that is not resolved to text
    TooDeep,
    TooManyAttributes,
    TooManyNodes,
    TooManyReferences,
    NotWellFormed,
};

struct Result
{
    Problem problem = Problem::None;
    // Where the problem was found, from 1; 0 when it is the whole file's (its size).
    qint64 line = 0;
    // The stream reader's own words for NotWellFormed, in English.
    QString detail;
};

// The first problem of bytes under limits, or Problem::None.
Result check(const QByteArray &bytes, const Limits &limits);

// A problem as an English phrase for a log ("elements nested too deep"); NotWellFormed gives the
// reader's detail.
QString describe(const Result &result);

} // namespace XmlBounds
