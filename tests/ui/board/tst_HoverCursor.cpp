#include "ui/board/HoverCursor.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace zelvane;

namespace {

// The shape of the application's current override cursor, or -1 for none.
int currentOverride()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : -1;
}

} // namespace

// The pointer moves over a real window: Qt itself turns the moves into the
// enter and leave events the views see.
class TestHoverCursor : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    QWidget* m_outer = nullptr;
    QWidget* m_inner = nullptr;

    void moveTo(const QPoint& windowPoint) { QTest::mouseMove(m_window->windowHandle(), windowPoint); }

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

    void enterShowsLeaveRestores_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("no cursor before") << -1;
        QTest::newRow("another cursor before") << int(Qt::WaitCursor);
    }
    void enterShowsLeaveRestores()
    {
        QFETCH(int, before);
        if (before >= 0)
            QGuiApplication::setOverrideCursor(Qt::CursorShape(before));
        HoverCursor::attach(m_outer, Qt::SplitHCursor);

        moveTo({150, 140}); // over the outer view, clear of the inner one
        QCOMPARE(currentOverride(), int(Qt::SplitHCursor));
        moveTo({160, 145}); // moving within the view changes nothing
        QCOMPARE(currentOverride(), int(Qt::SplitHCursor));
        moveTo({5, 5});
        QCOMPARE(currentOverride(), before);
    }

    void nestedViewsStack()
    {
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        HoverCursor::attach(m_inner, Qt::PointingHandCursor);

        moveTo({150, 140});
        QCOMPARE(currentOverride(), int(Qt::SplitHCursor));
        moveTo({125, 75});
        QCOMPARE(currentOverride(), int(Qt::PointingHandCursor));
        moveTo({150, 140});
        QCOMPARE(currentOverride(), int(Qt::SplitHCursor));
        moveTo({5, 5});
        QCOMPARE(currentOverride(), -1);
    }

    // A view that goes away under the pointer gives its cursor back once, and
    // leaves a cursor pushed by someone else in place.
    void viewGoneUnderPointer_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("hidden") << false;
        QTest::newRow("destroyed") << true;
    }
    void viewGoneUnderPointer()
    {
        QFETCH(bool, destroy);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        HoverCursor::attach(m_outer, Qt::SplitHCursor);
        moveTo({150, 140});
        QCOMPARE(currentOverride(), int(Qt::SplitHCursor));

        if (destroy)
            delete m_outer;
        else
            m_outer->hide();
        QCOMPARE(currentOverride(), int(Qt::WaitCursor));
        moveTo({5, 5});
        moveTo({150, 140});
        moveTo({5, 5});
        QCOMPARE(currentOverride(), int(Qt::WaitCursor));
    }
};

QTEST_MAIN(TestHoverCursor)
#include "tst_HoverCursor.moc"
