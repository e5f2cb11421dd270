/*
 * Splits the bytes at newlines, then tabs, and decodes each name only afterwards.
 */
#include "pairsfile.h"

#include <QFile>

namespace PairsFile {

std::optional<QVector<RenameRequest>> read(const QString &path, const QString &folder)
{
    QFile pairs(path);
    if (!pairs.open(QIODevice::ReadOnly))
        return std::nullopt;
    QVector<RenameRequest> requests;
    // Read once before the loop, so every request carries the folder's identity as it was before
    // any line was handled.
    const Platform::FileIdentity identity = Platform::fileIdentity(folder);
    for (const QByteArray &line : pairs.readAll().split('\n')) {
        const QList<QByteArray> names = line.split('\t');
        if (names.size() == 2)
            requests.append({ folder, QString::fromUtf8(names.at(0)),
                QString::fromUtf8(names.at(1)), identity });
    }
    return requests;
}

} // namespace PairsFile
