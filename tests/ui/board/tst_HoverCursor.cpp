#include "TestMain.h"
#include "ui/board/HoverCursor.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace zelvane;

namespace tst_HoverCursor {

// The pointer moves over a real window: Qt itself turns the moves into the
// enter and leave events the views see. What the user sees is the
// application's override cursor while there is one (a busy cursor), else the
// cursor of the view under the pointer.
class TestHoverCursor : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    QWidget* m_outer = nullptr;
    QWidget* m_inner = nullptr;

    void moveTo(const QPoint& windowPoint) { QTest::mouseMove(m_window->windowHandle(), windowPoint); }
    int shown() const
    {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            return int(cursor->shape());
        return int(m_window->windowHandle()->cursor().shape());
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        m_outer = new QWidget(m_window.get());
        m_outer->setGeometry(100, 50, 120, 100);
        m_inner = new QWidget(m_outer);
        m_inner->setGeometry(10, 10, 40, 40);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        moveTo({5, 5});
    }
    void cleanup()
    {
        m_window.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void enterShowsLeaveRestores()
    {
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        QCOMPARE(shown(), int(Qt::ArrowCursor));
        moveTo({150, 140}); // over the outer view, clear of the inner one
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        moveTo({160, 145}); // moving within the view changes nothing
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        moveTo({5, 5});
        QCOMPARE(shown(), int(Qt::ArrowCursor));
    }

    void nestedViews()
    {
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        HoverCursor::attach(m_inner, Qt::PointingHandCursor);

        moveTo({150, 140});
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        moveTo({125, 75});
        QCOMPARE(shown(), int(Qt::PointingHandCursor));
        moveTo({150, 140});
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        moveTo({5, 5});
        QCOMPARE(shown(), int(Qt::ArrowCursor));
    }

    // A busy cursor set by the application while the pointer is over the
    // view stays on top, and survives the pointer leaving; once it ends, the
    // cursor of whatever is under the pointer shows.
    void busyCursorSurvives_data()
    {
        QTest::addColumn<bool>("leaveFirst");
        QTest::newRow("busy ends after leaving") << true;
        QTest::newRow("busy ends over the view") << false;
    }
    void busyCursorSurvives()
    {
        QFETCH(bool, leaveFirst);
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        moveTo({150, 140});
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(shown(), int(Qt::WaitCursor));
        if (leaveFirst) {
            moveTo({5, 5});
            QCOMPARE(shown(), int(Qt::WaitCursor));
        }
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(shown(), int(leaveFirst ? Qt::ArrowCursor : Qt::SplitHCursor));
    }

    // A view that goes away under the pointer takes its cursor with it and
    // leaves a busy cursor in place.
    void viewGoneUnderPointer_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("hidden") << false;
        QTest::newRow("destroyed") << true;
    }
    void viewGoneUnderPointer()
    {
        QFETCH(bool, destroy);
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        moveTo({150, 140});
        QCOMPARE(shown(), int(Qt::SplitHCursor));
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);

        if (destroy)
            delete m_outer;
        else
            m_outer->hide();
        QCOMPARE(shown(), int(Qt::WaitCursor));
        moveTo({5, 5});
        moveTo({150, 140});
        QCOMPARE(shown(), int(Qt::WaitCursor));
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(shown(), int(Qt::ArrowCursor));
    }
};

} // namespace tst_HoverCursor

ZELVANE_TEST_MAIN(tst_HoverCursor::TestHoverCursor)
#include "tst_HoverCursor.moc"
