#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

// The settings file's bytes read into a DOM within limits, so that no file can freeze the start,
// take much memory or build a tree too deep to write back. The store writes nothing that these
// limits refuse.
namespace SettingsFile {

// A larger file is refused before it is read.
constexpr qint64 maxSize = 1024 * 1024;
// Elements below the root, so the longest dotted name the store accepts.
constexpr int maxNameParts = 8;
// Attributes on one element; the store itself writes at most two ("id", "version").
constexpr int maxAttributes = 64;
// Elements, attributes, texts, comments and processing instructions together.
constexpr int maxNodes = 10000;
// Characters of texts and attribute values that a save writes as references ("&lt;", "&quot;",
// ...): the DOM's writer takes time that grows with their number times the length of the value
// holding them, seconds for a file of them.
constexpr int maxEscapedCharacters = 4096;

// Parses bytes into document. Refused, with document left empty and the reason returned: bytes
// over maxSize, a document type declaration (so no entity of the file's own ever expands), an
// entity reference that is not resolved to text, nesting below the root deeper than
// maxNameParts, more than maxAttributes on an element, more than maxNodes or
// maxEscapedCharacters, and anything that is not well-formed XML. Returns an empty string when document holds the file.
QString parse(const QByteArray &bytes, QDomDocument *document);

} // namespace SettingsFile
