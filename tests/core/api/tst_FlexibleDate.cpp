#include "core/api/FlexibleDate.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestFlexibleDate : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QString>("utc"); // ISO with milliseconds, or empty for none
        QTest::newRow("fraction Z") << QVariant(u"2024-05-01T10:20:30.123Z"_s)
                                    << u"2024-05-01T10:20:30.123Z"_s;
        QTest::newRow("no fraction") << QVariant(u"2024-05-01T10:20:30Z"_s) << u"2024-05-01T10:20:30.000Z"_s;
        QTest::newRow("zero fraction")
            << QVariant(u"2024-05-01T10:20:30.000Z"_s) << u"2024-05-01T10:20:30.000Z"_s;
        QTest::newRow("offset") << QVariant(u"2024-05-01T10:20:30+02:00"_s) << u"2024-05-01T08:20:30.000Z"_s;
        QTest::newRow("negative offset")
            << QVariant(u"2024-12-31T23:30:00.5-01:30"_s) << u"2025-01-01T01:00:00.500Z"_s;
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("empty") << QVariant(u""_s) << QString();
        QTest::newRow("date only") << QVariant(u"2024-05-01"_s) << QString();
        QTest::newRow("no zone") << QVariant(u"2024-05-01T10:20:30"_s) << QString();
        QTest::newRow("space for T") << QVariant(u"2024-05-01 10:20:30Z"_s) << QString();
        QTest::newRow("leading space") << QVariant(u" 2024-05-01T10:20:30Z"_s) << QString();
        QTest::newRow("trailing line feed") << QVariant(u"2024-05-01T10:20:30Z\n"_s) << QString();
        QTest::newRow("trailing space") << QVariant(u"2024-05-01T10:20:30.5Z "_s) << QString();
        QTest::newRow("offset without colon") << QVariant(u"2024-05-01T10:20:30+0200"_s) << QString();
        QTest::newRow("invalid day") << QVariant(u"2024-02-30T10:20:30Z"_s) << QString();
    }
    void parse()
    {
        QFETCH(QVariant, text);
        QFETCH(QString, utc);
        const auto result =
            flexibleDate(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        QCOMPARE(result ? result->toUTC().toString(Qt::ISODateWithMs) : QString(), utc);
    }
};

QTEST_GUILESS_MAIN(TestFlexibleDate)
#include "tst_FlexibleDate.moc"
