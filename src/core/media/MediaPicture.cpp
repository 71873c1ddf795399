#include "core/media/MediaPicture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <cstring>
#include <vector>

namespace zelvane {

namespace {

// Rows the decoders keep while they read (libpng's and Qt's row buffers, a
// JPEG's row of blocks, a converted row while shrinking), per pixel of width.
constexpr qint64 rowBytesPerPixel = 64;

// The format of `bytes` by their first bytes, when it is one pictures may
// have; empty otherwise.
QByteArray formatOf(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n")))
        return "png";
    if (bytes.startsWith(QByteArrayView("\xff\xd8\xff")))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    return {};
}

quint32 bigEndian(const QByteArray& bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | uchar(bytes.at(at + i));
    return value;
}

struct PngHeader {
    bool valid = false;
    QSize size;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;
};

// The image header, which a PNG must start with.
PngHeader pngHeader(const QByteArray& bytes)
{
    PngHeader header;
    if (bytes.size() < 33 || bytes.mid(12, 4) != "IHDR")
        return header;
    const quint32 width = bigEndian(bytes, 16, 4);
    const quint32 height = bigEndian(bytes, 20, 4);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return header;
    header.valid = true;
    header.size = QSize(int(width), int(height));
    header.depth = uchar(bytes.at(24));
    header.colorType = uchar(bytes.at(25));
    header.interlaced = bytes.at(28) != 0;
    return header;
}

struct JpegFrame {
    bool valid = false;
    QSize size;
    bool progressive = false;
    int scans = 0;
    // The coefficients of the whole picture, which the decoder keeps when
    // the picture comes in more than one scan.
    qint64 coefficientBytes = 0;
};

bool isFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegFrame jpegFrame(const QByteArray& bytes)
{
    JpegFrame frame;
    const qsizetype end = bytes.size();
    const auto byte = [&bytes](qsizetype at) { return int(uchar(bytes.at(at))); };
    qsizetype at = 2;
    while (at + 1 < end) {
        if (byte(at) != 0xFF) { // stray bytes between segments, skipped as decoders do
            ++at;
            continue;
        }
        const int marker = byte(at + 1);
        if (marker == 0xFF) { // fill before a marker
            ++at;
            continue;
        }
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (at + 3 >= end)
            return {};
        const qsizetype length = qsizetype(bigEndian(bytes, at + 2, 2));
        if (length < 2 || at + 2 + length > end)
            return {};
        const qsizetype body = at + 4;
        if (isFrameMarker(marker) && !frame.valid) {
            if (length < 8)
                return {};
            const int components = byte(body + 5);
            if (components < 1 || length < 8 + 3 * components)
                return {};
            frame.valid = true;
            frame.size = QSize(int(bigEndian(bytes, body + 3, 2)), int(bigEndian(bytes, body + 1, 2)));
            frame.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            int maxH = 1;
            int maxV = 1;
            for (int c = 0; c < components; ++c) {
                maxH = qMax(maxH, byte(body + 7 + 3 * c) >> 4);
                maxV = qMax(maxV, byte(body + 7 + 3 * c) & 0x0F);
            }
            for (int c = 0; c < components; ++c) {
                const qint64 h = qMax(1, byte(body + 7 + 3 * c) >> 4);
                const qint64 v = qMax(1, byte(body + 7 + 3 * c) & 0x0F);
                // Blocks of 8 pixels, whole units of the component's sampling.
                const qint64 across = (frame.size.width() * h / maxH + 7) / 8 + h;
                const qint64 down = (frame.size.height() * v / maxV + 7) / 8 + v;
                frame.coefficientBytes += across * down * 64 * 2;
            }
        }
        at += 2 + length;
        if (marker == 0xDA) {
            ++frame.scans;
            // Skip the coded data to the next marker: a 0xFF in it is
            // followed by 0 (an escaped byte) or a restart marker.
            while (at < end) {
                const void* found = std::memchr(bytes.constData() + at, 0xFF, size_t(end - at));
                if (!found)
                    return frame.valid ? frame : JpegFrame();
                at = static_cast<const char*>(found) - bytes.constData();
                if (at + 1 >= end)
                    break;
                const int next = byte(at + 1);
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                    at += 2;
                else
                    break;
            }
        }
    }
    return frame;
}

// Row `y` of `source` as premultiplied pixels, into `row`, which is used
// again for every row: a conversion of its own for each row would make as
// much garbage as the whole picture. `table` is the source's colour table,
// premultiplied.
void readRow(const QImage& source, int y, const std::vector<QRgb>& table, std::vector<QRgb>& row)
{
    const uchar* bits = source.constScanLine(y);
    const int width = source.width();
    const auto* pixels = reinterpret_cast<const QRgb*>(bits);
    switch (source.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        std::copy(pixels, pixels + width, row.begin());
        break;
    case QImage::Format_ARGB32:
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qPremultiply(pixels[x]);
        break;
    case QImage::Format_Indexed8:
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = bits[x] < table.size() ? table[bits[x]] : 0;
        break;
    case QImage::Format_Grayscale8:
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qRgb(bits[x], bits[x], bits[x]);
        break;
    default:
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = qPremultiply(source.pixel(x, y));
    }
}

// Shrinks `source` to `size` by averaging the source pixels that fall on
// each pixel of the result, one source row at a time: nothing of the
// source's size is made besides the source itself (QImage::scaled converts
// the whole source to 32 bits first).
QImage shrink(const QImage& source, QSize size)
{
    const bool alpha = source.hasAlphaChannel();
    QImage result(size, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (result.isNull())
        return {};
    result.setColorSpace(source.colorSpace());
    const int sourceWidth = source.width();
    const int sourceHeight = source.height();
    const int width = size.width();
    const int height = size.height();
    std::vector<int> column(static_cast<size_t>(sourceWidth));
    std::vector<quint64> across(static_cast<size_t>(width));
    for (int x = 0; x < sourceWidth; ++x) {
        column[size_t(x)] = int(qint64(x) * width / sourceWidth);
        ++across[size_t(column[size_t(x)])];
    }
    std::vector<QRgb> table;
    for (const QRgb color : source.colorTable())
        table.push_back(qPremultiply(color));
    std::vector<QRgb> pixels(static_cast<size_t>(sourceWidth));
    std::vector<quint64> sums(size_t(width) * 4);
    int y = 0;
    for (int row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        quint64 down = 0;
        for (; y < sourceHeight && qint64(y) * height / sourceHeight == row; ++y, ++down) {
            readRow(source, y, table, pixels);
            for (int x = 0; x < sourceWidth; ++x) {
                const QRgb pixel = pixels[size_t(x)];
                quint64* sum = &sums[size_t(column[size_t(x)]) * 4];
                sum[0] += quint64(qAlpha(pixel));
                sum[1] += quint64(qRed(pixel));
                sum[2] += quint64(qGreen(pixel));
                sum[3] += quint64(qBlue(pixel));
            }
        }
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const quint64 count = qMax<quint64>(1, across[size_t(x)] * down);
            const quint64* sum = &sums[size_t(x) * 4];
            const auto mean = [count](quint64 total) { return int((total + count / 2) / count); };
            out[x] = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), alpha ? mean(sum[0]) : 255);
        }
    }
    return result;
}

} // namespace

MediaPicture MediaPicture::read(const QByteArray& bytes)
{
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // That format's decoder alone, never one chosen by what the bytes hold.
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();

    MediaPicture picture;
    picture.m_bytes = bytes;
    picture.m_format = format;
    picture.m_size = size;
    if (format == "png") {
        const PngHeader header = pngHeader(bytes);
        if (!header.valid || header.size != size)
            return {};
        // Qt's PNG decoder scales while it reads 8-bit colour or grey with
        // alpha, written row after row; the rest it decodes whole, palette
        // and grey at a byte a pixel, 16 bits at eight.
        const bool colour = header.colorType == 2 || header.colorType == 4 || header.colorType == 6;
        picture.m_scalesWhileReading = colour && header.depth == 8 && !header.interlaced;
        if (!picture.m_scalesWhileReading) {
            const int perPixel = header.depth == 16 ? 8 : colour ? 4 : 1;
            picture.m_wholeBytes = pixels * perPixel;
        }
    } else if (format == "jpeg") {
        const JpegFrame frame = jpegFrame(bytes);
        if (!frame.valid || frame.size != size)
            return {};
        picture.m_scalesWhileReading = true;
        if (frame.progressive || frame.scans > 1)
            picture.m_wholeBytes = frame.coefficientBytes;
    } else {
        picture.m_wholeBytes = pixels * 4;
    }
    if (picture.workingBytes(QSize(1, 1)) > maxWorkingBytes)
        return {};
    // Qt's own limit on what a decoder may allocate, counted at four bytes a
    // pixel: only a picture decoded whole ever comes near it.
    const qint64 allocationLimit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (!picture.m_scalesWhileReading && allocationLimit > 0 && pixels * 4 > allocationLimit)
        return {};
    return picture;
}

qint64 MediaPicture::workingBytes(QSize size) const
{
    const QSize out = size.isEmpty() ? m_size : size.boundedTo(m_size);
    const qint64 outBytes = qint64(out.width()) * out.height() * 4;
    const bool shrinks = out != m_size;
    qint64 bytes = m_wholeBytes + qint64(m_size.width()) * rowBytesPerPixel;
    // A picture decoded whole at its own size is the result itself.
    if (m_scalesWhileReading || shrinks)
        bytes += outBytes;
    // A JPEG decoder reads at an eighth, a quarter or half of the size, the
    // nearest above what is asked for, and scales the rest.
    if (m_format == "jpeg" && shrinks)
        bytes += qMax(4 * outBytes, qint64(m_size.width()) * m_size.height() / 64 * 4);
    return bytes;
}

QImage MediaPicture::decode(QSize size) const
{
    if (isNull())
        return {};
    const QSize out = size.isEmpty() ? m_size : size.boundedTo(m_size).expandedTo(QSize(1, 1));
    if (workingBytes(out) > maxWorkingBytes)
        return {};
    QBuffer buffer;
    buffer.setData(m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, m_format);
    reader.setAutoDetectImageFormat(false);
    if (m_scalesWhileReading && out != m_size)
        reader.setScaledSize(out);
    QImage image;
    if (!reader.read(&image))
        return {};
    // A decoder that found another picture than its header announced.
    if (image.size() != out && image.size() != m_size)
        return {};
    if (image.size() != out)
        image = shrink(image, out);
    return image;
}

} // namespace zelvane
