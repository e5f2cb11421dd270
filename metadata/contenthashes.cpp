/*
 * Takes the file's size and date first, then sends each piece it reads through every hash asked
 * for, so several digests cost one pass over the disk. compute() fills a FileHashes and sets its
 * kinds last; each early return goes through failed(), which leaves kinds at 0 and gives a problem
 * text. Every call has its own hash states and buffer, and a caller on another thread can stop it
 * through the atomic flag.
 */
#include "metadata/contenthashes.h"

#include "metadata/metadatareader.h"

#include <QCryptographicHash>
#include <QFile>

#include <xxhash.h>
#include <zlib.h>

#include <memory>
#include <optional>

namespace ContentHashes {

namespace {

// Large enough that reading costs few calls, small enough to stay in the caches.
constexpr qint64 pieceSize = 1 << 20;

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString hex(quint64 value, int digits)
{
    // Pads with zeros on the left, so the width stays fixed: 0xab with 8 digits gives 000000ab.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

struct XxhFree
{
    void operator()(XXH64_state_t *state) const { XXH64_freeState(state); }
};

FileHashes failed(const QString &problem)
{
    FileHashes hashes;
    hashes.problem = problem;
    return hashes;
}

} // namespace

const QString &digest(const FileHashes &hashes, Kind kind)
{
    // Returned by reference, so it has to outlive the call; combined flags such as Md5 | Sha1 (3)
    // match no case and get it too.
    static const QString none;
    switch (kind) {
    case Md5:
        return hashes.md5;
    case Sha1:
        return hashes.sha1;
    case Sha256:
        return hashes.sha256;
    case Crc32:
        return hashes.crc32;
    case Xxh64:
        return hashes.xxh64;
    }
    return none;
}

QString displayName(Kind kind)
{
    switch (kind) {
    case Md5:
        return QStringLiteral("MD5");
    case Sha1:
        return QStringLiteral("SHA-1");
    case Sha256:
        return QStringLiteral("SHA-256");
    case Crc32:
        return QStringLiteral("CRC-32");
    case Xxh64:
        return QStringLiteral("XXH64");
    }
    return QString();
}

FileHashes compute(const QString &path, int kinds, const std::atomic<bool> *cancel)
{
    // The same stamp as the fields' reader takes, so the two can be compared. A pipe or a
    // device would block or never end.
    FileHashes hashes;
    if (!MetadataReader::fileStamp(path, hashes.size, hashes.modified))
        return failed(QStringLiteral("not a regular file"));
    // A file that cannot be read keeps its stamp: it is tried again only once it changes.
    const auto failedHere = [&hashes](const QString &problem) {
        FileHashes result = failed(problem);
        result.size = hashes.size;
        result.modified = hashes.modified;
        return result;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failedHere(file.errorString());

    std::optional<QCryptographicHash> md5, sha1, sha256;
    if (kinds & Md5)
        md5.emplace(QCryptographicHash::Md5);
    if (kinds & Sha1)
        sha1.emplace(QCryptographicHash::Sha1);
    if (kinds & Sha256)
        sha256.emplace(QCryptographicHash::Sha256);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::unique_ptr<XXH64_state_t, XxhFree> xxh;
    if (kinds & Xxh64) {
        xxh.reset(XXH64_createState());
        if (!xxh || XXH64_reset(xxh.get(), 0) != XXH_OK)
            return failedHere(QStringLiteral("out of memory"));
    }

    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        // Unlike failedHere, this drops the stamp: a cancelled run says nothing about the file in
        // that state.
        if (cancel && cancel->load())
            return failed(QStringLiteral("cancelled"));
        const qint64 read = file.read(piece.data(), pieceSize);
        if (read < 0)
            return failedHere(file.errorString());
        // An empty file ends here at once; its digests are those of no input, with a CRC-32 of
        // 00000000.
        if (read == 0)
            break;
        const QByteArrayView bytes(piece.constData(), read);
        if (md5)
            md5->addData(bytes);
        if (sha1)
            sha1->addData(bytes);
        if (sha256)
            sha256->addData(bytes);
        // Passing the last value back in continues the checksum across pieces; read is at most
        // pieceSize, so it fits uInt.
        if (kinds & Crc32)
            crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), uInt(read));
        if (xxh)
            XXH64_update(xxh.get(), bytes.data(), size_t(read));
    }
    if (md5)
        hashes.md5 = hex(md5->result());
    if (sha1)
        hashes.sha1 = hex(sha1->result());
    if (sha256)
        hashes.sha256 = hex(sha256->result());
    if (kinds & Crc32)
        hashes.crc32 = hex(quint64(crc), 8);
    if (xxh)
        hashes.xxh64 = hex(quint64(XXH64_digest(xxh.get())), 16);
    // Set only once every piece is in; the mask drops unknown bits, so 33 is recorded as 1.
    hashes.kinds = kinds & allKinds;
    return hashes;
}

} // namespace ContentHashes
