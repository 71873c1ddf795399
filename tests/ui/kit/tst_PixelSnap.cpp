#include "TestMain.h"
#include "ui/kit/PixelSnap.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvane;

namespace tst_PixelSnap {

namespace {

// How many pixels of the straight parts of a painted outline are neither
// empty nor fully covered: smeared. `inner` (device pixels) spans the edges'
// middles, away from the corners.
int smearedPixels(const QImage& image, const QRect& inner)
{
    int smeared = 0;
    const auto count = [&](int x, int y) {
        const int alpha = qAlpha(image.pixel(x, y));
        smeared += alpha > 0 && alpha < 255;
    };
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count(x, y);
    }
    for (int x = inner.left(); x <= inner.right(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            count(x, y);
    }
    return smeared;
}

} // namespace

class TestPixelSnap : public QObject {
    Q_OBJECT
private slots:
    // A one-pixel outline of a rectangle at a fractional place, at the
    // common scales: every pixel of its straight edges is fully covered or
    // untouched, and the line is as thick as the scale asks (one device
    // pixel at 125 %, two at 150 % and 200 %).
    void outlineOnWholePixels_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("devicePixels");
        QTest::newRow("100 %") << 1.0 << QPointF(3.3, 7.6) << 1;
        QTest::newRow("125 %") << 1.25 << QPointF(0, 0) << 1;
        QTest::newRow("125 %, moved") << 1.25 << QPointF(5.3, 3.7) << 1;
        QTest::newRow("150 %") << 1.5 << QPointF(1, 1) << 2;
        QTest::newRow("150 %, moved") << 1.5 << QPointF(2.2, 9.9) << 2;
        QTest::newRow("200 %, half-pixel top") << 2.0 << QPointF(0.25, 10.5) << 2;
    }
    void outlineOnWholePixels()
    {
        QFETCH(qreal, ratio);
        QFETCH(QPointF, offset);
        QFETCH(int, devicePixels);
        QImage image(QSize(80, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(offset); // a card or widget placed at a fractional position
            const PixelSnap::Outline outline = PixelSnap::inside(p, QRectF(0, 0, 40.3, 30.6));
            p.setPen(QPen(Qt::black, outline.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(outline.path);
        }
        const QRect inner = QRectF((offset + QPointF(5, 5)) * ratio, QSizeF(30, 20) * ratio).toRect();
        QCOMPARE(smearedPixels(image, inner), 0);
        // The left edge's thickness along the middle row, in device pixels.
        const int row = qRound((offset.y() + 15) * ratio);
        int thick = 0;
        for (int x = 0; x < image.width(); ++x)
            thick += qAlpha(image.pixel(x, row)) == 255 && x < (offset.x() + 20) * ratio;
        QCOMPARE(thick, devicePixels);
    }

    // A snapped rectangle stays within half a device pixel of the asked one,
    // and a painter that rotates is left alone.
    void snapsNearby()
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1.5);
        QPainter p(&image);
        const QRectF asked(10.1, 20.4, 33.3, 11.1);
        const QRectF snapped = PixelSnap::rect(p, asked);
        QVERIFY(qAbs(snapped.left() - asked.left()) <= 0.5 / 1.5 + 1e-9);
        QVERIFY(qAbs(snapped.bottom() - asked.bottom()) <= 0.5 / 1.5 + 1e-9);
        QCOMPARE(PixelSnap::scale(p), 1.5);
        p.rotate(10);
        QCOMPARE(PixelSnap::rect(p, asked), asked);
    }
};

} // namespace tst_PixelSnap

ZELVANE_TEST_MAIN(tst_PixelSnap::TestPixelSnap)
#include "tst_PixelSnap.moc"
