// The review actions and the contributor statistics as the service sends them.

#include "TestMain.h"
#include "core/workspace/ContributorStats.h"
#include "core/workspace/FullTaskMetrics.h"
#include "core/workspace/ReviewAction.h"

#include <QTest>

using namespace zelvane;

namespace tst_WorkspaceRecords {

// Pins down three value types: review actions to and from their raw text, contributor statistics
// decoded from JSON, and the full task view's sizes for a given window size. The decoding and
// metrics tests are table driven: Qt Test calls the slot ending in _data first, then runs its
// namesake once per row. The two share only the column names and types, so a column changed in one
// must change in the other. Decoded statistics are flattened to one line of text, so that a row
// can state its whole expected result.
class TestWorkspaceRecords : public QObject {
    Q_OBJECT

private slots:
    void reviewActionsFromRawValues()
    {
        // The fixed count makes a new action fail here, since the loop below would accept a list
        // of any length.
        QCOMPARE(ReviewAction::allCases().size(), 4);
        for (const ReviewAction action : ReviewAction::allCases())
            QCOMPARE(ReviewAction::fromRawValue(action.rawValue()), action);
        // Matching is exact: neither another case nor an underscore spelling is taken for an
        // action.
        QCOMPARE(ReviewAction::fromRawValue(u"Approve"), std::nullopt);
        QCOMPARE(ReviewAction::fromRawValue(u"request_changes"), std::nullopt);
        QCOMPARE(ReviewAction(ReviewAction::requestChanges).rawValue(), QStringLiteral("requestChanges"));
        QCOMPARE(ReviewAction(ReviewAction::close).postFlag(), QStringLiteral("closePR"));
    }

    // The summary reads person|counts|rating: "-" stands for an object that is absent, "none" for
    // a field absent inside one that is there. Rows that fail leave the test before their summary
    // is compared.
    void statsDecode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("summary");
        QTest::newRow("null") << QByteArray("null") << false << false << QString();
        QTest::newRow("empty object") << QByteArray("{}") << true << false << QStringLiteral("-|-|-");
        QTest::newRow("rating")
            << QByteArray(R"({"rating":{"value":4,"max":5,"confidence":"github","explanation":"Good"}})")
            << true << false << QStringLiteral("-|-|4/5 github Good");
        // The stats object is there, so its part is "none", not "-".
        QTest::newRow("null count") << QByteArray(R"({"stats":{"pullRequestsMerged":null}})") << true << false
                                    << QStringLiteral("-|none|-");
        // Six different numbers, so that two swapped fields change the summary; the extra key must
        // not make decoding fail.
        QTest::newRow("all counts")
            << QByteArray(R"({"contributor":{"name":"Ada","extra":1},"stats":{"pullRequestsApproved":1,)"
                          R"("pullRequestsMerged":2,"pullRequestsClosed":3,"pullRequestsInAddressIssues":4,)"
                          R"("soleContributorTasks":5,"totalPullRequestsAnalyzed":6}})")
            << true << false << QStringLiteral("Ada|1 2 3 4 5 6|-");
        // Numbers are not converted: text holding digits fails, and so does a fraction below,
        // rather than being rounded.
        QTest::newRow("digits as text")
            << QByteArray(R"({"stats":{"pullRequestsMerged":"3"}})") << true << true << QString();
        QTest::newRow("fraction") << QByteArray(R"({"rating":{"value":4.5}})") << true << true << QString();
        QTest::newRow("name as number")
            << QByteArray(R"({"contributor":{"name":7}})") << true << true << QString();
        QTest::newRow("stats as list") << QByteArray(R"({"stats":[]})") << true << true << QString();
        QTest::newRow("bare list") << QByteArray("[]") << true << true << QString();
    }

    void statsDecode()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(bool, fails);
        QFETCH(QString, summary);
        std::optional<ContributorStats> stats;
        try {
            // Decoding to an optional lets a bare null give no value, while {} gives a value with
            // all its parts absent.
            stats = decodeJson<std::optional<ContributorStats>>(json);
        } catch (const DecodingError&) {
            QVERIFY(fails);
            return;
        }
        // Catches a row that should have failed but decoded.
        QVERIFY(!fails);
        QCOMPARE(stats.has_value(), present);
        if (!stats)
            return;
        const auto n = [](const std::optional<qint64>& v) {
            return v ? QString::number(*v) : QStringLiteral("none");
        };
        QString person = stats->contributor ? stats->contributor->name.value_or(QStringLiteral("none"))
                                            : QStringLiteral("-");
        QString numbers = QStringLiteral("-");
        if (const auto& s = stats->stats) {
            const QStringList all{n(s->pullRequestsApproved), n(s->pullRequestsMerged),
                                  n(s->pullRequestsClosed),   n(s->pullRequestsInAddressIssues),
                                  n(s->soleContributorTasks), n(s->totalPullRequestsAnalyzed)};
            numbers = all.join(QLatin1Char(' '));
            // Folded only when all six are missing; a single count that is set keeps the full
            // list.
            if (numbers == QStringLiteral("none none none none none none"))
                numbers = QStringLiteral("none");
        }
        QString rating = QStringLiteral("-");
        if (const auto& r = stats->rating)
            rating = n(r->value) + QLatin1Char('/') + n(r->max) + QLatin1Char(' ') +
                     r->confidence.value_or(QStringLiteral("none")) + QLatin1Char(' ') +
                     r->explanation.value_or(QStringLiteral("none"));
        QCOMPARE(person + QLatin1Char('|') + numbers + QLatin1Char('|') + rating, summary);
    }

    // The sidebar widths fit 0.255 of the window width held between 308 and 368: 1300 gives 331.5,
    // 1200 gives 306 and is raised to 308, 2000 gives 510 and is cut to 368. The comment heights
    // fit a fifth of the window height held between 128 and 220: 900 gives 180, 500 is raised to
    // 128.
    void metrics_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<qreal>("sidebarWidth");
        QTest::addColumn<qreal>("commentMinHeight");
        QTest::newRow("initial") << FullTaskMetrics::initialSize << false << 308.0 << 136.0;
        // The wide layout starts at exactly 1200, whatever the height; half a pixel less is still
        // compact.
        QTest::newRow("1200 is wide") << QSizeF(1200, 500) << true << 308.0 << 128.0;
        QTest::newRow("1199.5 is compact") << QSizeF(1199.5, 800) << false << 308.0 << 160.0;
        QTest::newRow("1300") << QSizeF(1300, 900) << true << 331.5 << 180.0;
        QTest::newRow("1400") << QSizeF(1400, 1100) << true << 357.0 << 220.0;
        QTest::newRow("2000") << QSizeF(2000, 1500) << true << 368.0 << 220.0;
    }

    void metrics()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, wide);
        QFETCH(qreal, sidebarWidth);
        QFETCH(qreal, commentMinHeight);
        const FullTaskMetrics m{size};
        QCOMPARE(m.sidebarWidth(), sidebarWidth);
        QCOMPARE(m.commentMinHeight(), commentMinHeight);
        const QList<qreal> paddings{m.sidebarPadding(), m.stackSpacing(), m.contentPadding(),
                                    m.toolbarPadding(), m.cardPadding(),  m.tilePadding()};
        // Same order as the paddings above: sidebar, stack, content, toolbar, card, tile.
        const QList<qreal> expected =
            wide ? QList<qreal>{22, 22, 28, 24, 22, 14} : QList<qreal>{16, 18, 22, 20, 18, 10};
        QCOMPARE(paddings, expected);
    }
};

} // namespace tst_WorkspaceRecords

ZELVANE_GUILESS_TEST_MAIN(tst_WorkspaceRecords::TestWorkspaceRecords)
#include "tst_WorkspaceRecords.moc"
