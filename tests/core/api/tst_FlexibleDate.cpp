/*
 * Runs flexibleDate over a table of timestamp texts and compares each result, converted to UTC and
 * printed with milliseconds, with the expected text. An empty expected text means the input must
 * yield no date, so accepted and refused inputs go through the same comparison.
 */
#include "TestMain.h"
#include "core/api/FlexibleDate.h"

#include <QTest>

using namespace zelvane;

namespace tst_FlexibleDate {

class TestFlexibleDate : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("utc"); // ISO with milliseconds, or empty for none
        QTest::newRow("fraction Z") << QVariant(QStringLiteral("2024-05-01T10:20:30.123Z"))
                                    << QStringLiteral("2024-05-01T10:20:30.123Z");
        QTest::newRow("no fraction") << QVariant(QStringLiteral("2024-05-01T10:20:30Z"))
                                     << QStringLiteral("2024-05-01T10:20:30.000Z");
        QTest::newRow("zero fraction") << QVariant(QStringLiteral("2024-05-01T10:20:30.000Z"))
                                       << QStringLiteral("2024-05-01T10:20:30.000Z");
        QTest::newRow("offset") << QVariant(QStringLiteral("2024-05-01T10:20:30+02:00"))
                                << QStringLiteral("2024-05-01T08:20:30.000Z");
        // At 01:30 behind UTC, 23:30:00.5 becomes 01:00:00.5 the next day, which here also crosses
        // into the next year; the single fraction digit .5 must read as 500 milliseconds.
        QTest::newRow("negative offset") << QVariant(QStringLiteral("2024-12-31T23:30:00.5-01:30"))
                                         << QStringLiteral("2025-01-01T01:00:00.500Z");
        // An invalid QVariant stands for an absent text and reaches flexibleDate as nullopt,
        // unlike the next row, whose text is present but empty.
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("empty") << QVariant(QStringLiteral("")) << QString();
        QTest::newRow("date only") << QVariant(QStringLiteral("2024-05-01")) << QString();
        QTest::newRow("no zone") << QVariant(QStringLiteral("2024-05-01T10:20:30")) << QString();
        QTest::newRow("space for T") << QVariant(QStringLiteral("2024-05-01 10:20:30Z")) << QString();
        QTest::newRow("leading space") << QVariant(QStringLiteral(" 2024-05-01T10:20:30Z")) << QString();
        QTest::newRow("trailing line feed")
            << QVariant(QStringLiteral("2024-05-01T10:20:30Z\n")) << QString();
        QTest::newRow("trailing space") << QVariant(QStringLiteral("2024-05-01T10:20:30.5Z ")) << QString();
        QTest::newRow("offset without colon")
            << QVariant(QStringLiteral("2024-05-01T10:20:30+0200")) << QString();
        QTest::newRow("invalid day") << QVariant(QStringLiteral("2024-02-30T10:20:30Z")) << QString();
    }
    void parse()
    {
        QFETCH(QVariant, text);
        QFETCH(QString, utc);
        const auto result =
            flexibleDate(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        // Without toUTC() an offset row would print its own offset instead of Z. A missing result
        // becomes a null QString, which compares equal to the empty expected text.
        QCOMPARE(result ? result->toUTC().toString(Qt::ISODateWithMs) : QString(), utc);
    }
};

} // namespace tst_FlexibleDate

ZELVANE_GUILESS_TEST_MAIN(tst_FlexibleDate::TestFlexibleDate)
#include "tst_FlexibleDate.moc"
