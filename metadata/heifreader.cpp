/*
 * Both entry points open a libheif context and pass it, with the result of opening, to
 * readContext(), which takes the primary picture's size first and then its first Exif block, cut
 * down by tiffOf() to the bare TIFF structure. Failures come back as a problem text, and a failure
 * after the size was read keeps the size.
 */
#include "metadata/heifreader.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

// Larger Exif blocks are not what a camera writes, and would be held in memory whole.
constexpr size_t maxExifBytes = 4u << 20;

struct ContextDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleDeleter
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};

// The block starts with the offset of the TIFF header behind its first four bytes; some writers
// put "Exif\0\0" there as well.
QByteArray tiffOf(const QByteArray &block)
{
    if (block.size() < 4)
        return QByteArray();
    const quint32 offset = (quint32(uchar(block.at(0))) << 24) | (quint32(uchar(block.at(1))) << 16)
        | (quint32(uchar(block.at(2))) << 8) | quint32(uchar(block.at(3)));
    // The length check above keeps size() - 4 from going below zero. With offset 6 and "Exif\0\0"
    // next, mid(10) starts at the TIFF header; with offset 0 it starts at the marker, which is
    // removed below.
    QByteArray tiff
        = offset <= quint32(block.size() - 4) ? block.mid(4 + qsizetype(offset)) : QByteArray();
    if (tiff.startsWith(QByteArrayLiteral("Exif\0\0")))
        tiff.remove(0, 6);
    const bool isTiff = tiff.startsWith(QByteArrayLiteral("II*\0"))
        || tiff.startsWith(QByteArrayLiteral("MM\0*"));
    return isTiff ? tiff : QByteArray();
}

HeifReader::Contents readContext(heif_context *context, heif_error opened)
{
    HeifReader::Contents contents;
    if (opened.code != heif_error_Ok) {
        contents.problem = QString::fromUtf8(opened.message);
        return contents;
    }
    heif_image_handle *primary = nullptr;
    const heif_error found = heif_context_get_primary_image_handle(context, &primary);
    // Owned before the error check, so every return releases it, and before the caller frees the
    // context.
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(primary);
    if (found.code != heif_error_Ok || !handle) {
        contents.problem = QString::fromUtf8(found.message);
        return contents;
    }
    contents.width = std::max(heif_image_handle_get_width(primary), 0);
    contents.height = std::max(heif_image_handle_get_height(primary), 0);
    heif_item_id id = 0;
    // Asks for one ID at most. A picture without Exif is no failure: it returns its size and an
    // empty problem.
    if (heif_image_handle_get_list_of_metadata_block_IDs(primary, "Exif", &id, 1) < 1)
        return contents;
    const size_t size = heif_image_handle_get_metadata_size(primary, id);
    // Checked before the buffer is allocated, since the size comes from the file.
    if (size == 0 || size > maxExifBytes) {
        contents.problem = QStringLiteral("an Exif block of %1 bytes").arg(size);
        return contents;
    }
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    const heif_error read = heif_image_handle_get_metadata(primary, id, block.data());
    if (read.code != heif_error_Ok) {
        contents.problem = QString::fromUtf8(read.message);
        return contents;
    }
    contents.exif = tiffOf(block);
    if (contents.exif.isEmpty())
        contents.problem = QStringLiteral("the Exif block holds no TIFF structure");
    return contents;
}

} // namespace

namespace HeifReader {

Contents readFile(const QString &path)
{
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    const QByteArray encoded = QFile::encodeName(path);
    return readContext(
        context.get(), heif_context_read_from_file(context.get(), encoded.constData(), nullptr));
}

Contents readData(const QByteArray &data)
{
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    // libheif reads straight from data here, so data must outlive the context, which ends with
    // this function.
    return readContext(context.get(),
        heif_context_read_from_memory_without_copy(
            context.get(), data.constData(), size_t(data.size()), nullptr));
}

} // namespace HeifReader
