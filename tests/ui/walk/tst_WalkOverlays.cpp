// The whole program's overlays walked with Tab and Shift+Tab: the focus goes
// round the overlay's own controls, both ways, and never reaches (not even
// for a moment) a control of the window behind it.

#include "../shell/WholeAppFixture.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/workspace/FullTaskController.h"
#include "ui/workspace/FullTaskView.h"

#include <QApplication>

using namespace zelvane;

namespace tst_WalkOverlays {

namespace {

// Opens the overlay `which` over the board, with the keyboard on its first
// stop; `content` is its content.
void openOverlay(WholeAppFixture& w, const QString& which, QWidget*& content)
{
    if (which == QLatin1String("tour")) {
        w.state().navigator().setShowTour(true);
        QTRY_VERIFY_WITH_TIMEOUT((content = w.find(QStringLiteral("guidedTour"))) && content->hasFocus(),
                                 5000);
    } else if (which == QLatin1String("fullTask")) {
        QWidget* cards = w.find(QStringLiteral("columnCards"));
        cards->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cards, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT((content = w.find(QStringLiteral("fullTaskView"))) && content->isVisible(),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(content->isAncestorOf(QApplication::focusWidget()), 5000);
        // The view's cards fill in.
        QTRY_VERIFY(!qobject_cast<FullTaskView*>(content)->controller().workspace().commentsLoading());
        sendMarker(*w.f.api);
        content->findChild<QWidget*>(QStringLiteral("closeButton"))->setFocus(Qt::TabFocusReason);
    } else {
        w.state().navigator().setBoardPane(BoardPane::profile);
        QTRY_VERIFY_WITH_TIMEOUT((content = w.find(QStringLiteral("settingsPanel"))) && content->isVisible(),
                                 5000);
        sendMarker(*w.f.api); // the page's replies are in
        content->findChild<QWidget*>(QStringLiteral("closeSettings"))->setFocus(Qt::TabFocusReason);
    }
}

} // namespace

class TestWalkOverlays : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }

    void tabGoesRoundTheOverlay_data()
    {
        QTest::addColumn<QString>("overlay");
        QTest::newRow("guided tour") << "tour";
        QTest::newRow("full task view") << "fullTask";
        QTest::newRow("settings") << "settings";
    }
    void tabGoesRoundTheOverlay()
    {
        QFETCH(QString, overlay);
        WholeAppFixture w;
        w.showBoard();
        QWidget* content = nullptr;
        openOverlay(w, overlay, content);
        QVERIFY(content);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first && (first == content || content->isAncestorOf(first)));

        const QList<TabStop> forward = walkTabStops(w.window());
        QVERIFY(forward.size() > 2);
        QCOMPARE(tabWalkProblems(w.window(), forward), QStringList());
        for (const TabStop& stop : forward)
            QVERIFY2(stop.widget == content || content->isAncestorOf(stop.widget),
                     qPrintable(stop.name + QStringLiteral(" lies behind the overlay")));
        // Tab past the last stop came back to the first.
        QCOMPARE(QApplication::focusWidget(), first);

        // Shift+Tab from the first goes to the last and back up the same way.
        const QList<TabStop> backward = walkTabStops(w.window(), TabDirection::backward);
        QCOMPARE(tabWalkProblems(w.window(), backward), QStringList());
        QList<QWidget*> expected{first};
        for (qsizetype i = forward.size() - 1; i > 0; --i)
            expected.append(forward[i].widget);
        QList<QWidget*> walked;
        for (const TabStop& stop : backward)
            walked.append(stop.widget);
        QCOMPARE(walked, expected);
        QCOMPARE(QApplication::focusWidget(), first);
    }
};

} // namespace tst_WalkOverlays

ZELVANE_TEST_MAIN(tst_WalkOverlays::TestWalkOverlays)
#include "tst_WalkOverlays.moc"
