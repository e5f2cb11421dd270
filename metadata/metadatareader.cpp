#include "metadata/metadatareader.h"

#include "metadata/heifreader.h"
#include "metadata/videoreader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <exception>
#include <iterator>
#include <mutex>
#include <stdexcept>
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

// Exiv2 0.27 hands images out in std::auto_ptr, which C++17 deprecates.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/bmffimage.hpp>
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tbytevector.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>

namespace {

enum class Kind { None, Image, Heif, Video, Audio };

// An ID3v2 tag may claim up to 256 MiB; more than this is not a tag anyone wrote for a song, and
// TagLib would hold all of it in memory.
constexpr quint32 maxTagBytes = 64u << 20;

Kind kindOf(const QString &name)
{
    static const QSet<QString> images = { QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("jpe"), QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("psd"),
        QStringLiteral("jp2"), QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("crw"),
        QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("orf"), QStringLiteral("rw2"),
        QStringLiteral("pef"), QStringLiteral("srw"), QStringLiteral("raf"), QStringLiteral("mrw"),
        QStringLiteral("exv"), QStringLiteral("cr3"), QStringLiteral("jxl") };
    static const QSet<QString> heif = { QStringLiteral("heic"), QStringLiteral("heif"),
        QStringLiteral("hif"), QStringLiteral("avif") };
    static const QSet<QString> videos = { QStringLiteral("mp4"), QStringLiteral("mov"),
        QStringLiteral("m4v"), QStringLiteral("3gp"), QStringLiteral("3g2"), QStringLiteral("mkv"),
        QStringLiteral("webm"), QStringLiteral("avi") };
    static const QSet<QString> audio = { QStringLiteral("mp3"), QStringLiteral("ogg"),
        QStringLiteral("oga"), QStringLiteral("opus"), QStringLiteral("flac"),
        QStringLiteral("m4a"), QStringLiteral("aac"), QStringLiteral("wav"), QStringLiteral("aif"),
        QStringLiteral("aiff"), QStringLiteral("wma"), QStringLiteral("ape"), QStringLiteral("mpc"),
        QStringLiteral("wv"), QStringLiteral("spx") };
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return Kind::None;
    const QString suffix = name.mid(dot + 1).toLower();
    if (images.contains(suffix))
        return Kind::Image;
    if (heif.contains(suffix))
        return Kind::Heif;
    if (videos.contains(suffix))
        return Kind::Video;
    return audio.contains(suffix) ? Kind::Audio : Kind::None;
}

void forwardExiv2Message(int, const char *message)
{
    qDebug() << "Exiv2:" << QString::fromUtf8(message).trimmed();
}

// Once, before the first image: Exiv2's XMP parser must be set up before threads use it.
void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        Exiv2::LogMsg::setHandler(forwardExiv2Message);
        Exiv2::XmpParser::initialize();
        // CR3, HEIF, AVIF and JPEG XL; Exiv2 leaves these containers off until asked.
        Exiv2::enableBMFF(true);
    });
}

QString exifText(const Exiv2::ExifData &exif, const Exiv2::ExifKey &key)
{
    const auto found = exif.findKey(key);
    if (found == exif.end())
        return QString();
    QString text = QString::fromUtf8(QByteArray::fromStdString(found->toString()));
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text.trimmed();
}

// "YYYY:MM:DD HH:MM:SS" as cameras write it, in the time zone of the camera, which is unknown:
// read as local time. Any separators are taken; a date of zeros is no date.
QDateTime exifDate(const QString &text)
{
    if (text.size() < 19)
        return QDateTime();
    const auto number = [&text](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (!text.at(i).isDigit())
                return -1;
            value = value * 10 + text.at(i).digitValue();
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // Kept as UTC with the camera's wall-clock fields: formatting gives them back unchanged, and
    // no conversion to local time takes the C library's lock that the reading threads share.
    return QDateTime(date, time, Qt::UTC);
}

// Exiv2 0.28 hands out unique_ptr where 0.27 had auto_ptr.
#if EXIV2_TEST_VERSION(0, 28, 0)
using IoPointer = Exiv2::BasicIo::UniquePtr;
#else
using IoPointer = Exiv2::BasicIo::AutoPtr;
#endif

// The digits of a sub-second field as a fraction of the second: "42" is 420 ms. -1 for none.
int subSecondMs(const QString &text)
{
    if (text.isEmpty())
        return -1;
    int value = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar digit = i < text.size() ? text.at(i) : QLatin1Char('0');
        if (!digit.isDigit())
            return -1;
        value = value * 10 + digit.digitValue();
    }
    return value;
}

// The fields an Exif block gives, with the sub-seconds that belong to the date that was taken.
void readExif(const Exiv2::ExifData &exif, FileMetadata &fields)
{
    static const Exiv2::ExifKey original("Exif.Photo.DateTimeOriginal");
    static const Exiv2::ExifKey originalSub("Exif.Photo.SubSecTimeOriginal");
    static const Exiv2::ExifKey digitized("Exif.Photo.DateTimeDigitized");
    static const Exiv2::ExifKey digitizedSub("Exif.Photo.SubSecTimeDigitized");
    static const Exiv2::ExifKey maker("Exif.Image.Make");
    static const Exiv2::ExifKey model("Exif.Image.Model");

    fields.taken = exifDate(exifText(exif, original));
    fields.takenSubSecondMs = subSecondMs(exifText(exif, originalSub));
    if (!fields.taken.isValid()) {
        fields.taken = exifDate(exifText(exif, digitized));
        fields.takenSubSecondMs = subSecondMs(exifText(exif, digitizedSub));
    }
    if (!fields.taken.isValid())
        fields.takenSubSecondMs = -1;
    fields.cameraMaker = exifText(exif, maker);
    fields.cameraModel = exifText(exif, model);
}

void readExifSize(const Exiv2::ExifData &exif, FileMetadata &fields)
{
    static const Exiv2::ExifKey pixelWidth("Exif.Photo.PixelXDimension");
    static const Exiv2::ExifKey pixelHeight("Exif.Photo.PixelYDimension");
    fields.width = std::max(exifText(exif, pixelWidth).toInt(), 0);
    fields.height = std::max(exifText(exif, pixelHeight).toInt(), 0);
}

void readImage(Exiv2::Image &image, FileMetadata &fields)
{
    image.readMetadata();
    const Exiv2::ExifData &exif = image.exifData();
    readExif(exif, fields);
    fields.width = std::max(int(image.pixelWidth()), 0);
    fields.height = std::max(int(image.pixelHeight()), 0);
    if (fields.width == 0 || fields.height == 0)
        readExifSize(exif, fields);
}

// Exiv2 also reads videos; their readers are not what a photo renamer needs, and they have
// looped for ever on crafted files. Only pictures get as far as a reader.
bool isPictureType(int type)
{
    static const int pictures[] = { Exiv2::ImageType::jpeg, Exiv2::ImageType::exv,
        Exiv2::ImageType::tiff, Exiv2::ImageType::crw, Exiv2::ImageType::mrw, Exiv2::ImageType::png,
        Exiv2::ImageType::cr2, Exiv2::ImageType::raf, Exiv2::ImageType::orf, Exiv2::ImageType::psd,
        Exiv2::ImageType::gif, Exiv2::ImageType::bmp, Exiv2::ImageType::jp2, Exiv2::ImageType::rw2,
        Exiv2::ImageType::webp, Exiv2::ImageType::bmff };
    return std::find(std::begin(pictures), std::end(pictures), type) != std::end(pictures);
}

template<typename MakeIo> void readImageSafely(MakeIo makeIo, FileMetadata &fields)
{
    setUpExiv2();
    try {
        IoPointer io = makeIo();
        if (!isPictureType(int(Exiv2::ImageFactory::getType(*io)))) {
            fields.problem = QStringLiteral("not a picture the reader takes");
            return;
        }
        auto image = Exiv2::ImageFactory::open(std::move(io));
        if (!image.get())
            throw std::runtime_error("no picture reader for this data");
        readImage(*image, fields);
    } catch (const Exiv2::Error &error) {
        fields.problem = QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        fields.problem = QString::fromUtf8(error.what());
    } catch (...) {
        fields.problem = QStringLiteral("unknown failure of the picture reader");
    }
}

// libheif finds the Exif block of files whose Exif Exiv2 overlooks; Exiv2 decodes it. A file
// where libheif finds none still goes to Exiv2's own reader of the container.
template<typename ReadHeif, typename MakeIo>
void readHeifSafely(ReadHeif readHeif, MakeIo makeIo, FileMetadata &fields)
{
    setUpExiv2();
    const HeifReader::Contents contents = readHeif();
    if (contents.exif.isEmpty()) {
        readImageSafely(makeIo, fields);
        if (!fields.taken.isValid() && !contents.problem.isEmpty())
            fields.problem = contents.problem;
        // libheif's size is that of the primary picture; Exiv2's may be of another item.
        if (contents.width > 0 && contents.height > 0) {
            fields.width = contents.width;
            fields.height = contents.height;
        }
        return;
    }
    try {
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif,
            reinterpret_cast<const Exiv2::byte *>(contents.exif.constData()),
            uint32_t(contents.exif.size()));
        readExif(exif, fields);
        if (contents.width > 0 && contents.height > 0) {
            fields.width = contents.width;
            fields.height = contents.height;
        } else {
            readExifSize(exif, fields);
        }
    } catch (const std::exception &error) {
        fields.problem = QString::fromUtf8(error.what());
    } catch (...) {
        fields.problem = QStringLiteral("unknown failure of the picture reader");
    }
}

QString tagText(const TagLib::String &text)
{
    return QString::fromUtf8(text.toCString(true)).trimmed();
}

// The size an ID3v2 tag at the start of the stream claims, without its header; 0 for none.
quint32 claimedTagSize(TagLib::IOStream &stream)
{
    const TagLib::ByteVector header = stream.readBlock(10);
    stream.seek(0);
    if (header.size() < 10 || !header.startsWith("ID3"))
        return 0;
    quint32 size = 0;
    for (unsigned int i = 6; i < 10; ++i)
        size = (size << 7) | (quint32(uchar(header.at(i))) & 0x7f);
    return size;
}

void readAudio(TagLib::IOStream &stream, FileMetadata &fields)
{
    try {
        if (claimedTagSize(stream) > maxTagBytes) {
            fields.problem = QStringLiteral("the ID3v2 tag claims more than 64 MiB");
            return;
        }
        const TagLib::FileRef file(&stream, false);
        const TagLib::Tag *tag = file.isNull() ? nullptr : file.tag();
        if (!tag) {
            fields.problem = QStringLiteral("not an audio file the tag reader knows");
            return;
        }
        fields.artist = tagText(tag->artist());
        fields.album = tagText(tag->album());
        fields.title = tagText(tag->title());
        fields.track = int(std::min(tag->track(), 9999u));
        fields.year = int(std::min(tag->year(), 9999u));
    } catch (const std::exception &error) {
        fields.problem = QString::fromUtf8(error.what());
    } catch (...) {
        fields.problem = QStringLiteral("unknown failure of the tag reader");
    }
}

} // namespace

namespace MetadataReader {

bool fileStamp(const QString &path, qint64 &size, QDateTime &modified)
{
#ifdef Q_OS_LINUX
    // Not QFileInfo: its local times take the C library's time-zone lock, for every file.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size = qint64(status.st_size);
    modified = QDateTime::fromMSecsSinceEpoch(
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, Qt::UTC);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    size = info.size();
    modified = info.lastModified().toUTC();
#endif
    return true;
}

qint64 readCost(const QString &path)
{
    // Measured peaks: a tag of text takes about five times its size, one of a picture one and a
    // half; a picture's fields and another audio file's tags stay within a few MiB.
    constexpr qint64 baseCost = 4 << 20;
    constexpr qint64 tagFactor = 5;
    switch (kindOf(path.mid(path.lastIndexOf(u'/') + 1))) {
    case Kind::None:
        return 0;
    case Kind::Image:
    case Kind::Heif:
    case Kind::Video: // the headers only; a long film's index stays within a few MiB
        return baseCost;
    case Kind::Audio:
        break;
    }
    qint64 size = 0;
    QDateTime modified;
    // Nothing else is opened: a pipe would block.
    if (!fileStamp(path, size, modified))
        return 0;
    TagLib::FileStream stream(QFile::encodeName(path).constData(), true);
    const quint32 claimed = stream.isOpen() ? claimedTagSize(stream) : 0;
    // A larger tag is refused unread.
    return baseCost + (claimed <= maxTagBytes ? tagFactor * qint64(claimed) : 0);
}

FileMetadata readFile(const QString &path)
{
    FileMetadata fields;
    if (!fileStamp(path, fields.size, fields.modified)) {
        fields.size = -1;
        fields.problem = QStringLiteral("not a readable file");
        qDebug() << "metadata of" << path << "not read:" << fields.problem;
        return fields;
    }
    const QByteArray encoded = QFile::encodeName(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    switch (kindOf(path.mid(slash + 1))) {
    case Kind::Image:
        readImageSafely(
            [&encoded] {
                // A file of its own, so that no path is ever taken for an address on the web.
                return IoPointer(new Exiv2::FileIo(encoded.toStdString()));
            },
            fields);
        break;
    case Kind::Heif:
        readHeifSafely([&path] { return HeifReader::readFile(path); },
            [&encoded] { return IoPointer(new Exiv2::FileIo(encoded.toStdString())); }, fields);
        break;
    case Kind::Video:
        VideoReader::readFile(path, fields);
        break;
    case Kind::Audio: {
        TagLib::FileStream stream(encoded.constData(), true);
        if (stream.isOpen())
            readAudio(stream, fields);
        else
            fields.problem = QStringLiteral("cannot be opened");
        break;
    }
    case Kind::None:
        break;
    }
    if (!fields.problem.isEmpty())
        qDebug() << "metadata of" << path << "not read:" << fields.problem;
    return fields;
}

FileMetadata readData(const QByteArray &data, const QString &name)
{
    FileMetadata fields;
    fields.size = data.size();
    switch (kindOf(name)) {
    case Kind::Image:
        readImageSafely(
            [&data] {
                return IoPointer(new Exiv2::MemIo(
                    reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size())));
            },
            fields);
        break;
    case Kind::Heif:
        readHeifSafely([&data] { return HeifReader::readData(data); },
            [&data] {
                return IoPointer(new Exiv2::MemIo(
                    reinterpret_cast<const Exiv2::byte *>(data.constData()), long(data.size())));
            },
            fields);
        break;
    case Kind::Video:
        VideoReader::readData(data, fields);
        break;
    case Kind::Audio: {
        TagLib::ByteVectorStream stream(TagLib::ByteVector(data.constData(), uint(data.size())));
        readAudio(stream, fields);
        break;
    }
    case Kind::None:
        break;
    }
    return fields;
}

} // namespace MetadataReader
