#pragma once

// Pictures of one colour for media tests, of any size, made without ever
// holding their pixels: a PNG's rows go through zlib one at a time, so a
// 7,999 pixels square PNG costs a row to make and a few hundred kilobytes
// to keep, as a hostile upload would. Also a tiny GIF encoder and the
// process's peak memory, which a test can reset.
//
// Header-only; a test that includes it links ZLIB::ZLIB.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QSize>
#include <QtEndian>
#include <zlib.h>

namespace zelvane::samples {

enum class PngKind { rgb, rgba, palette, rgb16, interlaced };

inline void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    QByteArray number(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), number.data());
    png += number;
    png += typed;
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
        number.data());
    png += number;
}

// A PNG of `size` pixels, all `color`.
inline QByteArray png(QSize size, QColor color, PngKind kind = PngKind::rgb)
{
    const int width = size.width();
    const int height = size.height();
    int bytesPerPixel = 3;
    QByteArray pixel = QByteArray() + char(color.red()) + char(color.green()) + char(color.blue());
    if (kind == PngKind::rgba) {
        bytesPerPixel = 4;
        pixel += char(color.alpha());
    } else if (kind == PngKind::palette) {
        bytesPerPixel = 1;
        pixel = QByteArray(1, '\0');
    } else if (kind == PngKind::rgb16) {
        bytesPerPixel = 6;
        pixel = QByteArray() + char(color.red()) + char(color.red()) + char(color.green()) +
                char(color.green()) + char(color.blue()) + char(color.blue());
    }
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = char(kind == PngKind::rgb16 ? 16 : 8);
    header[9] = char(kind == PngKind::rgba ? 6 : kind == PngKind::palette ? 3 : 2);
    header[12] = char(kind == PngKind::interlaced ? 1 : 0);

    z_stream stream{};
    deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    QByteArray compressed;
    QByteArray out(64 * 1024, '\0');
    const auto feed = [&](const QByteArray& bytes, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        stream.avail_in = uInt(bytes.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    // Each image (each pass when interlaced): the first row filtered by its
    // left neighbour (the first pixel, then zeros), the rest by the row above
    // (all zeros).
    const auto image = [&](int columns, int rows) {
        if (columns <= 0 || rows <= 0)
            return;
        QByteArray first(1 + columns * bytesPerPixel, '\0');
        first[0] = char(1);
        for (int i = 0; i < bytesPerPixel; ++i)
            first[1 + i] = pixel[i];
        feed(first, Z_NO_FLUSH);
        QByteArray same(1 + columns * bytesPerPixel, '\0');
        same[0] = char(2);
        for (int row = 1; row < rows; ++row)
            feed(same, Z_NO_FLUSH);
    };
    if (kind == PngKind::interlaced) {
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& [x0, y0, dx, dy] : passes)
            image(width > x0 ? (width - x0 + dx - 1) / dx : 0, height > y0 ? (height - y0 + dy - 1) / dy : 0);
    } else {
        image(width, height);
    }
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&stream);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    if (kind == PngKind::palette)
        appendChunk(png, "PLTE", QByteArray() + char(color.red()) + char(color.green()) + char(color.blue()));
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// A GIF of `size` pixels, all `color`, coded plainly (three bits a pixel):
// for small sizes.
inline QByteArray gif(QSize size, QColor color)
{
    QByteArray bytes("GIF89a");
    const auto little = [&bytes](int value) {
        bytes += char(value & 0xFF);
        bytes += char((value >> 8) & 0xFF);
    };
    little(size.width());
    little(size.height());
    bytes += char(0xF0); // a table of two colours
    bytes += char(0);
    bytes += char(0);
    bytes += char(color.red());
    bytes += char(color.green());
    bytes += char(color.blue());
    bytes += QByteArray(3, '\0');
    bytes += ',';
    little(0);
    little(0);
    little(size.width());
    little(size.height());
    bytes += char(0);
    bytes += char(2); // codes start at three bits
    // Colour 0 twice, then a clear code, so the code size never grows.
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](quint32 value) {
        bits |= value << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    code(4);
    const qint64 pixels = qint64(size.width()) * size.height();
    for (qint64 i = 0; i < pixels; i += 2) {
        code(0);
        if (i + 1 < pixels)
            code(0);
        code(4);
    }
    code(5);
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    bytes += char(0);
    bytes += ';';
    return bytes;
}

// The process's resident memory now and at its peak, in bytes, from
// /proc/self/status; -1 where it cannot be read.
inline qint64 memoryField(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(name + ':')))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
inline qint64 residentBytes()
{
    return memoryField("VmRSS");
}
inline qint64 peakResidentBytes()
{
    return memoryField("VmHWM");
}

// Starts the peak over from the memory in use now; false where the system
// does not allow it.
inline bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace zelvane::samples
