#include "core/model/JsonDecoder.h"
#include "core/platform/Browser.h"
#include "ui/kit/ZVSymbol.h"
#include "ui/pullrequests/PRChecksView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace zelvane;

namespace {

// The fixtures write JSON with single quotes; moc's parser trips over some raw strings.

// "name|symbol|details?" per row.
QStringList rows(const PRChecksView& view)
{
    QStringList out;
    for (const QWidget* row : view.findChildren<QWidget*>(QStringLiteral("checkRow"))) {
        const QString symbol = row->findChild<ZVSymbol*>(QStringLiteral("checkState"))->symbol();
        const bool details = row->findChild<QAbstractButton*>(QStringLiteral("checkDetails")) != nullptr;
        out << row->findChild<QLabel*>(QStringLiteral("checkName"))->text() + QLatin1Char('|') + symbol +
                   (details ? QStringLiteral("|details") : QString());
    }
    return out;
}

} // namespace

class TestPRChecksView : public QObject {
    Q_OBJECT
private slots:
    void rows_data()
    {
        QTest::addColumn<QByteArray>("ci");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing") << QByteArray("{}") << "Checks: unknown" << QStringList();
        QTest::newRow("combined only") << QByteArray("{'combined_status':{'state':'success'}}")
                                       << "Checks: success" << QStringList();
        QTest::newRow("conclusion wins over status")
            << QByteArray("{'check_runs':[{'name':'a','status':'completed','conclusion':'failure'}]}")
            << "Checks: unknown" << QStringList{"a|xmark.circle.fill"};
        QTest::newRow("status when no conclusion")
            << QByteArray("{'check_runs':[{'name':'a','status':'completed'}]}") << "Checks: unknown"
            << QStringList{"a|checkmark.circle.fill"};
        QTest::newRow("neither is pending, unnamed is Check")
            << QByteArray("{'check_runs':[{}]}") << "Checks: unknown" << QStringList{"Check|clock"};
        QTest::newRow("letter case counts")
            << QByteArray("{'check_runs':[{'name':'a','conclusion':'Success'},{'name':'b','conclusion':'FAILURE'}]}")
            << "Checks: unknown" << QStringList{"a|clock", "b|clock"};
        QTest::newRow("runs before statuses, in reply order")
            << QByteArray("{'combined_status':{'state':'pending','statuses':[{'state':'error'},{'context':'lint & style'}]},"
                          "'check_runs':[{'name':'r1','conclusion':'cancelled'},{'name':'r2','conclusion':'success'}]}")
            << "Checks: pending"
            << QStringList{"r1|xmark.circle.fill", "r2|checkmark.circle.fill", "Status|xmark.circle.fill",
                           "lint & style|clock"};
        QTest::newRow("details only for web addresses")
            << QByteArray("{'combined_status':{'statuses':[{'context':'a','target_url':''},"
                          "{'context':'b','target_url':'https://ci.example.com/b'},"
                          "{'context':'c','target_url':'javascript:alert(1)'},{'context':'d','target_url':'/rel'}]}}")
            << "Checks: unknown" << QStringList{"a|clock", "b|clock|details", "c|clock", "d|clock"};
    }
    void rows()
    {
        QFETCH(QByteArray, ci);
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        PRChecksView view(decodeJson<PRChecks>(ci.replace('\'', '"')));
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("checksHeader"))->text(), header);
        QCOMPARE(::rows(view), expected);
        for (const QLabel* label : view.findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void detailsOpensTheBrowser()
    {
        QList<QUrl> opened;
        Browser::setOpener([&](const QUrl& url) { opened.append(url); });
        PRChecksView view(decodeJson<PRChecks>(QByteArray("{'check_runs':[{'name':'b','html_url':'https://ci.example.com/run/1'}]}").replace('\'', '"')));
        view.findChild<QAbstractButton*>(QStringLiteral("checkDetails"))->click();
        Browser::setOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://ci.example.com/run/1"))});
    }
};

QTEST_MAIN(TestPRChecksView)
#include "tst_PRChecksView.moc"
