/*
 * Turns away a rule chain file that is too large or too complex, with a translated reason.
 * readFile limits what is taken from disk; refusal passes bytes to XmlBounds::check and puts its
 * result into words. Both report success as an empty string, so a caller tests the text and not a
 * flag.
 */
#include "rules/rulechainbounds.h"

#include "base/xmlbounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace RuleChainBounds {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RuleChainBounds", text);
}

QString damaged(const QString &reason)
{
    return tr("The file is damaged (%1).").arg(reason);
}

QString largerThanLimit()
{
    // maxSize is 1,048,576 bytes, which gives 1 here; a limit that is not a whole number of MiB
    // would be rounded down.
    return tr("it is larger than %1 MiB").arg(maxSize / (1024 * 1024));
}

QString reasonFor(const XmlBounds::Result &result)
{
    using XmlBounds::Problem;
    switch (result.problem) {
    case Problem::None:
        return QString();
    case Problem::TooLarge:
        return largerThanLimit();
    case Problem::DocumentType:
        return tr("it has a document type declaration");
    case Problem::EntityReference:
        return tr("it refers to an entity");
    case Problem::TooDeep:
        return tr("its elements are nested too deep");
    case Problem::TooManyAttributes:
        return tr("an element has too many attributes");
    case Problem::TooManyNodes:
        return tr("it has too many elements");
    case Problem::TooManyReferences:
        return tr("it has too many special characters");
    case Problem::NotWellFormed:
        return result.detail;
    }
    return QString();
}

} // namespace

QString refusal(const QByteArray &bytes)
{
    XmlBounds::Limits limits;
    limits.maxSize = maxSize;
    limits.maxDepth = maxDepth;
    limits.maxAttributes = maxAttributes;
    limits.maxNodes = maxNodes;
    // The number of escaped characters is left open; their cost is limited instead, to
    // 268,435,456.
    limits.maxEscapedCharacters = std::numeric_limits<qint64>::max();
    limits.maxEscapeCost = maxEscapeCost;
    const XmlBounds::Result result = XmlBounds::check(bytes, limits);
    if (result.problem == XmlBounds::Problem::None)
        return QString();
    if (result.line == 0)
        return damaged(reasonFor(result));
    return tr("The file is damaged (line %1: %2).")
        .arg(QString::number(result.line), reasonFor(result));
}

QString readFile(const QString &path, QByteArray *bytes)
{
    bytes->clear();
    // A device would never end and a FIFO would block the read.
    const QFileInfo info(path);
    // A missing path passes this test and, with size 0, the next one, and gets its reason from
    // open().
    if (info.exists() && !info.isFile())
        return damaged(tr("it is not a regular file"));
    if (info.size() > maxSize)
        return damaged(largerThanLimit());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Bounded even when the file grows or is replaced after the check.
    QByteArray read = file.read(maxSize + 1);
    // One byte more than maxSize was asked for, so a file of exactly 1,048,576 bytes passes and a
    // longer one shows itself by the extra byte.
    if (read.size() > maxSize)
        return damaged(largerThanLimit());
    *bytes = std::move(read);
    return QString();
}

} // namespace RuleChainBounds
