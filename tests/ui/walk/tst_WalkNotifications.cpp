// The notifications popover walked with Tab alone: the scope choice and the
// list of events, each one stop with a name.

#include "../notifications/NotificationFixture.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "core/notifications/BoardNotificationStore.h"
#include "ui/notifications/NotificationBellButton.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_WalkNotifications {

class TestWalkNotifications : public QObject {
    Q_OBJECT

private slots:
    void popover()
    {
        NotificationFixture f;
        f.addEvent(f.board, QStringLiteral("Write the plan"));
        f.addEvent(f.board, QStringLiteral("Book the room"), 120);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* bell = new NotificationBellButton(*f.state, &window);
        layout->addWidget(bell, 0, Qt::AlignLeft | Qt::AlignTop);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(bell->findChild<BoardNotificationStore*>(QStringLiteral("notificationStore"))->loaded());
        bell->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bell, Qt::Key_Space);
        QWidget* popover = nullptr;
        QTRY_VERIFY((popover = bell->findChild<QWidget*>(QStringLiteral("notificationPopover"))));
        QTRY_VERIFY(popover->isActiveWindow());
        const QList<TabStop> stops = walkTabStops(popover);
        QCOMPARE(tabWalkProblems(popover, stops), QStringList());
        // The scope choice (one stop for its pair), then the events' list on
        // its first event.
        QCOMPARE(
            tabStopNames(stops),
            QStringList(
                {QStringLiteral("This board"),
                 QStringLiteral(
                     "Ada Lovelace moved Write the plan, Task moved to Done column, 1 min ago, unread")}));
        QCOMPARE(QAccessible::queryAccessibleInterface(popover)->text(QAccessible::Name),
                 QString(QStringLiteral("Notifications")));
        // Escape closes it and the keyboard is back on the bell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!bell->findChild<QWidget*>(QStringLiteral("notificationPopover")));
        QTRY_COMPARE(QApplication::focusWidget(), bell);
    }
};

} // namespace tst_WalkNotifications

ZELVANE_TEST_MAIN(tst_WalkNotifications::TestWalkNotifications)
#include "tst_WalkNotifications.moc"
