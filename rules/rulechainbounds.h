#pragma once

#include <QByteArray>
#include <QString>

// The limits a rule chain file is read within, checked before its DOM is built: a file from
// elsewhere (a preset copied in, a damaged or replaced active chain) must not freeze the start or
// fill memory. The program's own chains stay far below them.
namespace RuleChainBounds {

// A larger file is refused before it is read.
constexpr qint64 maxSize = 1024 * 1024;
// The root, the chain's options and rules, and room for elements a later version nests in them.
constexpr int maxDepth = 8;
constexpr int maxAttributes = 64;
// Elements, attributes, texts, comments and processing instructions together: some 3,000 rules.
constexpr qint64 maxNodes = 20000;
// The window writes the chain back after every change; the DOM's writer takes time that grows
// with a value's references ("&lt;", "&#10;") times its length. This keeps a write near 50 ms.
constexpr qint64 maxEscapeCost = qint64(1) << 28;

// Why bytes are refused, as the user reads it (translated in context "RuleChainBounds":
// "The file is damaged (line 3: ...)."), or an empty string when they are within the limits.
QString refusal(const QByteArray &bytes);

// The file's bytes, read only from a regular file (a link to one is followed) of at most maxSize.
// Returns an empty string with bytes set, or the reason for the user with bytes left empty.
QString readFile(const QString &path, QByteArray *bytes);

} // namespace RuleChainBounds
