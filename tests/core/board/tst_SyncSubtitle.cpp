// The board screen's subtitle in each state.

#include "core/board/SyncSubtitle.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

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
        QTest::newRow("saving wins over an error") << 1 << failed << 5 << "Saving…";
        QTest::newRow("error") << 0 << failed << 5 << "Sync problem — data may be stale";
        QTest::newRow("never synced") << 0 << none << -1 << "";
        QTest::newRow("just now") << 0 << none << 0 << "Synced now";
        QTest::newRow("seconds") << 0 << none << 12 << "Synced 12 sec. ago";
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
        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<QDateTime> synced =
            syncedSecondsAgo < 0 ? std::nullopt : std::optional(now.addSecs(-syncedSecondsAgo));
        QCOMPARE(SyncSubtitle::text(pending, error, synced, now), expected);
    }

    // When the text would next read differently only because time passed.
    void nextChange_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<qint64>("syncedMsecsAgo"); // -1: never
        QTest::addColumn<qint64>("expected");       // -1: never
        QTest::newRow("saving") << 1 << false << qint64(0) << qint64(-1);
        QTest::newRow("error") << 0 << true << qint64(0) << qint64(-1);
        QTest::newRow("never synced") << 0 << false << qint64(-1) << qint64(-1);
        QTest::newRow("just now") << 0 << false << qint64(0) << qint64(1000);
        QTest::newRow("seconds") << 0 << false << qint64(12'300) << qint64(700);
        QTest::newRow("last second before a minute") << 0 << false << qint64(59'900) << qint64(100);
        QTest::newRow("minutes") << 0 << false << qint64(5 * 60'000 + 20'000) << qint64(40'000);
        QTest::newRow("hours") << 0 << false << qint64(3 * 3'600'000 + 60'000) << qint64(3'540'000);
        QTest::newRow("days") << 0 << false << qint64(2 * 86'400'000) << qint64(86'400'000);
    }
    void nextChange()
    {
        QFETCH(int, pending);
        QFETCH(bool, failed);
        QFETCH(qint64, syncedMsecsAgo);
        QFETCH(qint64, expected);
        const QDateTime now = QDateTime::currentDateTime();
        const std::optional<QString> error =
            failed ? std::optional<QString>(u"Network error"_s) : std::nullopt;
        const std::optional<QDateTime> synced =
            syncedMsecsAgo < 0 ? std::nullopt : std::optional(now.addMSecs(-syncedMsecsAgo));
        const auto next = SyncSubtitle::nextChange(pending, error, synced, now);
        QCOMPARE(next.has_value(), expected >= 0);
        if (!next)
            return;
        QCOMPARE(next->count(), expected);
        // The text is the same until then and different from then on.
        const QString before = SyncSubtitle::text(pending, error, synced, now.addMSecs(expected - 1));
        QCOMPARE(before, SyncSubtitle::text(pending, error, synced, now));
        QVERIFY(SyncSubtitle::text(pending, error, synced, now.addMSecs(expected)) != before);
    }
};

QTEST_MAIN(TestSyncSubtitle)
#include "tst_SyncSubtitle.moc"
