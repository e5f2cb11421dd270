#include "metadata/videoreader.h"

#include "metadata/filemetadata.h"

#include <QFile>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

// The containers a camera or phone writes; any other demuxer (playlists, concatenations, network
// streams) could open further files or addresses named inside the file.
constexpr char allowedFormats[] = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi";
// Reading the headers of a sound file takes milliseconds; a file that takes longer is stuck in a
// damaged index or on a dead disk.
constexpr auto readLimit = std::chrono::seconds(5);
constexpr int memoryBufferBytes = 16 << 10;

void setUpLibav()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

int pastDeadline(void *opaque)
{
    const auto *deadline = static_cast<const std::chrono::steady_clock::time_point *>(opaque);
    return std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

QString tag(const AVDictionary *dictionary, const char *key)
{
    const AVDictionaryEntry *entry = av_dict_get(dictionary, key, nullptr, 0);
    return entry ? QString::fromUtf8(entry->value).trimmed() : QString();
}

// Wall-clock fields as UTC, as the photos' dates are kept.
QDateTime wallClock(const QDateTime &date)
{
    return date.isValid() ? QDateTime(date.date(), date.time(), Qt::UTC) : QDateTime();
}

QDateTime recordingDate(const AVFormatContext &context, const AVStream *video)
{
    // A phone's own record of the local time, with its offset: its wall clock is the one wanted.
    const QString local = tag(context.metadata, "com.apple.quicktime.creationdate");
    if (!local.isEmpty()) {
        const QDateTime date = QDateTime::fromString(local, Qt::ISODate);
        if (date.isValid())
            return wallClock(date);
    }
    QString utc = tag(context.metadata, "creation_time");
    if (utc.isEmpty() && video)
        utc = tag(video->metadata, "creation_time");
    if (!utc.isEmpty()) {
        QDateTime date = QDateTime::fromString(utc, Qt::ISODateWithMs);
        if (!date.isValid())
            date = QDateTime::fromString(utc, Qt::ISODate);
        if (date.isValid()) {
            if (date.timeSpec() == Qt::LocalTime)
                date.setTimeZone(QTimeZone::utc()); // these containers keep their dates in UTC
            return wallClock(date.toLocalTime());
        }
    }
    // AVI's date is the camera's wall clock, in one of a few spellings.
    const QString written = tag(context.metadata, "date");
    for (const QString &format : { QStringLiteral("yyyy-MM-dd HH:mm:ss"),
             QStringLiteral("yyyy:MM:dd HH:mm:ss"), QStringLiteral("ddd MMM d HH:mm:ss yyyy") }) {
        const QDateTime date = QDateTime::fromString(written, format);
        if (date.isValid())
            return wallClock(date);
    }
    return QDateTime();
}

void readContext(AVFormatContext *context, FileMetadata &fields)
{
    const AVStream *video = nullptr;
    for (unsigned int i = 0; i < context->nb_streams && !video; ++i) {
        if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO
            && !(context->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video = context->streams[i];
    }
    if (video) {
        fields.width = std::clamp(video->codecpar->width, 0, 1 << 20);
        fields.height = std::clamp(video->codecpar->height, 0, 1 << 20);
    }
    fields.taken = recordingDate(*context, video);
    if (context->duration > 0 && context->duration != AV_NOPTS_VALUE)
        fields.durationMs = context->duration / (AV_TIME_BASE / 1000);
    else if (video && video->duration > 0 && video->duration != AV_NOPTS_VALUE) {
        // The time base is the file's word: a length past any film is no length.
        const double ms = double(video->duration) * av_q2d(video->time_base) * 1000;
        if (std::isfinite(ms) && ms >= 0 && ms < 1e15)
            fields.durationMs = qint64(ms);
    }
}

// Opens with the demuxers of allowedFormats only, gives up at the deadline, reads the headers.
void open(AVFormatContext *context, const char *url, FileMetadata &fields)
{
    auto deadline = std::chrono::steady_clock::now() + readLimit;
    context->interrupt_callback.callback = &pastDeadline;
    context->interrupt_callback.opaque = &deadline;
    AVDictionary *options = nullptr;
    av_dict_set(&options, "format_whitelist", allowedFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const int result = avformat_open_input(&context, url, nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        // avformat_open_input has freed the context.
        fields.problem = errorText(result);
        return;
    }
    readContext(context, fields);
    avformat_close_input(&context);
}

struct Memory
{
    const QByteArray *data;
    qint64 at = 0;
};

int readMemory(void *opaque, uint8_t *buffer, int size)
{
    auto *memory = static_cast<Memory *>(opaque);
    const qint64 count = std::min<qint64>(size, memory->data->size() - memory->at);
    if (count <= 0)
        return AVERROR_EOF;
    std::memcpy(buffer, memory->data->constData() + memory->at, size_t(count));
    memory->at += count;
    return int(count);
}

int64_t seekMemory(void *opaque, int64_t offset, int whence)
{
    auto *memory = static_cast<Memory *>(opaque);
    const qint64 size = memory->data->size();
    if (whence & AVSEEK_SIZE)
        return size;
    qint64 target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_CUR:
        target += memory->at;
        break;
    case SEEK_END:
        target += size;
        break;
    default:
        break;
    }
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    memory->at = target;
    return target;
}

} // namespace

namespace VideoReader {

void readFile(const QString &path, FileMetadata &fields)
{
    setUpLibav();
    AVFormatContext *context = avformat_alloc_context();
    if (!context) {
        fields.problem = QStringLiteral("out of memory");
        return;
    }
    // As a file: a name with a colon is never taken for a protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    open(context, url.constData(), fields);
}

void readData(const QByteArray &data, FileMetadata &fields)
{
    setUpLibav();
    Memory memory{ &data };
    auto *buffer = static_cast<uint8_t *>(av_malloc(memoryBufferBytes));
    AVIOContext *io = buffer ? avio_alloc_context(
                          buffer, memoryBufferBytes, 0, &memory, &readMemory, nullptr, &seekMemory)
                             : nullptr;
    AVFormatContext *context = io ? avformat_alloc_context() : nullptr;
    if (context) {
        context->pb = io;
        context->flags |= AVFMT_FLAG_CUSTOM_IO;
        open(context, "", fields);
    } else {
        fields.problem = QStringLiteral("out of memory");
    }
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    } else {
        av_free(buffer);
    }
}

} // namespace VideoReader
