// Abbreviated dates in the user's locale: the order, separators and short
// month the locale itself writes, with or without the time.

#include "TestMain.h"
#include "core/platform/LocaleDates.h"

#include <QTest>

using namespace zelvane;

namespace tst_LocaleDates {

// Compares the date texts LocaleDates writes with literal strings, locale by locale. Qt Test runs
// a slot such as numeric() once for each row numeric_data() adds, and the row's columns are
// fetched by name. Moments are built in UTC, and locale and zone are passed in, so the machine's
// own settings do not decide the result. The expected texts rest on Qt's locale data, which can
// change with a Qt upgrade.
class TestLocaleDates : public QObject {
    Q_OBJECT

private slots:
    void abbreviated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        QTest::newRow("English, United States") << "en_US"
                                                << "Mar 14, 2025"
                                                << "Mar 14, 2025 3:04 PM";
        QTest::newRow("English, United Kingdom") << "en_GB"
                                                 << "14 Mar 2025"
                                                 << "14 Mar 2025 15:04";
        QTest::newRow("German") << "de_DE"
                                << "14. März 2025"
                                << "14. März 2025 15:04";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "2025年3月14日"
                                  << "2025年3月14日 15:04";
        // The full stop after the day belongs to the date and stays; with the weekday gone, no
        // comma or space may trail behind it.
        QTest::newRow("Hungarian, weekday last") << "hu_HU"
                                                 << "2025. márc. 14."
                                                 << "2025. márc. 14. 15:04";
        // In a Qt date pattern the word "de" has to stay in quotes: unquoted, its "d" would be
        // read as the day number.
        QTest::newRow("Spanish, quoted words") << "es_ES"
                                               << "14 de mar de 2025"
                                               << "14 de mar de 2025 15:04";
    }
    void abbreviated()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        // Day 14 cannot pass for a month, so a swapped order shows, and 15:04 tells a 12-hour
        // clock from a 24-hour one.
        const QDateTime at(QDate(2025, 3, 14), QTime(15, 4), Qt::UTC);
        QCOMPARE(LocaleDates::abbreviatedDate(at, QLocale(locale), QTimeZone::utc()), date);
        QCOMPARE(LocaleDates::abbreviatedDateTime(at, QLocale(locale), QTimeZone::utc()), dateTime);
    }

    // The short date with the year in full: "14.03.25" could be any century.
    void numeric_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::newRow("English, United States, two-digit year") << "en_US"
                                                                << "3/14/2025";
        QTest::newRow("German, two-digit year") << "de_DE"
                                                << "14.03.2025";
        QTest::newRow("English, United Kingdom, year in full") << "en_GB"
                                                               << "14/03/2025";
        QTest::newRow("Japanese, year first") << "ja_JP"
                                              << "2025/03/14";
    }
    void numeric()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        const QDateTime at(QDate(2025, 3, 14), QTime(23, 30), Qt::UTC);
        QCOMPARE(LocaleDates::numericDate(at, QLocale(locale), QTimeZone::utc()), date);
        // numericFormat() has to be a pattern QLocale accepts as it is, giving the same text as
        // numericDate(). at.date() is the UTC day, the same day the line above formats.
        QCOMPARE(QLocale(locale).toString(at.date(), LocaleDates::numericFormat(QLocale(locale))), date);
    }

    // The calendar day is the one in the zone the user is in.
    void dayOfTheZone()
    {
        // Tokyo is nine hours ahead, so 23:30 on 14 March in UTC is 08:30 on 15 March there.
        const QDateTime lateUtc(QDate(2025, 3, 14), QTime(23, 30), Qt::UTC);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(LocaleDates::abbreviatedDate(lateUtc, english, QTimeZone("Asia/Tokyo")),
                 QStringLiteral("Mar 15, 2025"));
        QCOMPARE(LocaleDates::abbreviatedDate(lateUtc, english, QTimeZone::utc()),
                 QStringLiteral("Mar 14, 2025"));
        QCOMPARE(LocaleDates::numericDate(lateUtc, english, QTimeZone("Asia/Tokyo")),
                 QStringLiteral("3/15/2025"));
    }
};

} // namespace tst_LocaleDates

ZELVANE_GUILESS_TEST_MAIN(tst_LocaleDates::TestLocaleDates)
#include "tst_LocaleDates.moc"
