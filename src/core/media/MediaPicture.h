#pragma once

// The bytes of a picture that a markdown text or comment shows, checked
// before anything decodes them.
//
// Only the bytes themselves are ever read: a picture is one of the formats
// of photos and screenshots (PNG, JPEG, GIF, WebP, BMP), told by its first
// bytes whatever its name or content type says, and goes only to that
// format's decoder. Formats that can name other files or addresses (an SVG
// can draw a file of this machine) are never decoded: they fail like any
// other bytes that are not a picture.
//
// A picture is decoded at the size it is shown, and decoding one never takes
// more than `maxWorkingBytes`: PNG and JPEG decoders scale as they read, so
// an 8,000-pixel-square PNG costs a few rows; a picture that must be decoded
// whole first (an interlaced or 16-bit PNG, a progressive JPEG, a GIF) is
// refused when that whole picture would not fit.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace zelvane {

class MediaPicture {
public:
    static constexpr qint64 maxPixels = 64LL * 1000 * 1000;
    static constexpr qint64 maxWorkingBytes = 64LL * 1024 * 1024;

    MediaPicture() = default;

    // The picture in `bytes`, from its header alone; null when the bytes are
    // not a picture of an allowed format, or exceed the limits above.
    static MediaPicture read(const QByteArray& bytes);

    bool isNull() const { return m_size.isEmpty(); }
    // Its own size in pixels.
    QSize size() const { return m_size; }
    const QByteArray& bytes() const { return m_bytes; }

    // Decodes the picture at `size` pixels, each side at most its own size
    // (its own size when `size` is empty); null when the bytes turn out not
    // to be a whole picture, or the decode would exceed `maxWorkingBytes`.
    QImage decode(QSize size = {}) const;

    // The memory a decode at `size` takes at most, the result included.
    qint64 workingBytes(QSize size) const;

private:
    QByteArray m_bytes;
    QByteArray m_format;
    QSize m_size;
    // Whether the decoder scales rows as it reads them; else the whole
    // picture is decoded first and shrunk after.
    bool m_scalesWhileReading = false;
    // What the decoder holds whatever size is asked for: the whole picture,
    // or a JPEG's coefficients when it comes in several scans.
    qint64 m_wholeBytes = 0;
};

} // namespace zelvane
