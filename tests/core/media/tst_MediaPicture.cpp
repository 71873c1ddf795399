/*
 * Feeds pictures to MediaPicture, through MediaLoader for SVG and directly for the rest, and
 * checks what comes out, how much memory it took and what was requested on the way. The checks
 * come in pairs: a slot ending in _data fills a table, and Qt Test runs its partner once for each
 * row. initTestCase runs first and puts magenta content both in a temporary folder and on a local
 * server, so a magenta pixel or an extra request gives away that an SVG reached outside itself.
 * The size checks build their input row by row and measure the whole process, so the order of
 * building, resetting the peak and decoding matters.
 */
#include "ClientNetwork.h"
#include "PictureSamples.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/media/MediaLoader.h"
#include "core/media/MediaPicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

using namespace zelvane;

namespace tst_MediaPicture {

using MakeBytes = std::function<QByteArray()>;

namespace {

// The colour of the viewer's own file, which no picture may show.
const QColor secret(0xFF, 0x00, 0xFF);

// The buffer is a device over `bytes`, so whatever the writer puts out lands in the array that is
// returned. The progressive flag has to be set before write(), which encodes the whole image in
// one go.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QImage filled(QSize size, QColor color, QImage::Format format = QImage::Format_RGB32)
{
    // A QImage made from a size and a format has uninitialized pixels; the fill is what makes the
    // content the same on each run.
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Compares channel by channel, alpha included, so a transparent pixel does not pass for an opaque
// colour. With a wanted alpha of 128 and a tolerance of 1, 127 to 129 match.
bool near(QRgb shown, QColor wanted, int tolerance)
{
    return qAbs(qRed(shown) - wanted.red()) <= tolerance &&
           qAbs(qGreen(shown) - wanted.green()) <= tolerance &&
           qAbs(qBlue(shown) - wanted.blue()) <= tolerance &&
           qAbs(qAlpha(shown) - wanted.alpha()) <= tolerance;
}

// True as soon as one pixel matches. A null image has no rows, so the answer is false, which is
// what a refused picture gives. The tolerance of 8 still catches a colour slightly changed by
// scaling or blending: a red of 247 counts as 255.
bool shows(const QImage& image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), color, 8))
                return true;
    return false;
}

QByteArray gzipped(const QByteArray& bytes)
{
    z_stream stream{};
    // 15 is zlib's largest window, and adding 16 asks for a gzip header and trailer instead of the
    // zlib ones, which is the form an svgz file has.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2, so it fits these settings. With that much room,
    // the single deflate call with Z_FINISH below can take in the whole input; a smaller buffer
    // would need a loop.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    // zlib declares its input pointer without const but does not write through it, hence the cast.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; what lies past total_out is padding and would
    // otherwise trail the gzip data.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

class TestMediaPicture : public QObject {
    Q_OBJECT

    TestServer m_server;
    QTemporaryDir m_home; // stands for the viewer's own files

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        QVERIFY(m_home.isValid());
        // The same magenta goes into four kinds of file, one for each way an SVG can pull
        // something in: a picture, a style sheet, a drawing with an id to point at, and a bare XML
        // fragment for an entity.
        const QByteArray picture = encoded(filled({40, 40}, secret), "PNG");
        const QList<std::pair<QString, QByteArray>> files = {
            {QStringLiteral("secret.png"), picture},
            {QStringLiteral("secret.css"), "rect { fill: #ff00ff }"},
            {QStringLiteral("other.svg"),
             "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"r\" width=\"40\" height=\"40\" "
             "fill=\"#ff00ff\"/></svg>"},
            {QStringLiteral("entity.xml"), "<rect width=\"40\" height=\"40\" fill=\"#ff00ff\"/>"},
        };
        for (const auto& [name, bytes] : files) {
            // The file is local to the loop body, so it is closed and its bytes are flushed before
            // the next one is opened and before a test reads it.
            QFile file(m_home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Serving the picture means a loader that did follow the address would get real magenta
        // back, and the request would show in the server's list.
        m_server.route("GET", QStringLiteral("/leak.png"), ScriptedReply::text(picture, "image/png", 200));
    }

    // An SVG from the service is never decoded, whatever it names: not even
    // its own drawing shows, and nothing it refers to is read. QtSvg would
    // draw the viewer's file for the first rows (`drawsTheFile`).
    void svgReadsNothing_data()
    {
        // HOME and SERVER in the rows are placeholders, since the folder and the port are known
        // only at run time; svgReadsNothing fills them in. `drawsTheFile` marks the rows where
        // QtSvg by itself shows magenta, which the test confirms first.
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<bool>("drawsTheFile");
        // The green rectangle gives the drawing a colour of its own, distinct from the magenta
        // looked for. The root element is left open, so each row has to add its own closing tag.
        const QByteArray open = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"40\">"
                                "<rect width=\"40\" height=\"40\" fill=\"#00ff00\"/>";
        const auto image = [&open](const QByteArray& href) -> QByteArray {
            return open + "<image xlink:href=\"" + href + "\" width=\"40\" height=\"40\"/></svg>";
        };
        const QByteArray png = encoded(filled({40, 40}, secret), "PNG");
        QTest::newRow("absolute path")
            << image("HOME/secret.png") << QByteArray("image/svg+xml") << false << true;
        // The same drawing as the row before under another content type, so the label alone must
        // not get it decoded.
        QTest::newRow("absolute path, named a PNG")
            << image("HOME/secret.png") << QByteArray("image/png") << false << true;
        QTest::newRow("file address")
            << image("file://HOME/secret.png") << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("relative path") << image("secret.png") << QByteArray("image/svg+xml") << false << true;
        QTest::newRow("http address")
            << image("SERVER/leak.png") << QByteArray("image/svg+xml") << false << false;
        // Nothing is read from disk or network here: the magenta picture travels inside the SVG
        // itself, and must not show either.
        QTest::newRow("data picture") << image("data:image/png;base64," + png.toBase64())
                                      << QByteArray("image/svg+xml") << false << true;
        QTest::newRow("SVG 2 href")
            << open + "<image href=\"HOME/secret.png\" width=\"40\" height=\"40\"/></svg>"
            << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("use of another file") << open + "<use xlink:href=\"HOME/other.svg#r\"/></svg>"
                                             << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("feImage") << open +
                                        "<filter id=\"f\"><feImage xlink:href=\"HOME/secret.png\"/></filter>"
                                        "<rect width=\"40\" height=\"40\" filter=\"url(#f)\"/></svg>"
                                 << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("xml-stylesheet")
            << "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/css\" href=\"file://HOME/secret.css\"?>" +
                   open + "<rect width=\"40\" height=\"40\"/></svg>"
            << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("style import")
            << open + "<style>@import url(\"file://HOME/secret.css\");</style><rect width=\"40\" "
                      "height=\"40\"/></svg>"
            << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("internal entity")
            << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY pic \"<image xlink:href='HOME/secret.png' "
               "width='40' height='40'/>\">]>" +
                   open + "&pic;</svg>"
            << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("external entity")
            << "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY pic SYSTEM \"HOME/entity.xml\">]>" + open +
                   "&pic;</svg>"
            << QByteArray("image/svg+xml") << false << false;
        QTest::newRow("compressed (svgz)")
            << image("HOME/secret.png") << QByteArray("image/svg+xml") << true << true;
    }
    void svgReadsNothing()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, compressed);
        QFETCH(bool, drawsTheFile);
        // The placeholders have to be replaced before compressing, because their text can no
        // longer be found in the gzipped bytes.
        svg.replace("HOME", QFile::encodeName(m_home.path()));
        svg.replace("SERVER", m_server.baseUrl().toString().toUtf8());
        if (compressed)
            svg = gzipped(svg);
        m_server.clearRequests();
        m_server.route("GET", QStringLiteral("/u/picture"), ScriptedReply::text(svg, contentType, 200));
        // Relative addresses would be read from the working folder.
        const QString was = QDir::currentPath();
        // The working folder belongs to the whole process. The guard puts it back on each way out,
        // including the early return of a failed QVERIFY, so later tests do not run in the
        // temporary folder.
        QDir::setCurrent(m_home.path());
        const auto restore = qScopeGuard([&was] { QDir::setCurrent(was); });
        // The fixture is live: left to itself, QtSvg draws the viewer's file.
        if (drawsTheFile)
            QVERIFY(shows(QImage::fromData(svg), secret));

        auto* network = new ClientNetwork;
        MediaLoader loader(nullptr, network);
        QObject view;
        // The optional tells "no answer yet" from "answered with a null picture", and the null
        // picture is the result expected here.
        std::optional<MediaPicture> loaded;
        loader.loadPicture(m_server.baseUrl().resolved(QUrl(QStringLiteral("/u/picture"))),
                           m_server.baseUrl(), &view,
                           [&loaded](const MediaPicture& picture) { loaded = picture; });
        // The wait runs the event loop, which the loader needs to deliver its callback.
        QTRY_VERIFY(loaded.has_value());
        QVERIFY(!shows(loaded->decode(), secret));
        QVERIFY(loaded->isNull());
        // Whatever the picture made the loader ask for has arrived.
        QVERIFY(network->settle(m_server));
        // The SVG itself is the one path allowed; a request for /leak.png would fail the
        // comparison.
        for (const RecordedRequest& request : m_server.requests())
            QCOMPARE(request.path, QStringLiteral("/u/picture"));
    }

    // A picture decodes at the size asked for, in at most
    // MediaPicture::maxWorkingBytes of memory (the peak of the whole process
    // is measured); one that cannot is refused from its header.
    void decodesAtTheSizeShown_data()
    {
        using samples::PngKind;
        // A row holds a recipe instead of bytes, because the table is filled for all rows before
        // the first one runs. Storing the large encoded pictures would keep them all in memory at
        // once.
        QTest::addColumn<MakeBytes>("make");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("decoded"); // empty: refused
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("tolerance");
        const QColor teal(0x20, 0x90, 0xA0);
        // Nearly 64 million pixels: at four bytes each about 256 MB when decoded in full, against
        // 1.44 MB for the 600 by 600 result.
        const QSize huge(7999, 7999);
        const auto png = [](QSize size, QColor color, PngKind kind) {
            // Captured by value, since the function runs long after these parameters are gone. The
            // format in the next helper is kept as a pointer, which works because the rows pass
            // string literals.
            return MakeBytes([=] { return samples::png(size, color, kind); });
        };
        const auto image = [](QSize size, QColor color, const char* format, bool progressive = false,
                              QImage::Format pixels = QImage::Format_RGB32) {
            return MakeBytes([=] { return encoded(filled(size, color, pixels), format, progressive); });
        };
        QTest::newRow("PNG") << png(huge, teal, PngKind::rgb) << QSize(600, 600) << QSize(600, 600) << teal
                             << 0;
        QTest::newRow("PNG with alpha")
            << png(huge, QColor(0x20, 0x90, 0xA0, 0x80), PngKind::rgba) << QSize(600, 600) << QSize(600, 600)
            << QColor(0x20, 0x90, 0xA0, 0x80) << 1;
        // Same dimensions as the PNG above but refused, while the 4000 by 4000 one below decodes:
        // the kind of PNG decides along with the size. In refused rows the colour and tolerance
        // are not looked at.
        QTest::newRow("palette PNG") << png(huge, teal, PngKind::palette) << QSize(600, 600) << QSize()
                                     << teal << 0;
        QTest::newRow("palette PNG, smaller")
            << png({4000, 4000}, teal, PngKind::palette) << QSize(600, 600) << QSize(600, 600) << teal << 0;
        QTest::newRow("interlaced PNG")
            << png(huge, teal, PngKind::interlaced) << QSize(600, 600) << QSize() << teal << 0;
        QTest::newRow("interlaced PNG, smaller") << png({2000, 1500}, teal, PngKind::interlaced)
                                                 << QSize(600, 450) << QSize(600, 450) << teal << 0;
        QTest::newRow("16-bit PNG") << png({4000, 4000}, teal, PngKind::rgb16) << QSize(600, 600) << QSize()
                                    << teal << 0;
        QTest::newRow("16-bit PNG, smaller")
            << png({2000, 1000}, teal, PngKind::rgb16) << QSize(600, 300) << QSize(600, 300) << teal << 0;
        // JPEG is lossy, so a flat colour may come back a few steps off; the lossless rows without
        // alpha allow no difference.
        QTest::newRow("JPEG") << image({4000, 3000}, teal, "JPEG") << QSize(600, 450) << QSize(600, 450)
                              << teal << 6;
        QTest::newRow("progressive JPEG")
            << image({4000, 3000}, teal, "JPEG", true) << QSize(600, 450) << QSize(600, 450) << teal << 6;
        QTest::newRow("progressive JPEG, too large")
            << image({8000, 8000}, Qt::gray, "JPEG", true, QImage::Format_Grayscale8) << QSize(600, 600)
            << QSize() << QColor(Qt::gray) << 0;
        QTest::newRow("GIF") << MakeBytes([teal] {
            return samples::gif({300, 200}, teal);
        }) << QSize(150, 100) << QSize(150, 100)
                             << teal << 0;
        QTest::newRow("BMP") << image({1200, 800}, teal, "BMP") << QSize(600, 400) << QSize(600, 400) << teal
                             << 0;
        // A picture is not enlarged: 40 by 30 stays that size although 600 by 600 was asked for.
        QTest::newRow("smaller than shown")
            << png({40, 30}, teal, PngKind::rgb) << QSize(600, 600) << QSize(40, 30) << teal << 0;
    }
    void decodesAtTheSizeShown()
    {
        QFETCH(MakeBytes, make);
        QFETCH(QSize, size);
        QFETCH(QSize, decoded);
        QFETCH(QColor, color);
        QFETCH(int, tolerance);
        const QByteArray bytes = make();
        QVERIFY(bytes.size() < MediaLoader::maxImageBytes);
        // This must come after make(), or the memory spent on building the input would count
        // towards the peak.
        if (!samples::resetPeak())
            QSKIP("The peak memory of the process cannot be reset here");
        // Taken with `bytes` already in memory, so `grown` leaves the input out and covers read(),
        // decode() and the resulting image.
        const qint64 before = samples::residentBytes();
        const MediaPicture picture = MediaPicture::read(bytes);
        const QImage image = picture.decode(size);
        const qint64 grown = samples::peakResidentBytes() - before;
        // Besides the decode's own, the sanitizer's shadow of it (an eighth).
        const qint64 allowed = MediaPicture::maxWorkingBytes * 9 / 8 + 8 * 1024 * 1024;
        QVERIFY2(grown <= allowed, qPrintable(QStringLiteral("%1 MB").arg(grown / (1024 * 1024))));
        // A default QSize is -1 by -1 and so counts as empty. The memory check stands above this
        // branch, so a refusal is held to the limit too.
        if (decoded.isEmpty()) {
            QVERIFY(picture.isNull());
            QVERIFY(image.isNull());
            return;
        }
        QCOMPARE(image.size(), decoded);
        // First pixel, centre and last pixel: for 600 by 600 these are (0, 0), (300, 300) and
        // (599, 599). A decode that stopped partway would miss at the later points.
        for (const QPoint point : {QPoint(0, 0), QPoint(decoded.width() / 2, decoded.height() / 2),
                                   QPoint(decoded.width() - 1, decoded.height() - 1)})
            QVERIFY2(near(image.pixel(point), color, tolerance),
                     qPrintable(QColor::fromRgba(image.pixel(point)).name(QColor::HexArgb)));
    }

    // A header that lies about the picture, or bytes of no allowed format.
    void refusesWhatIsNotAPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A row of ten million pixels: the header says so, and its check sum
        // agrees.
        QByteArray tooWide = samples::png({100, 1}, Qt::red);
        // In a PNG the width is a big-endian number at byte 16, after the signature and the header
        // chunk's length and type. The check sum at byte 29 covers the 17 bytes from 12 on, type
        // and fields, so the width has to be written first.
        qToBigEndian<quint32>(10'000'000, tooWide.data() + 16);
        qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(tooWide.constData() + 12), 17)),
                              tooWide.data() + 29);
        QTest::newRow("too many pixels") << samples::png({9000, 9000}, Qt::red);
        QTest::newRow("a very wide row") << tooWide;
        QTest::newRow("text") << QByteArray("<html>no</html>");
        // This row and the next hold real encoded images, so the refusal has to come from the
        // format and not from damaged bytes.
        QTest::newRow("icon") << encoded(filled({16, 16}, Qt::red), "ICO");
        QTest::newRow("pixmap text") << encoded(filled({16, 16}, Qt::red), "XPM");
        QTest::newRow("empty") << QByteArray();
    }
    void refusesWhatIsNotAPicture()
    {
        QFETCH(QByteArray, bytes);
        // No decode is asked for: the refusal already has to show after read().
        QVERIFY(MediaPicture::read(bytes).isNull());
    }
};

} // namespace tst_MediaPicture

ZELVANE_TEST_MAIN(tst_MediaPicture::TestMediaPicture)
#include "tst_MediaPicture.moc"
