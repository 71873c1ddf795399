// The locked panel's look around its card: the shadow lies evenly on every
// side, with no offset.

#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/OverlayHost.h"

#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_LockedPanel {

class TestLockedPanel : public QObject {
    Q_OBJECT

private slots:
    // The same darkness at the same distance from the card above and below
    // it, left and right of it, at each distance across the shadow.
    void shadowHasNoOffset()
    {
        QWidget window;
        auto* content = new QWidget(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        auto* host = new OverlayHost(content);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* panel = new QWidget;
        host->presentPanel(panel, 600, 400);
        QTRY_VERIFY(panel->isVisible());
        drainEvents(); // laid out
        QWidget* card = panel;
        while (card->parentWidget() && card->parentWidget()->objectName() != QLatin1String("overlayLayer"))
            card = card->parentWidget();
        const QRect r(card->mapTo(&window, QPoint(0, 0)), card->size());
        QCOMPARE(r.size(), QSize(600, 400));
        const QImage shot = window.grab().toImage();
        const QPoint c = r.center();
        for (int d = 2; d < int(LockedPanel::shadowRadius); d += 4) {
            const QColor above = shot.pixelColor(c.x(), r.top() - d);
            const QColor below = shot.pixelColor(c.x(), r.bottom() + d);
            const QColor left = shot.pixelColor(r.left() - d, c.y());
            const QColor right = shot.pixelColor(r.right() + d, c.y());
            QVERIFY2(qAbs(above.lightness() - below.lightness()) <= 1,
                     qPrintable(QStringLiteral("%1 px out: above %2, below %3")
                                    .arg(d)
                                    .arg(above.lightness())
                                    .arg(below.lightness())));
            QVERIFY(qAbs(left.lightness() - right.lightness()) <= 1);
        }
        // And it is there: darker next to the card than past the radius.
        QVERIFY(shot.pixelColor(c.x(), r.top() - 2).lightness() <
                shot.pixelColor(c.x(), r.top() - int(LockedPanel::shadowRadius) - 4).lightness());
    }
};

} // namespace tst_LockedPanel

ZELVANE_TEST_MAIN(tst_LockedPanel::TestLockedPanel)
#include "tst_LockedPanel.moc"
