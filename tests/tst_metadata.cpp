/*
 * Builds a set of photo, video, audio and text files in a temporary folder and checks what is read
 * from them, how the values become parts of file names, and how the reading is scheduled. The
 * fixtures are made once, before the tests, partly byte by byte and partly with Qt, Exiv2, TagLib
 * and command-line tools. Table-driven tests then hand fields to an InsertMetadataEntry through a
 * fixed source, which leaves caching out of it. Further tests drive the cache and its memory
 * budget with threads and signals, and the last two go through the main window. Tests that alter a
 * file work on a copy, since the fixtures are shared.
 */
#include "config/configkey.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"
#include "metadata/metadatacache.h"
#include "metadata/metadatareader.h"
#include "metadata/metadatasource.h"
#include "metadata/readbudget.h"
#include "rules/insertmetadataentry.h"
#include "rules/ruleentry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <memory>
#include <thread>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#include <taglib/fileref.h>
#include <taglib/tag.h>

using namespace Qt::StringLiterals;
using Field = InsertMetadataEntry::Field;

// QtTest passes table columns around as QVariant, so these two types have to be known to the
// meta-type system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(FileMetadata)
Q_DECLARE_METATYPE(InsertMetadataEntry::Field)

namespace {

// The same moment as the DateTimeOriginal written into exif.jpg. Exif dates carry no zone here,
// and UTC keeps the clock's digits as they are, whatever the local zone.
const QDateTime takenDate(QDate(2021, 7, 4), QTime(15, 30, 12), Qt::UTC);

// Qt encodes the picture first and Exiv2 then adds the fields to the finished file. With an empty
// list the second step is left out, so the file has no Exif fields at all. The size of 8 by 6 is
// what the width and height rows expect.
bool writeJpeg(const QString &path, const QList<std::pair<const char *, const char *>> &exif)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (!image.save(path, "JPEG"))
        return false;
    if (exif.isEmpty())
        return true;
    auto file = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    // Exiv2 writes back what the image object holds, so the file's present metadata is loaded
    // before the Exif part is replaced. Exiv2 reports errors by throwing, so the final return is
    // reached only after a successful write.
    file->readMetadata();
    Exiv2::ExifData data;
    for (const auto &[key, value] : exif)
        data[key] = std::string(value);
    file->setExifData(data);
    file->writeMetadata();
    return true;
}

// Runs one of the tools the tests make their photo and video fixtures with.
bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Tools report errors on either channel. Merged, both end up in the warning below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait is limited to two minutes. It also fails when the program could not be started, in
    // which case the output is empty and errorString() gives the reason. A crash and a non-zero
    // exit code count as failures too.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << process.readAll()
                             << process.errorString();
        return false;
    }
    return true;
}

bool writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A short write counts as a failure, not only a refused one. The file is closed when the QFile
    // goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Puts the highest byte first: 258 in 4 bytes becomes 00 00 01 02. Bits that do not fit into the
// given number of bytes are dropped.
QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray data;
    for (int i = bytes - 1; i >= 0; --i)
        data += char((value >> (8 * i)) & 0xff);
    return data;
}

// Makes one box of an ISO media file: length, type, content. The length includes its own 8 bytes
// of header, so 100 bytes of content give 108. Boxes are nested by building the inner one first,
// as the outer length depends on it. The type must have four characters, because exactly four are
// copied.
QByteArray box(const char *type, const QByteArray &payload)
{
    return bigEndian(quint64(8 + payload.size()), 4) + QByteArray(type, 4) + payload;
}

// A CR3 as far as its metadata goes: the Canon box in the movie box, whose first block holds the
// TIFF structure of the Exif fields.
bool writeCr3(const QString &path, const char *taken)
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = std::string("Canon");
    exif["Exif.Photo.DateTimeOriginal"] = std::string(taken);
    Exiv2::Blob tiff;
    Exiv2::ExifParser::encode(tiff, Exiv2::littleEndian, exif);
    const QByteArray cmt1(reinterpret_cast<const char *>(tiff.data()), qsizetype(tiff.size()));
    // A uuid box starts its content with 16 bytes that say which kind it is, so these go ahead of
    // the CMT1 box.
    const QByteArray canon = QByteArray::fromHex("85c0b687820f11e08111f4ce462b6a48");
    // The text holds zero bytes, so its length of 16 is given explicitly. Without it the array
    // would end at the first zero.
    const QByteArray data = box("ftyp", QByteArray("crx \0\0\0\1crx isom", 16))
        + box("moov", box("uuid", canon + box("CMT1", cmt1)));
    return writeBytes(path, data);
}

// An MPEG-1 Layer III stream of a few silent frames (128 kbit/s, 44.1 kHz), then TagLib's own
// writing for the tags.
bool writeMp3(const QString &path, bool tagged)
{
    QByteArray frames;
    // A frame at this bit rate and sampling rate is 144 * 128000 / 44100 = 417 bytes long, rounded
    // down: 4 of header and 413 of zeros. The next header has to start exactly there for the
    // stream to hold together.
    for (int i = 0; i < 4; ++i)
        frames += QByteArray("\xff\xfb\x90\x64", 4) + QByteArray(413, '\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(frames) != frames.size())
        return false;
    // TagLib opens the file by its name, so the frames must have left Qt's buffer first.
    file.close();
    if (!tagged)
        return true;
    TagLib::FileRef ref(QFile::encodeName(path).constData());
    if (ref.isNull())
        return false;
    // The slash in the title and the one-digit track are there for the table: they are expected as
    // "Song_One" and "03".
    ref.tag()->setArtist(TagLib::String("The Band", TagLib::String::UTF8));
    ref.tag()->setAlbum(TagLib::String("Live", TagLib::String::UTF8));
    ref.tag()->setTitle(TagLib::String("Song/One", TagLib::String::UTF8));
    ref.tag()->setTrack(3);
    ref.tag()->setYear(1999);
    return ref.save();
}

// The CRC-32 of the Ogg format: highest bit first, starting from 0 and without a final inversion.
// The more common zip variant differs in all three, so a library's crc32 would give pages that
// readers reject.
quint32 oggChecksum(const QByteArray &page)
{
    quint32 crc = 0;
    for (const char byte : page) {
        crc ^= quint32(uchar(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// The counterpart of bigEndian() with the lowest byte first: 258 in 4 bytes becomes 02 01 00 00.
// Ogg and Vorbis store their numbers this way.
QByteArray littleEndian(quint64 value, int bytes)
{
    QByteArray data;
    for (int i = 0; i < bytes; ++i)
        data += char((value >> (8 * i)) & 0xff);
    return data;
}

// Puts whole packets into one Ogg page. The number of lacing values is stored in a single byte, so
// the packets of a page may need 255 of them at most, which is a little under 64 KiB of data.
QByteArray oggPage(const QList<QByteArray> &packets, int sequence, char type)
{
    QByteArray lacing;
    QByteArray body;
    for (const QByteArray &packet : packets) {
        // A packet's length is written as a run of 255s and a smaller last value that ends it. 600
        // bytes become 255, 255, 90, and exactly 255 bytes become 255, 0. The closing 0 is needed,
        // or the packet would run on into the next one.
        lacing += QByteArray(packet.size() / 255, char(255)) + char(packet.size() % 255);
        body += packet;
    }
    // The position of 0 and the stream number 7 are the same on each page. The stream number ties
    // the pages together, while the sequence number tells them apart.
    QByteArray page = QByteArray("OggS\0", 5) + type + littleEndian(0, 8) + littleEndian(7, 4)
        + littleEndian(quint64(sequence), 4) + littleEndian(0, 4) + char(lacing.size()) + lacing
        + body;
    // The checksum is taken over the page while its own field still holds zeros, and is then put
    // in. The field starts at byte 22: 5 for the mark and version, 1 for the type, 8 for the
    // position, 4 for the stream and 4 for the sequence number.
    const QByteArray crc = littleEndian(oggChecksum(page), 4);
    page.replace(22, 4, crc);
    return page;
}

// An Ogg Vorbis file written byte by byte: its three header packets, which is all a tag reader
// looks at, and one empty audio page.
bool writeOgg(const QString &path, const QStringList &comments)
{
    // The first header has a fixed length of 30 bytes: the mark, a version of 0, one channel, the
    // sampling rate, three bit rates of which only the middle one is given, the block sizes and a
    // closing bit.
    const QByteArray identification = QByteArray("\x01vorbis", 7) + littleEndian(0, 4) + char(1)
        + littleEndian(44100, 4) + littleEndian(0, 4) + littleEndian(128000, 4) + littleEndian(0, 4)
        + char(0xb8) + char(1);
    QByteArray comment = QByteArray("\x03vorbis", 7) + littleEndian(4, 4) + "test"
        + littleEndian(quint64(comments.size()), 4);
    // Lengths count UTF-8 bytes and not characters. "ARTIST=Ünïcode\nBand" has 19 characters but
    // 21 bytes, and a length of 19 would make the reader start the next comment two bytes early.
    for (const QString &text : comments)
        comment += littleEndian(quint64(text.toUtf8().size()), 4) + text.toUtf8();
    comment += char(1);
    const QByteArray setup = QByteArray("\x05vorbis", 7) + QByteArray(8, '\0');
    // The identification packet stands alone on the first page, as Ogg Vorbis demands. The types
    // 0x02 and 0x04 mark the first and the last page of the stream.
    const QByteArray data = oggPage({ identification }, 0, 0x02)
        + oggPage({ comment, setup }, 1, 0x00) + oggPage({ QByteArray(1, '\0') }, 2, 0x04);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Fields handed out as given; a path without fields is still being read.
class FixedSource final : public MetadataSource
{
public:
    // The pointer leads into the hash and holds only as long as the hash is left alone. The lookup
    // does not insert anything, so an unknown path stays unknown and the entry reports it as
    // pending.
    const FileMetadata *fields(const QString &path) override
    {
        const auto found = files.constFind(path);
        return found == files.cend() ? nullptr : &*found;
    }

    // Keyed by the path exactly as the RuleContext gives it. A bare file name serves as well as a
    // full path, as long as both sides use the same text.
    QHash<QString, FileMetadata> files;
};

// An empty format means the entry's own default here and is not passed on. A test that wants a
// really empty format has to set dateFormat itself. An empty fallback, in contrast, is set like
// any other.
InsertMetadataEntry entryFor(Field field, const QString &format, const QString &fallback)
{
    InsertMetadataEntry entry;
    entry.field = field;
    if (!format.isEmpty())
        entry.dateFormat = format;
    entry.fallback = fallback;
    return entry;
}

// Closes the rename report as soon as it opens.
class ReportCloser final : public QObject
{
public:
    ReportCloser()
    {
        // A timer also fires inside a dialog's own event loop, so the box is closed even if the
        // click that opened it has not returned yet. Without an active modal widget the cast gives
        // null and the tick does nothing. Modal widgets that are not message boxes are left open.
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = true;
                box->reject();
            }
        });
        timer.start(10);
    }
    // Tells the test that a box really came up, so that a run without a report does not pass
    // unnoticed.
    bool seen = false;

private:
    QTimer timer;
};

} // namespace

// QtTest runs initTestCase() once before everything else and calls each _data() method ahead of
// the test it belongs to. If initTestCase() fails, the tests are not run, so they can count on the
// fixtures.
class TestMetadata final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void readsFields_data();
    void readsFields();
    void formatsFields_data();
    void formatsFields();
    void appliesDateOptions_data();
    void appliesDateOptions();
    void writesDatesAsQDateTime_data();
    void writesDatesAsQDateTime();
    void describesEntry_data();
    void describesEntry();
    void cacheReadsOnceAndAgainWhenTouched();
    void cacheGivesUpAStuckRead_data();
    void cacheGivesUpAStuckRead();
    void budgetLetsLargeReadsWaitTheirTurn();
    void budgetWaitCanBeCancelled();
    void previewFillsInAndRunUsesCurrentFields();
    void sortsByDateTakenWithUndatedLast();

private:
    // Only puts the path together, without looking whether the file exists. The row for a missing
    // file relies on that.
    QString fixture(const QString &name) const { return fixtures.filePath(name); }
    void writePhotosAndVideos();

    // Holds the files that the tests read or copy. The second folder becomes the working
    // directory, so that files written to relative paths do not mix with the fixtures. Both are
    // removed along with the test object.
    QTemporaryDir fixtures;
    QTemporaryDir dataDir;
};

void TestMetadata::initTestCase()
{
    // The videos' UTC dates are written in local time: Central European, an hour or two ahead.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Has the C library take over the changed variable, which it may have evaluated before. It
    // comes ahead of the first use of local time, and the dates of modification below depend on it
    // too.
    tzset();
    // From here on the standard locations lead to separate test folders, so that the user's own
    // settings are neither read nor changed. That is why it stands before the first use of the
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dataDir.isValid() && fixtures.isValid());
    QVERIFY(QDir::setCurrent(dataDir.path()));
    ConfigStore::instance()->set(VersionCheckAuto, false);

    // Original and digitized date differ, and the table expects the original one of 2021, so this
    // also checks which of them goes first. The slash in the model has to turn into an underscore
    // in a file name.
    QVERIFY(writeJpeg(fixture(u"exif.jpg"_s),
        { { "Exif.Photo.DateTimeOriginal", "2021:07:04 15:30:12" },
            { "Exif.Photo.DateTimeDigitized", "2020:01:01 00:00:00" },
            { "Exif.Image.Make", "Canon" }, { "Exif.Image.Model", "EOS 5D/II" } }));
    QVERIFY(writeJpeg(fixture(u"digitized.jpg"_s),
        { { "Exif.Photo.DateTimeDigitized", "2019:12:31 23:59:58" } }));
    // The field is there, but 0000:00:00 is not a date. It has to count as missing and not give a
    // name made of zeros.
    QVERIFY(writeJpeg(
        fixture(u"zero-date.jpg"_s), { { "Exif.Photo.DateTimeOriginal", "0000:00:00 00:00:00" } }));
    QVERIFY(writeJpeg(fixture(u"plain.jpg"_s), {}));
    QVERIFY(QImage(5, 3, QImage::Format_ARGB32).save(fixture(u"image.png"_s), "PNG"));
    QVERIFY(writeMp3(fixture(u"tagged.mp3"_s), true));
    QVERIFY(writeMp3(fixture(u"untagged.mp3"_s), false));
    // The line break within the artist is intended: control characters must not get into a file
    // name, and the expected text has an underscore in its place.
    QVERIFY(writeOgg(fixture(u"tagged.ogg"_s),
        { u"ARTIST=Ünïcode\nBand"_s, u"TITLE=Night"_s, u"ALBUM=Dark"_s, u"TRACKNUMBER=12"_s,
            u"DATE=2003"_s }));
    QVERIFY(writeOgg(fixture(u"untagged.ogg"_s), {}));

    QFile exif(fixture(u"exif.jpg"_s));
    QVERIFY(exif.open(QIODevice::ReadOnly));
    const QByteArray head = exif.read(60); // cut off inside the Exif block
    QFile truncated(fixture(u"truncated.jpg"_s));
    QVERIFY(truncated.open(QIODevice::WriteOnly) && truncated.write(head) == head.size());
    truncated.close();
    // An ID3v2 tag that claims 256 MiB in a file of a hundred bytes.
    QFile huge(fixture(u"huge-tag.mp3"_s));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // The length in an ID3v2 header uses only 7 bits of each byte, so four times 7f is 2^28 - 1 =
    // 268435455. A reader that trusted it would set aside that much memory for a tag of 100 bytes.
    huge.write(QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + QByteArray(100, 'x'));
    huge.close();
    // A video that Exiv2 takes for a video by its content whatever its name, and whose blocks
    // once sent Exiv2's video reader round in circles.
    const QByteArray video = QByteArray::fromHex(
        "3026b2758e66cf11a6d900aa0062ce6c010007d30011797979792d4d000000000000000000004d2d"
        "640011797979792d4d4d2c64645f48486dd3007979112d79794d0000000000004d2d640011797900"
        "0000000000000000004d2d640011797979792d4d4d2c64645f006d7373ffd8ffe0000000004d2d64"
        "0011797979792d4d4d00002c00000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000800000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000004d4d2c64645f48486dd800");
    QFile videoFile(fixture(u"video.jpg"_s));
    QVERIFY(videoFile.open(QIODevice::WriteOnly) && videoFile.write(video) == video.size());
    videoFile.close();
    // A QVERIFY that fails in there returns from that method only. The failure is recorded all the
    // same, and the steps below still run.
    writePhotosAndVideos();

    QFile text(fixture(u"notes.txt"_s));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("12345") == 5);
    // The bytes have to be on disk before the date is set. Written later, on closing, they would
    // give the file the current time again.
    text.flush();
    // Local time, without a zone. The row for the date modified expects these very digits back, so
    // the entry must turn the date into local time again.
    QVERIFY(text.setFileTime(
        QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)), QFileDevice::FileModificationTime));
}

// Phone and camera photos and videos as the tools of others write them.
void TestMetadata::writePhotosAndVideos()
{
    // A picture of 64 by 48 without any date, the source of the files that start undated. The
    // tools called below must be found in the search path, otherwise the setup fails and no test
    // is run.
    const QString png = fixture(u"source.png"_s);
    QVERIFY(QImage(64, 48, QImage::Format_RGB32).save(png, "PNG"));
    // A JPEG's Exif goes along into the HEIC and the AVIF heif-enc makes of it.
    const QString jpeg = fixture(u"burst.jpg"_s);
    // The HEIC made of this keeps the 8 by 6 pixels of writeJpeg(), which its width row checks.
    // The fraction of a second must not show up in a name with the default format.
    QVERIFY(writeJpeg(jpeg,
        { { "Exif.Photo.DateTimeOriginal", "2023:05:06 07:08:09" },
            { "Exif.Photo.SubSecTimeOriginal", "42" }, { "Exif.Image.Make", "Apple" } }));
    QVERIFY(
        runTool(u"heif-enc"_s, { u"-q"_s, u"50"_s, jpeg, u"-o"_s, fixture(u"IMG_4711.HEIC"_s) }));
    QVERIFY(runTool(u"heif-enc"_s, { u"-A"_s, jpeg, u"-o"_s, fixture(u"from-jpeg.avif"_s) }));
    // A HEIC that heif-enc makes without Exif, dated by exiftool afterwards.
    QVERIFY(runTool(u"heif-enc"_s, { png, u"-o"_s, fixture(u"exiftool.heic"_s) }));
    // The option -overwrite_original keeps exiftool from leaving a second copy of the old file
    // beside the new one.
    QVERIFY(runTool(u"exiftool"_s,
        { u"-q"_s, u"-overwrite_original"_s, u"-DateTimeOriginal=2022:01:02 03:04:05"_s,
            fixture(u"exiftool.heic"_s) }));
    QVERIFY(runTool(u"heif-enc"_s, { png, u"-o"_s, fixture(u"undated.heif"_s) }));
    QVERIFY(runTool(u"cjxl"_s, { png, fixture(u"photo.jxl"_s) }));
    // Here -m is added, which has exiftool go on after minor errors instead of refusing to write.
    QVERIFY(runTool(u"exiftool"_s,
        { u"-q"_s, u"-m"_s, u"-overwrite_original"_s, u"-DateTimeOriginal=2021:03:04 05:06:07"_s,
            fixture(u"photo.jxl"_s) }));
    // The last second of a leap day. If a photo's time were shifted from UTC to local time as a
    // video's is, the result would be the 1st of March at 00:59:59.
    QVERIFY(writeCr3(fixture(u"IMG_0001.CR3"_s), "2020:02:29 23:59:59"));

    // Videos: QuickTime and Matroska keep UTC, AVI the camera's clock.
    const QStringList source
        = { u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=red:s=64x48:d=2:r=5"_s };
    // Options apply to the file named next, so these go between the input and the output. With -y
    // an existing file is overwritten without a question that nobody would answer.
    const QStringList utc = { u"-metadata"_s, u"creation_time=2024-07-01T22:30:15Z"_s, u"-y"_s };
    // Comes before the other videos, most of which are copied from this one without encoding it
    // again.
    QVERIFY(runTool(u"ffmpeg"_s,
        source + QStringList{ u"-c:v"_s, u"libx264"_s } + utc
            + QStringList{ fixture(u"clip.mp4"_s) }));
    const std::pair<QString, QString> copies[]
        = { { u"clip.MOV"_s, u"mov"_s }, { u"clip.m4v"_s, u"mp4"_s }, { u"clip.3gp"_s, u"3gp"_s },
              { u"clip.mkv"_s, u"matroska"_s } };
    // Only the container changes, so a wrong date in one row points to the reading of that
    // container. The format is named with -f and thus does not depend on the case or the kind of
    // the file's ending.
    for (const auto &[name, format] : copies)
        QVERIFY(runTool(u"ffmpeg"_s,
            QStringList{ u"-v"_s, u"error"_s, u"-i"_s, fixture(u"clip.mp4"_s), u"-c"_s, u"copy"_s,
                u"-f"_s, format }
                + utc + QStringList{ fixture(name) }));
    // WebM does not take the H.264 stream of clip.mp4, so this one is encoded from the generated
    // picture with VP8.
    QVERIFY(runTool(u"ffmpeg"_s,
        source + QStringList{ u"-c:v"_s, u"libvpx"_s } + utc
            + QStringList{ fixture(u"clip.webm"_s) }));
    // The date is given as plain text without a zone. The table expects 22:30:15 unchanged, where
    // the other videos move on to the next day.
    QVERIFY(runTool(u"ffmpeg"_s,
        { u"-v"_s, u"error"_s, u"-i"_s, fixture(u"clip.mp4"_s), u"-c"_s, u"copy"_s, u"-metadata"_s,
            u"date=2024-07-01 22:30:15"_s, u"-y"_s, fixture(u"clip.avi"_s) }));
    // A value of -1 keeps ffmpeg from taking over the metadata of clip.mp4, whose date would
    // otherwise be copied along.
    QVERIFY(runTool(u"ffmpeg"_s,
        { u"-v"_s, u"error"_s, u"-i"_s, fixture(u"clip.mp4"_s), u"-c"_s, u"copy"_s,
            u"-map_metadata"_s, u"-1"_s, u"-y"_s, fixture(u"undated.mp4"_s) }));

    // Broken ones: cut off, a table of atoms that lies, an element that claims petabytes.
    QFile heic(fixture(u"IMG_4711.HEIC"_s));
    QVERIFY(heic.open(QIODevice::ReadOnly));
    QVERIFY(writeBytes(fixture(u"truncated.heic"_s), heic.read(heic.size() / 3)));
    QFile mov(fixture(u"clip.MOV"_s));
    QVERIFY(mov.open(QIODevice::ReadOnly));
    QByteArray corrupt = mov.readAll();
    // The length of an atom stands in the four bytes before its name. The loop first changes that
    // of "moov" and then those of the "trak" atoms behind it, each to almost 2 GiB. The contents
    // stay as they were, which is why the table still expects the width of 64.
    for (qsizetype at = corrupt.indexOf("moov"); at >= 0; at = corrupt.indexOf("trak", at + 4))
        corrupt.replace(at - 4, 4, bigEndian(0x7ffffff0u, 4));
    QVERIFY(writeBytes(fixture(u"corrupt.mov"_s), corrupt));
    QFile mkv(fixture(u"clip.mkv"_s));
    QVERIFY(mkv.open(QIODevice::ReadOnly));
    // The real beginning of the file stays, so that it is still taken for Matroska. The element
    // after it claims far more than the 32 bytes that follow, and no date comes before it.
    QByteArray huge = mkv.read(64);
    huge += QByteArray::fromHex("1254c367") + QByteArray::fromHex("01ffffffffffff00")
        + QByteArray(32, 'x');
    QVERIFY(writeBytes(fixture(u"huge-element.mkv"_s), huge));
    // A video of 4 GiB (a sparse file) whose index comes after its data: only the index is read.
    QFile small(fixture(u"clip.mp4"_s));
    QVERIFY(small.open(QIODevice::ReadOnly));
    const QByteArray boxes = small.readAll();
    QFile big(fixture(u"big.mp4"_s));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // Walks over the top-level boxes of the small video and copies them one by one, except that
    // the media data is stretched. The condition makes sure that length and type can be read.
    for (qsizetype at = 0; at + 8 <= boxes.size();) {
        const qsizetype size = qsizetype(boxes.mid(at, 4).toHex().toUInt(nullptr, 16));
        // A length below 8 would not even cover the box's own header, and with 0 the loop would
        // never move on.
        QVERIFY(size >= 8);
        if (boxes.mid(at + 4, 4) == "mdat") {
            const qint64 start = big.pos();
            const qint64 length = qint64(1) << 32;
            // A length of 4 GiB does not fit into 32 bits. The value 1 in its place says that the
            // real length follows the type in 64 bits, which makes the header 16 bytes long
            // instead of 8.
            QVERIFY(big.write(bigEndian(1, 4) + "mdat" + bigEndian(quint64(length), 8)) == 16);
            QVERIFY(big.write(boxes.mid(at + 8, size - 8)) == size - 8);
            // Skips to the claimed end of the box without writing. The next box written there
            // makes the file grow, and the gap takes up hardly any disk space where the file
            // system knows sparse files.
            QVERIFY(big.seek(start + length));
        } else {
            QVERIFY(big.write(boxes.mid(at, size)) == size);
        }
        // The step is the box's length in the small file, not the stretched one.
        at += size;
    }
    // Closing writes what is still buffered, so that the size below is the final one. It must
    // exceed 4 GiB, as only a box written behind the gap can bring it there.
    big.close();
    QVERIFY(QFileInfo(big).size() > (qint64(1) << 32));
}

// An empty format stands for the default one. The test takes a row whose expected text equals its
// fallback as one with a missing field, so a fallback must never be the same as the value that is
// really read.
void TestMetadata::readsFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");

    QTest::newRow("taken") << u"exif.jpg"_s << Field::DateTaken << QString() << u"-"_s
                           << u"2021-07-04_153012"_s;
    // Letters in single quotes are taken as they are, so "at" stays a word and its "a" is not read
    // as a part of the time.
    QTest::newRow("taken, own format") << u"exif.jpg"_s << Field::DateTaken << u"dd.MM.yy 'at' H"_s
                                       << u"-"_s << u"04.07.21 at 15"_s;
    QTest::newRow("taken, slash in format")
        << u"exif.jpg"_s << Field::DateTaken << u"yyyy/MM"_s << u"-"_s << u"2021_07"_s;
    QTest::newRow("taken, digitized only")
        << u"digitized.jpg"_s << Field::DateTaken << QString() << u"-"_s << u"2019-12-31_235958"_s;
    QTest::newRow("taken, zero date")
        << u"zero-date.jpg"_s << Field::DateTaken << QString() << u"-"_s << u"-"_s;
    QTest::newRow("taken, no exif")
        << u"plain.jpg"_s << Field::DateTaken << QString() << u"no date"_s << u"no date"_s;
    QTest::newRow("maker") << u"exif.jpg"_s << Field::CameraMaker << QString() << u"-"_s
                           << u"Canon"_s;
    QTest::newRow("model, slash") << u"exif.jpg"_s << Field::CameraModel << QString() << u"-"_s
                                  << u"EOS 5D_II"_s;
    QTest::newRow("maker, no exif")
        << u"plain.jpg"_s << Field::CameraMaker << QString() << QString() << QString();
    QTest::newRow("jpeg width") << u"plain.jpg"_s << Field::Width << QString() << u"-"_s << u"8"_s;
    QTest::newRow("jpeg height") << u"exif.jpg"_s << Field::Height << QString() << u"-"_s << u"6"_s;
    QTest::newRow("png width") << u"image.png"_s << Field::Width << QString() << u"-"_s << u"5"_s;
    QTest::newRow("png taken") << u"image.png"_s << Field::DateTaken << QString() << u"-"_s
                               << u"-"_s;
    // The maker was written to the original, but the Exif block ends too early. The row asks for
    // the fallback, not for half a value or a crash.
    QTest::newRow("truncated jpeg")
        << u"truncated.jpg"_s << Field::CameraMaker << QString() << u"broken"_s << u"broken"_s;
    QTest::newRow("video named as a picture")
        << u"video.jpg"_s << Field::DateTaken << QString() << u"none"_s << u"none"_s;
    QTest::newRow("mp3 artist") << u"tagged.mp3"_s << Field::Artist << QString() << u"-"_s
                                << u"The Band"_s;
    QTest::newRow("mp3 title, slash")
        << u"tagged.mp3"_s << Field::Title << QString() << u"-"_s << u"Song_One"_s;
    QTest::newRow("mp3 album") << u"tagged.mp3"_s << Field::Album << QString() << u"-"_s
                               << u"Live"_s;
    // Track numbers are filled up to two digits, so that names sort in the order of the tracks.
    QTest::newRow("mp3 track") << u"tagged.mp3"_s << Field::Track << QString() << u"-"_s << u"03"_s;
    QTest::newRow("mp3 year") << u"tagged.mp3"_s << Field::Year << QString() << u"-"_s << u"1999"_s;
    QTest::newRow("mp3 without tags")
        << u"untagged.mp3"_s << Field::Artist << QString() << u"unknown"_s << u"unknown"_s;
    QTest::newRow("mp3 huge tag") << u"huge-tag.mp3"_s << Field::Artist << QString() << u"unknown"_s
                                  << u"unknown"_s;
    QTest::newRow("ogg artist, control character")
        << u"tagged.ogg"_s << Field::Artist << QString() << u"-"_s << u"Ünïcode_Band"_s;
    QTest::newRow("ogg track") << u"tagged.ogg"_s << Field::Track << QString() << u"-"_s << u"12"_s;
    QTest::newRow("ogg year") << u"tagged.ogg"_s << Field::Year << QString() << u"-"_s << u"2003"_s;
    QTest::newRow("ogg without tags")
        << u"untagged.ogg"_s << Field::Title << QString() << u"?"_s << u"?"_s;
    const QString photoDate = u"2023-05-06_070809"_s;
    QTest::newRow("heic, exif from a jpeg, upper case")
        << u"IMG_4711.HEIC"_s << Field::DateTaken << QString() << u"-"_s << photoDate;
    QTest::newRow("heic width") << u"IMG_4711.HEIC"_s << Field::Width << QString() << u"-"_s
                                << u"8"_s;
    QTest::newRow("heic maker") << u"IMG_4711.HEIC"_s << Field::CameraMaker << QString() << u"-"_s
                                << u"Apple"_s;
    QTest::newRow("avif, exif from a jpeg")
        << u"from-jpeg.avif"_s << Field::DateTaken << QString() << u"-"_s << photoDate;
    QTest::newRow("heic dated by exiftool")
        << u"exiftool.heic"_s << Field::DateTaken << QString() << u"-"_s << u"2022-01-02_030405"_s;
    QTest::newRow("heif without exif")
        << u"undated.heif"_s << Field::DateTaken << QString() << u"none"_s << u"none"_s;
    QTest::newRow("heif without exif, height")
        << u"undated.heif"_s << Field::Height << QString() << u"-"_s << u"48"_s;
    QTest::newRow("truncated heic")
        << u"truncated.heic"_s << Field::DateTaken << QString() << u"broken"_s << u"broken"_s;
    QTest::newRow("jpeg xl dated by exiftool")
        << u"photo.jxl"_s << Field::DateTaken << QString() << u"-"_s << u"2021-03-04_050607"_s;
    QTest::newRow("cr3") << u"IMG_0001.CR3"_s << Field::DateTaken << QString() << u"-"_s
                         << u"2020-02-29_235959"_s;
    // 22:30:15 UTC on the 1st of July is half past midnight of the 2nd in summer time.
    const QString videoDate = u"2024-07-02_003015"_s;
    // big.mp4 is among them: its date sits behind the 4 GiB of media data.
    for (const QString &name : { u"clip.mp4"_s, u"clip.MOV"_s, u"clip.m4v"_s, u"clip.3gp"_s,
             u"clip.mkv"_s, u"clip.webm"_s, u"big.mp4"_s })
        QTest::addRow("%s taken", qPrintable(name))
            << name << Field::DateTaken << QString() << u"-"_s << videoDate;
    QTest::newRow("avi taken, the camera's clock")
        << u"clip.avi"_s << Field::DateTaken << QString() << u"-"_s << u"2024-07-01_223015"_s;
    QTest::newRow("mp4 width") << u"clip.mp4"_s << Field::Width << QString() << u"-"_s << u"64"_s;
    QTest::newRow("mkv height") << u"clip.mkv"_s << Field::Height << QString() << u"-"_s << u"48"_s;
    QTest::newRow("mov duration") << u"clip.MOV"_s << Field::Duration << QString() << u"-"_s
                                  << u"2"_s;
    QTest::newRow("webm duration")
        << u"clip.webm"_s << Field::Duration << QString() << u"-"_s << u"2"_s;
    QTest::newRow("mp4 without a date")
        << u"undated.mp4"_s << Field::DateTaken << QString() << u"none"_s << u"none"_s;
    // What can still be read of it is read.
    QTest::newRow("mov with a lying atom table")
        << u"corrupt.mov"_s << Field::Width << QString() << u"broken"_s << u"64"_s;
    QTest::newRow("mkv with a gigantic element")
        << u"huge-element.mkv"_s << Field::DateTaken << QString() << u"broken"_s << u"broken"_s;
    QTest::newRow("size") << u"notes.txt"_s << Field::Size << QString() << u"-"_s << u"5"_s;
    QTest::newRow("modified") << u"notes.txt"_s << Field::Modified << u"yyyyMMdd-HHmmss"_s << u"-"_s
                              << u"20240229-080910"_s;
    QTest::newRow("text file has no tags")
        << u"notes.txt"_s << Field::Artist << QString() << u"-"_s << u"-"_s;
    // The file is never created. Its size has to be missing and not 0, which is a valid size that
    // formatsFields() covers with a row of its own.
    QTest::newRow("missing file") << u"gone.jpg"_s << Field::Size << QString() << u"gone"_s
                                  << u"gone"_s;
}

void TestMetadata::readsFields()
{
    QFETCH(QString, file);
    QFETCH(Field, field);
    QFETCH(QString, format);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);

    FixedSource source;
    // Calls the reader directly, without the cache and its threads. The fields are stored under
    // the bare name, the same that the context below looks up.
    source.files.insert(file, MetadataReader::readFile(fixture(file)));
    const InsertMetadataEntry entry = entryFor(field, format, fallback);
    ChainNotes notes;
    // With an empty name to insert into, the result is the field's text alone.
    QCOMPARE(entry.applyTo(QString(), RuleContext{ file, &source }, notes), expected);
    QVERIFY(!notes.pending);
    // The fallback stands only where the field is missing, and the notes say which.
    const bool missing = expected == fallback;
    QCOMPARE(notes.missing,
        missing ? QStringList{ InsertMetadataEntry::fieldName(field) } : QStringList());
}

void TestMetadata::formatsFields_data()
{
    QTest::addColumn<FileMetadata>("fields");
    QTest::addColumn<bool>("known");
    QTest::addColumn<Field>("field");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("pending");

    // Only these four fields are set, so the year is missing. The size of 0 is set on purpose: it
    // is a value and must not bring in the fallback.
    FileMetadata photo;
    photo.taken = takenDate;
    photo.track = 123;
    photo.artist = u"AC/DC\t:"_s;
    photo.size = 0;
    // As long as the fields are unknown, an ellipsis marks the place, and the notes say pending
    // instead of missing.
    QTest::newRow("still being read")
        << FileMetadata() << false << Field::DateTaken << 0 << true << u"\u2026IMG.jpg"_s << true;
    // Counted from the end, position 4 lies just before the four characters of ".jpg".
    QTest::newRow("at the end, before the extension")
        << photo << true << Field::DateTaken << 4 << false << u"IMG2021-07-04_153012.jpg"_s
        << false;
    QTest::newRow("missing year gets the fallback")
        << photo << true << Field::Year << 0 << true << u"~IMG.jpg"_s << false;
    QTest::newRow("track of three digits")
        << photo << true << Field::Track << 3 << true << u"IMG123.jpg"_s << false;
    // The slash and the tab are replaced everywhere, the colon only on Windows, where file names
    // cannot contain it.
    QTest::newRow("unsafe characters") << photo << true << Field::Artist << 0 << true
#ifdef Q_OS_WIN
                                       << u"AC_DC__IMG.jpg"_s
#else
                                       << u"AC_DC_:IMG.jpg"_s
#endif
                                       << false;
    // The name has 7 characters and the position is 8, so one space fills the gap before the 0.
    QTest::newRow("size 0, beyond the end pads")
        << photo << true << Field::Size << 8 << true << u"IMG.jpg 0"_s << false;
}

void TestMetadata::formatsFields()
{
    QFETCH(FileMetadata, fields);
    QFETCH(bool, known);
    QFETCH(Field, field);
    QFETCH(QString, expected);

    FixedSource source;
    // Left out of the source, the path gives a null pointer, which is how a file that is still
    // being read looks to the entry.
    if (known)
        source.files.insert(u"/photos/IMG.jpg"_s, fields);
    InsertMetadataEntry entry = entryFor(field, QString(), u"~"_s);
    QFETCH(int, position);
    QFETCH(bool, fromStart);
    entry.position = position;
    entry.fromStart = fromStart;
    ChainNotes notes;
    QCOMPARE(
        entry.applyTo(u"IMG.jpg"_s, RuleContext{ u"/photos/IMG.jpg"_s, &source }, notes), expected);
    QTEST(notes.pending, "pending");
}

void TestMetadata::appliesDateOptions_data()
{
    QTest::addColumn<FileMetadata>("fields");
    QTest::addColumn<Field>("field");
    // An int instead of a Field, so that -1 can say that no other date is to be used.
    QTest::addColumn<int>("fallbackField");
    QTest::addColumn<int>("shiftMinutes");
    QTest::addColumn<bool>("subSeconds");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Builds a photo that has both dates. The seconds are always 9, which is where the 09 at the
    // end of the expected times comes from. A fraction of -1 means that the camera wrote none.
    const auto taken = [](int year, int month, int day, int hour, int minute, int subSecondMs) {
        FileMetadata fields;
        fields.taken = QDateTime(QDate(year, month, day), QTime(hour, minute, 9), Qt::UTC);
        fields.takenSubSecondMs = subSecondMs;
        // The date modified is a real moment and is shown in local time, so it is given in local
        // time and kept as UTC. The date taken is clock time that is only labelled UTC and must
        // not be converted.
        fields.modified = QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)).toUTC();
        return fields;
    };
    FileMetadata undated;
    undated.modified = QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)).toUTC();
    const int none = -1;
    const int modified = int(Field::Modified);
    const QString stamp = u"yyyyMMdd-HHmmss"_s;

    QTest::newRow("sub-seconds") << taken(2023, 5, 6, 7, 8, 420) << Field::DateTaken << none << 0
                                 << true << u"HHmmss.zzz"_s << u"070809.420"_s;
    QTest::newRow("sub-seconds not asked for")
        << taken(2023, 5, 6, 7, 8, 420) << Field::DateTaken << none << 0 << false << u"HHmmss.zzz"_s
        << u"070809.000"_s;
    QTest::newRow("sub-seconds the camera did not write")
        << taken(2023, 5, 6, 7, 8, -1) << Field::DateTaken << none << 0 << true << u"HHmmss.zzz"_s
        << u"070809.000"_s;
    QTest::newRow("else date modified")
        << undated << Field::DateTaken << modified << 0 << false << stamp << u"20240229-080910"_s;
    // The shift also applies to the date that stands in: 08:09:10 and 60 minutes make 09:09:10.
    QTest::newRow("else date modified, shifted")
        << undated << Field::DateTaken << modified << 60 << false << stamp << u"20240229-090910"_s;
    QTest::newRow("date taken present") << taken(2023, 5, 6, 7, 8, 0) << Field::DateTaken
                                        << modified << 0 << false << stamp << u"20230506-070809"_s;
    QTest::newRow("neither date") << FileMetadata() << Field::DateTaken << modified << 0 << false
                                  << stamp << u"~"_s;
    // 23:30:09 and 45 minutes make 00:15:09, which takes the day from the 31st of January to the
    // 1st of February.
    QTest::newRow("shift over midnight and the month's end")
        << taken(2021, 1, 31, 23, 30, 0) << Field::DateTaken << none << 45 << false << stamp
        << u"20210201-001509"_s;
    QTest::newRow("shift onto a leap day") << taken(2020, 2, 28, 23, 0, 0) << Field::DateTaken
                                           << none << 90 << false << stamp << u"20200229-003009"_s;
    // 20 minutes before 00:10:09 is 23:50:09 of the day before, so year, month and day all change.
    QTest::newRow("negative shift into the year before")
        << taken(2021, 1, 1, 0, 10, 0) << Field::DateTaken << none << -20 << false << stamp
        << u"20201231-235009"_s;
    // The shift is 1449 minutes back, a day and 9 minutes: from the 29th of February at 08:09:10
    // to the 28th at 08:00:10.
    QTest::newRow("shift of the date modified")
        << undated << Field::Modified << none << -(24 * 60 + 9) << false << stamp
        << u"20240228-080010"_s;
}

void TestMetadata::appliesDateOptions()
{
    QFETCH(FileMetadata, fields);
    QFETCH(Field, field);
    QFETCH(int, fallbackField);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    InsertMetadataEntry entry = entryFor(field, format, u"~"_s);
    // A negative value leaves the entry as it was built, without naming another date.
    if (fallbackField >= 0)
        entry.fallbackField = Field(fallbackField);
    QFETCH(int, shiftMinutes);
    QFETCH(bool, subSeconds);
    entry.shiftMinutes = shiftMinutes;
    entry.subSeconds = subSeconds;
    FixedSource source;
    source.files.insert(u"IMG.jpg"_s, fields);
    ChainNotes notes;
    QCOMPARE(entry.applyTo(QString(), RuleContext{ u"IMG.jpg"_s, &source }, notes), expected);
    // A file that has the other date is not missing anything.
    QCOMPARE(notes.missing.isEmpty(), expected != u"~"_s);
}

void TestMetadata::writesDatesAsQDateTime_data()
{
    QTest::addColumn<QString>("format");
    // Picked for the places where a format parser can go astray: quotes doubled inside and outside
    // of quoted text, a quote that is never closed, odd numbers of "y", names of days and months,
    // the time zone, characters not fit for file names, and no format at all.
    const QStringList formats
        = { u"yyyy-MM-dd_HHmmss"_s, u"d.M.yy H:m:s"_s, u"yyyyMMdd'T'HHmmss.zzz"_s,
              u"'It''s' yyyy"_s, u"''yy''"_s, u"dddd d MMMM yyyy"_s, u"h:mm AP"_s, u"yyyyy"_s,
              u"y"_s, u"'open quote"_s, u"HH-mm t"_s, u"ddd MMM"_s, u"x_é/\\"_s, QString() };
    for (const QString &format : formats)
        QTest::newRow(qPrintable(format.isEmpty() ? u"empty"_s : format)) << format;
}

// The compiled formats against QDateTime itself, with fields of one digit and of two.
void TestMetadata::writesDatesAsQDateTime()
{
    QFETCH(QString, format);
    InsertMetadataEntry entry = entryFor(Field::DateTaken, QString(), u"-"_s);
    // Set directly, because entryFor() would keep the default in place of an empty format.
    entry.dateFormat = format;
    // The first date has day, month, hour, minute and second of one digit each, which shows
    // missing or surplus zeros. The second has two digits throughout and lies in the afternoon,
    // which matters for the format with AP.
    for (const QDateTime &date : { QDateTime(QDate(2005, 3, 7), QTime(4, 5, 6, 7), Qt::UTC),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123), Qt::UTC) }) {
        FileMetadata fields;
        fields.taken = date;
        // The entry's text is already made fit for file names, so the text from QDateTime goes
        // through the same replacement before the two are compared.
        const QString expected = InsertMetadataEntry::safeForName(date.toString(format));
        QCOMPARE(entry.fieldText(fields), expected);
    }
}

void TestMetadata::describesEntry_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<QString>("expected");

    // An empty format shows up as the default one, and an empty fallback is left out of the
    // description altogether.
    QTest::newRow("initial") << Field::DateTaken << QString() << QString() << true
                             << u"Date taken yyyy-MM-dd_HHmmss / Position 0 / Start"_s;
    QTest::newRow("modified") << Field::Modified << u"yy"_s << u"x"_s << false
                              << u"Date modified yy / 'x' / Position 0 / End"_s;
    // The format is set but not mentioned, since a track number is not a date.
    QTest::newRow("no format for text")
        << Field::Track << u"yy"_s << QString() << true << u"Track number / Position 0 / Start"_s;
}

void TestMetadata::describesEntry()
{
    QFETCH(Field, field);
    QFETCH(QString, format);
    QFETCH(QString, fallback);
    InsertMetadataEntry entry = entryFor(field, format, fallback);
    QFETCH(bool, fromStart);
    entry.fromStart = fromStart;
    QTEST(entry.describe(), "expected");
}

void TestMetadata::cacheReadsOnceAndAgainWhenTouched()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList paths
        = { folder.filePath(u"a.jpg"_s), folder.filePath(u"b.mp3"_s), folder.filePath(u"c.txt"_s) };
    QVERIFY(QFile::copy(fixture(u"exif.jpg"_s), paths.at(0)));
    QVERIFY(QFile::copy(fixture(u"tagged.mp3"_s), paths.at(1)));
    QVERIFY(QFile::copy(fixture(u"notes.txt"_s), paths.at(2)));

    MetadataCache cache;
    cache.setRecheckInterval(60000); // however slow the machine, nothing is looked at again
    // The spies are set up before the first lookup, as that already starts the reading and a
    // signal sent earlier would be lost.
    QSignalSpy changed(&cache, &MetadataCache::fieldsChanged);
    QSignalSpy settled(&cache, &MetadataCache::settled);
    for (const QString &path : paths)
        QVERIFY(!cache.fields(path));
    QVERIFY(!cache.isSettled(paths));
    QVERIFY(settled.wait());
    // How many files one signal reports, and in which order, depends on the timing. The lists are
    // therefore joined and sorted before they are compared.
    QStringList arrived;
    for (const QList<QVariant> &signal : std::as_const(changed))
        arrived += signal.at(0).toStringList();
    arrived.sort();
    QCOMPARE(arrived, paths);
    QCOMPARE(cache.filesRead(), 3);
    QVERIFY(cache.isSettled(paths));
    QCOMPARE(cache.fields(paths.at(0))->taken, takenDate);
    QCOMPARE(cache.fields(paths.at(1))->artist, u"The Band"_s);

    // Asked again within the recheck interval: handed out, nothing read or looked at.
    for (const QString &path : paths)
        QVERIFY(cache.fields(path));
    QVERIFY(cache.isIdle());
    QCOMPARE(cache.filesRead(), 3);

    // A file changed since is read again; the unchanged ones are only confirmed.
    changed.clear();
    QFile touched(paths.at(2));
    // Three more bytes on top of the five make the size 8, so the change shows in the size even if
    // the clock of the file system is coarse.
    QVERIFY(touched.open(QIODevice::Append) && touched.write("678") == 3);
    touched.close();
    cache.recheck(paths);
    QVERIFY(!cache.isSettled(paths));
    QVERIFY(settled.wait());
    // Only the changed file adds to the count: 3 reads before, 4 now, though three files were
    // looked at.
    QCOMPARE(cache.filesRead(), 4);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{ paths.at(2) });
    QCOMPARE(cache.fields(paths.at(2))->size, 8);

    // With no interval, every lookup looks at the file again, and a new date is a change.
    cache.setRecheckInterval(0);
    QVERIFY(touched.open(QIODevice::Append));
    // The file is opened for appending but nothing is written, so the size stays at 8 and only the
    // date differs.
    QVERIFY(touched.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    // The known fields are still handed out while the file is looked at again, so a lookup does
    // not fall back to null.
    QVERIFY(cache.fields(paths.at(2)));
    QVERIFY(settled.wait());
    QCOMPARE(cache.filesRead(), 5);
}

void TestMetadata::cacheGivesUpAStuckRead_data()
{
    // The cost of each read against a budget of 100. At 80 no two reads fit in together, so the
    // rest can only go on once the stuck one has given its share back.
    QTest::addColumn<qint64>("cost");
    QTest::newRow("reads without a share") << qint64(0);
    // The stuck read's share is given back, or the others would wait for it for ever.
    QTest::newRow("each read needs most of the budget") << qint64(80);
    QTest::newRow("each read larger than the budget") << qint64(150);
}

void TestMetadata::cacheGivesUpAStuckRead()
{
    QFETCH(qint64, cost);
    // A reader that never comes back from one file, as a reader caught in a loop would not.
    const auto stuck = std::make_shared<QSemaphore>();
    MetadataCache cache;
    cache.setReadLimit(100);
    cache.setMemoryBudget(100);
    cache.setCostEstimate([cost](const QString &) { return cost; });
    // Replaces the reading of real files, so the paths below need not exist. Each result carries
    // its own path as the artist, which shows that it was stored under the right file.
    cache.setReader([stuck](const QString &path) {
        if (path.endsWith(u"loop"))
            stuck->acquire();
        FileMetadata fields;
        fields.artist = path;
        return fields;
    });
    const QStringList paths = { u"/music/a"_s, u"/music/loop"_s, u"/music/b"_s };
    QSignalSpy settled(&cache, &MetadataCache::settled);
    for (const QString &path : paths)
        QVERIFY(!cache.fields(path));
    // Bounded, so that a cache which waited for the stuck read would fail the test instead of
    // hanging it.
    QVERIFY(settled.wait(5000));
    QVERIFY(cache.isSettled(paths));
    QCOMPARE(cache.fields(u"/music/a"_s)->artist, u"/music/a"_s);
    QCOMPARE(cache.fields(u"/music/b"_s)->artist, u"/music/b"_s);
    // The file that was given up has an entry as well, without fields but with a reason. With null
    // it would look as if it were still being read, and the cache would never settle.
    QVERIFY(cache.fields(u"/music/loop"_s)->artist.isEmpty());
    QVERIFY(cache.fields(u"/music/loop"_s)->problem.contains(u"longer"));
    // Lets the blocked reader run to its end, so that its thread does not stay behind.
    stuck->release();
}

// Shares of 60 in a budget of 100: the second waits for the first, and a small one asked for
// after it waits behind it, though it would fit, so that the large one is not passed for ever.
void TestMetadata::budgetLetsLargeReadsWaitTheirTurn()
{
    ReadBudget budget(100);
    // The budget asks this function whether a waiting read should give up. Here the answer is no
    // each time, so take() comes back only with a share.
    const auto never = [] { return false; };
    QVERIFY(budget.take(60, never));
    std::atomic<int> taken{ 0 };
    std::thread large([&] { taken += budget.take(60, never) ? 1 : 0; });
    // The second thread starts only once the first is seen waiting. Otherwise their order, which
    // is what is tested here, would be left to chance.
    QTRY_COMPARE(budget.waiting(), 1);
    std::thread small([&] { taken += budget.take(30, never) ? 1 : 0; });
    QTRY_COMPARE(budget.waiting(), 2);
    // 60 and 30 would fit into 100, yet only the first 60 are held: the small read stands behind
    // the large one.
    QCOMPARE(budget.held(), 60);
    budget.give(60);
    // With 60 given back, both get their share one after the other, and together they hold 60 + 30
    // = 90.
    QTRY_COMPARE(taken.load(), 2);
    large.join();
    small.join();
    QCOMPARE(budget.held(), 90);
    QCOMPARE(budget.waiting(), 0);
    // One larger than the whole budget waits for the rest and then has it alone.
    std::thread huge([&] { taken += budget.take(250, never) ? 1 : 0; });
    QTRY_COMPARE(budget.waiting(), 1);
    // 90 are held. After 60 are given back 30 remain, so the large read still has to wait. Only
    // when these are returned too is the budget empty and the 250 are granted.
    budget.give(60);
    QCOMPARE(budget.waiting(), 1);
    budget.give(30);
    huge.join();
    QCOMPARE(taken.load(), 3);
    QCOMPARE(budget.held(), 250);
}

void TestMetadata::budgetWaitCanBeCancelled()
{
    ReadBudget budget(100);
    // Takes the whole budget, so that even the small request below has to wait.
    QVERIFY(budget.take(100, [] { return false; }));
    std::atomic<bool> cancelled{ false };
    // -1 means that take() has not returned yet, so that it can be told from a refusal, which
    // gives 0.
    std::atomic<int> result{ -1 };
    std::thread waiter([&] { result = budget.take(10, [&] { return cancelled.load(); }); });
    QTRY_COMPARE(budget.waiting(), 1);
    // The flag is set before the waiter is woken, since it asks for it on waking. The other way
    // round it could find nothing changed and go back to sleep.
    cancelled = true;
    budget.wake();
    waiter.join();
    QCOMPARE(result.load(), 0);
    QCOMPARE(budget.waiting(), 0);
    // The cancelled read was never given a share, so the amount held is the same as before.
    QCOMPARE(budget.held(), 100);
}

void TestMetadata::previewFillsInAndRunUsesCurrentFields()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(fixture(u"exif.jpg"_s), folder.filePath(u"a.jpg"_s)));
    QVERIFY(QFile::copy(fixture(u"plain.jpg"_s), folder.filePath(u"b.jpg"_s)));

    MainWindow window;
    window.setupWindow();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.acquirePaths({ folder.path() });
    auto *files = window.findChild<QListWidget *>(u"listWidgetFiles"_s);
    QCOMPARE(files->count(), 2);
    // A folder's files come in no fixed order, and the rows are addressed by number below.
    files->sortItems();

    auto *chooser = window.findChild<QComboBox *>(u"comboBoxRules"_s);
    chooser->setCurrentIndex(chooser->findText(u"Insert Metadata"_s));
    QWidget *page = window.findChild<QStackedWidget *>(u"stackedWidgetRules"_s)->currentWidget();
    QCOMPARE(page->metaObject()->className(), "InsertMetadataPage");
    QLineEdit *fallback = nullptr;
    // The page may have several line edits, so the right one is found by the name that it gives to
    // screen readers.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        if (edit->accessibleName() == u"If missing"_s)
            fallback = edit;
    QVERIFY(fallback);
    fallback->setText(u"undated "_s);
    QTest::mouseClick(window.findChild<QPushButton *>(u"buttonAddRule"_s), Qt::LeftButton);

    // The first preview shows the placeholder, then the fields as they arrive.
    QSignalSpy settled(window.fileFields(), &MetadataCache::settled);
    QTest::mouseClick(window.findChild<QPushButton *>(u"buttonPreview"_s), Qt::LeftButton);
    // Checked right after the click, before the test goes back to the event loop, so the
    // placeholder must still be there.
    QCOMPARE(files->item(0)->text(), u"\u2026a.jpg"_s);
    QVERIFY(settled.wait());
    // Retries for a while, as the list may be filled in only after the cache reports that it has
    // settled.
    QTRY_COMPARE(files->item(0)->text(), u"2021-07-04_153012a.jpg"_s);
    QCOMPARE(files->item(1)->text(), u"undated b.jpg"_s);
    const int read = window.fileFields()->filesRead();
    QCOMPARE(read, 2);

    // The photo gets another date after the preview: the run reads it again and uses it.
    {
        auto image = Exiv2::ImageFactory::open(
            QFile::encodeName(folder.filePath(u"a.jpg"_s)).toStdString());
        image->readMetadata();
        // Starts from the fields that are already in the photo and changes one of them, so the
        // camera's maker and model are kept.
        Exiv2::ExifData data = image->exifData();
        data["Exif.Photo.DateTimeOriginal"] = std::string("2022:01:02 03:04:05");
        image->setExifData(data);
        image->writeMetadata();
    }
    QFile photo(folder.filePath(u"a.jpg"_s));
    QVERIFY(photo.open(QIODevice::Append));
    // The new date is as long as the old one, so the size may be the same as before. A date of
    // modification a minute ahead makes the change visible even if everything happens within one
    // tick of the file system's clock.
    QVERIFY(photo.setFileTime(
        QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    // Has to exist before the click, since the report may hold up the click until it is closed.
    ReportCloser closer;
    QTest::mouseClick(window.findChild<QPushButton *>(u"buttonRename"_s), Qt::LeftButton);
    QTRY_VERIFY(closer.seen);
    // One read more: the changed photo is read again, while the other one is left as it was.
    QCOMPARE(window.fileFields()->filesRead(), read + 1);
    QVERIFY(QFile::exists(folder.filePath(u"2022-01-02_030405a.jpg"_s)));
    QVERIFY(QFile::exists(folder.filePath(u"undated b.jpg"_s)));
}

void TestMetadata::sortsByDateTakenWithUndatedLast()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The copies are named so that the order of the names, a to e, differs from that of the dates.
    // A list that was not sorted at all would not pass.
    const std::pair<const char *, const char *> files[]
        = { { "exif.jpg", "a.jpg" }, { "plain.jpg", "b.jpg" }, { "digitized.jpg", "c.jpg" },
              { "clip.mp4", "d.mp4" }, { "IMG_4711.HEIC", "e.heic" } };
    for (const auto &[from, to] : files)
        QVERIFY(QFile::copy(
            fixture(QString::fromLatin1(from)), folder.filePath(QString::fromLatin1(to))));

    MainWindow window;
    window.setupWindow();
    window.acquirePaths({ folder.path() });
    auto *list = window.findChild<QListWidget *>(u"listWidgetFiles"_s);
    QCOMPARE(list->count(), 5);
    // Reads the rows afresh on each call, so it gives the order at that moment.
    const auto names = [list] {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    };
    QMenu *menu = window.findChild<QToolButton *>(u"buttonSortFiles"_s)->menu();
    auto *byDate = menu->findChild<QAction *>(u"actionSortByDateTaken"_s);
    QVERIFY(byDate);
    QCOMPARE(byDate->text(), u"By Date &Taken"_s);
    // The order is checked as soon as this returns, without waiting for a signal, so the dates
    // have to be read and the rows sorted by then.
    byDate->trigger();
    // 2019 (digitised), 2021, 2023 (the HEIC), 2024 (the video), then the photo without a date.
    QCOMPARE(names(), (QStringList{ u"c.jpg"_s, u"a.jpg"_s, u"e.heic"_s, u"d.mp4"_s, u"b.jpg"_s }));
    // Only the dated files are turned round. The photo without a date stays last in both
    // directions.
    menu->findChild<QAction *>(u"actionSortDescending"_s)->trigger();
    QCOMPARE(names(), (QStringList{ u"d.mp4"_s, u"e.heic"_s, u"a.jpg"_s, u"c.jpg"_s, u"b.jpg"_s }));
}

// Provides main() with the application object that the window tests need. The moc output is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestMetadata)
#include "tst_metadata.moc"
