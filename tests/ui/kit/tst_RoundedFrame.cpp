#include "HeldThreadPool.h"
#include "TestMain.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/RoundedFrame.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvane;

namespace tst_RoundedFrame {

namespace {

struct Frame {
    QRectF rect;
    qreal radius = 12;
    qreal outline = 1;
};

const QColor fill(40, 90, 200, 140);
const QColor outline(20, 20, 20, 200);

// The frame as one shape: its fill, then its outline inside the edge, on
// whole device pixels.
void paintWhole(QPainter& painter, const Frame& frame)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF snapped = PixelSnap::rect(painter, frame.rect);
    const PixelSnap::Outline edge = PixelSnap::inside(painter, snapped, frame.outline);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(snapped, frame.radius, frame.radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, edge.width));
    const qreal inner = frame.radius - edge.width / 2;
    painter.drawRoundedRect(edge.path, inner, inner);
}

// The frame painted into a fresh canvas, in parts or as one shape, under an
// optional clip (a widget's paint event has one).
QImage painted(const Frame& frame, qreal scale, bool parts, const QRectF& clip = {})
{
    QImage image(QSize(360, 920) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    if (parts)
        RoundedFrame::paint(painter, frame.rect, frame.radius, fill, outline, frame.outline);
    else
        paintWhole(painter, frame);
    return image;
}

// The largest difference of a colour channel between two pictures of one
// size, less the rounding two ways of blending may differ by (two steps).
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return std::max(0, largest - 2);
}

} // namespace

class TestRoundedFrame : public QObject {
    Q_OBJECT
private slots:
    void frames_data()
    {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("card, 100 %") << Frame{{20, 30, 300, 150}} << 1.0;
        QTest::newRow("card at a fractional place, 125 %") << Frame{{20.4, 30.6, 300, 151.3}} << 1.25;
        QTest::newRow("selected card, 150 %") << Frame{{20, 30.2, 300, 212.7}, 12, 2} << 1.5;
        QTest::newRow("tall card, 200 %") << Frame{{10, 10, 320, 411.3}} << 2.0;
        QTest::newRow("card, 300 %") << Frame{{10, 10, 100, 280}} << 3.0;
        QTest::newRow("surface, 200 %") << Frame{{5, 5, 340, 120}, 8} << 2.0;
        QTest::newRow("control bar, 150 %") << Frame{{0, 0, 340, 52}, 16} << 1.5;
        QTest::newRow("short: one shape") << Frame{{20, 30, 300, 24}} << 1.0;
    }

    // In parts, a frame has the pixels of one shape, but for rounding: no row
    // painted twice, none left out, and inside a clip the painter already
    // had.
    void samePixels_data() { frames_data(); }
    void samePixels()
    {
        QFETCH(Frame, frame);
        QFETCH(qreal, scale);
        QCOMPARE(largestDifference(painted(frame, scale, true), painted(frame, scale, false)), 0);
        const QRectF clip(0, frame.rect.top() + 11.5, 200, frame.rect.height() / 2);
        QCOMPARE(largestDifference(painted(frame, scale, true, clip), painted(frame, scale, false, clip)), 0);
    }

    // A lifted card is painted at 90 % opacity onto a transparent picture:
    // its straight parts are exact, its corners' edge pixels within a few
    // steps.
    void underOpacity()
    {
        const Frame frame{{0, 0, 300, 140}};
        QImage parts(QSize(300, 140), QImage::Format_ARGB32_Premultiplied);
        parts.fill(Qt::transparent);
        QImage whole = parts;
        {
            QPainter painter(&parts);
            painter.setOpacity(0.9);
            RoundedFrame::paint(painter, frame.rect, frame.radius, fill, outline, frame.outline);
        }
        {
            QPainter painter(&whole);
            painter.setOpacity(0.9);
            paintWhole(painter, frame);
        }
        QCOMPARE(largestDifference(parts.copy(0, 12, 300, 116), whole.copy(0, 12, 300, 116)), 0);
        QCOMPARE(largestDifference(parts.copy(12, 0, 276, 140), whole.copy(12, 0, 276, 140)), 0);
        QVERIFY(largestDifference(parts, whole) <= 12);
    }

    // With every thread of Qt's pool held, a frame is painted without waiting
    // for one. (As one shape, a frame of more than about 50 rows waits until
    // the hold runs out.)
    void staysOnThePaintingThread_data() { frames_data(); }
    void staysOnThePaintingThread()
    {
        QFETCH(Frame, frame);
        QFETCH(qreal, scale);
        test::HeldThreadPool held;
        painted(frame, scale, true);
        QVERIFY(!held.waitedFor());
    }
};

} // namespace tst_RoundedFrame

ZELVANE_TEST_MAIN(tst_RoundedFrame::TestRoundedFrame)
#include "tst_RoundedFrame.moc"
