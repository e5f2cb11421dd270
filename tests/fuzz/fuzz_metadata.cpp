// Random files as pictures, audio files and videos for the metadata reader, and random date
// formats for the Insert Metadata rule: no crash, no hang, no undefined behaviour in our code, and
// the compiled date formats write exactly what QDateTime writes. Exiv2, libheif, TagLib and
// libavformat come from the system and are not instrumented: the run finds their crashes, but
// not their quiet faults.
//
// Input: one byte for the extension, one for the length of the date format, the format (UTF-8),
// then the file's content.
#include "metadata/metadatareader.h"
#include "rules/insertmetadataentry.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdlib>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_metadata";
    static char *argv[] = { arg0, nullptr };
    static QCoreApplication app(argc, argv);
    static const char *const names[] = { "a.jpg", "a.png", "a.tif", "a.webp", "a.cr2", "a.mp3",
        "a.ogg", "a.flac", "a.m4a", "a.wav", "a.opus", "a.ape", "a.heic", "a.avif", "a.cr3",
        "a.jxl", "a.mp4", "a.mov", "a.mkv", "a.webm", "a.avi" };
    if (size < 2)
        return 0;
    const char *name = names[data[0] % std::size(names)];
    const size_t formatBytes = std::min<size_t>(data[1], size - 2);
    const QString format
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(formatBytes));
    const QByteArray content(
        reinterpret_cast<const char *>(data + 2 + formatBytes), qsizetype(size - 2 - formatBytes));

    FileMetadata fields = MetadataReader::readData(content, QString::fromLatin1(name));
    InsertMetadataEntry entry;
    entry.dateFormat = format;
    for (int field = 0; field < InsertMetadataEntry::fieldCount; ++field) {
        entry.field = InsertMetadataEntry::Field(field);
        const QString text = entry.fieldText(fields);
        if (text.contains(u'/'))
            std::abort();
    }
    entry.field = InsertMetadataEntry::Field::DateTaken;
    fields.taken = QDateTime(QDate(2005, 3, 7), QTime(4, 5, 6, 7), Qt::UTC);
    if (entry.fieldText(fields)
        != InsertMetadataEntry::safeForName(fields.taken.toString(entry.dateFormat)))
        std::abort();
    return 0;
}
