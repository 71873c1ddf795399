// The board, the full task view and a sheet at the scale the run is given
// (QT_SCALE_FACTOR; ctest runs this at 125 %, 150 % and 200 %): drawn at the
// device pixel ratio, not upscaled. With ZELVANE_SCREENSHOT_DIR set, the
// pictures are kept for a person to look at.
#include "Screenshots.h"
#include "TestMain.h"
#include "WholeAppFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace zelvane;

namespace tst_ScaledPictures {

namespace {

// Keeps a picture of `widget`, named after the scale.
void keep(QWidget* widget, const QString& name)
{
    const QPixmap picture = widget->grab();
    // A picture at the window's scale: nothing of it was drawn at 1× and
    // stretched.
    QCOMPARE(picture.devicePixelRatio(), widget->devicePixelRatioF());
    QCOMPARE(picture.size(), (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize());
    const QString dir = screenshotFolder();
    if (dir.isEmpty())
        return;
    const QString scale = QString::number(qRound(widget->devicePixelRatioF() * 100));
    QVERIFY(picture.save(QStringLiteral("%1/%2-%3.png").arg(dir, name, scale)));
}

} // namespace

class TestScaledPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { useTemporarySettings(); }

    void boardTaskViewAndSheet()
    {
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        WholeAppFixture w;
        w.showBoard({1100, 700});
        QCOMPARE(w.window()->devicePixelRatioF(), scale);
        keep(w.window(), QStringLiteral("board"));

        QWidget* cards = w.find(QStringLiteral("columnCards"));
        QVERIFY(cards);
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Down);
        QTest::keyClick(cards, Qt::Key_Return);
        QWidget* view = nullptr;
        QTRY_VERIFY((view = w.find(QStringLiteral("fullTaskView"))) && view->isVisible());
        keep(w.window(), QStringLiteral("fulltask"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!w.state().navigator().fullTask());

        w.state().navigator().setShowNewBoardSheet(true);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != cards);
        keep(w.window(), QStringLiteral("sheet"));
        w.state().navigator().setShowNewBoardSheet(false);
    }
};

} // namespace tst_ScaledPictures

ZELVANE_TEST_MAIN(tst_ScaledPictures::TestScaledPictures)
#include "tst_ScaledPictures.moc"
