// The board screen's subtitle in each state.

#include "TestMain.h"
#include "core/board/SyncSubtitle.h"

#include <QTest>

using namespace zelvane;

namespace tst_SyncSubtitle {

// Checks SyncSubtitle::text row by row: pending writes, last error, last sync time and current
// time go in, and the subtitle comes out. A row gives the sync time as an age in seconds, which
// states() turns into a time before the call.
class TestSyncSubtitle : public QObject {
    Q_OBJECT

private slots:
    void states_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("syncedSecondsAgo"); // -1: never
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        const std::optional<QString> failed = QStringLiteral("Network error: refused");
        // Differs from the next row only in the pending count, so the two together fix the order:
        // saving, then the error, then the age.
        QTest::newRow("saving wins over an error") << 1 << failed << 5 << "Saving…";
        QTest::newRow("error") << 0 << failed << 5 << "Sync problem — data may be stale";
        QTest::newRow("never synced") << 0 << none << -1 << "";
        QTest::newRow("just now") << 0 << none << 0 << "Synced now";
        QTest::newRow("seconds") << 0 << none << 12 << "Synced 12 sec. ago";
        // 300 seconds divided by 60 gives the 5 minutes shown.
        QTest::newRow("minutes") << 0 << none << 300 << "Synced 5 min. ago";
        QTest::newRow("hours") << 0 << none << 3 * 3600 << "Synced 3 hr. ago";
        QTest::newRow("days") << 0 << none << 2 * 86400 << "Synced 2 days ago";
    }
    void states()
    {
        QFETCH(int, pending);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, syncedSecondsAgo);
        QFETCH(QString, expected);
        // The clock is read once for both times, so the age is exact however slowly the test runs.
        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<QDateTime> synced =
            syncedSecondsAgo < 0 ? std::nullopt : std::optional(now.addSecs(-syncedSecondsAgo));
        QCOMPARE(SyncSubtitle::text(pending, error, synced, now), expected);
    }
};

} // namespace tst_SyncSubtitle

ZELVANE_TEST_MAIN(tst_SyncSubtitle::TestSyncSubtitle)
#include "tst_SyncSubtitle.moc"
