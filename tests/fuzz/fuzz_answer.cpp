// Random bodies as the update service's answer: the parser never crashes, and every key and value
// it keeps obeys the line rule (a trimmed line "key=value", key without "=", both non-empty).
#include "update/versionprotocol.h"

#include <QByteArray>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const QMap<QString, QVariant> answer = VersionProtocol::parseAnswer(body);
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
        const QString key = it.key();
        const QString value = it.value().toString();
        if (key.isEmpty() || value.isEmpty() || key.contains(u'=') || key.contains(u'\n')
            || value.contains(u'\n'))
            std::abort();
        // Lines are trimmed as bytes, so only ASCII white space can never stand at the edges.
        static const QString asciiSpace = QStringLiteral(" \t\n\v\f\r");
        if (asciiSpace.contains(key.front()) || asciiSpace.contains(value.back()))
            std::abort();
    }
    VersionProtocol::isOutdated(QString::fromLatin1(body));
    return 0;
}
