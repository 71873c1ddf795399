#include "core/board/ColumnWidthStore.h"
#include "core/board/TaskPreviewWidthStore.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

using Widths = QHash<QString, double>;

// Both stores read values that may have been written by an older version or
// edited by hand, so the tables feed them what such a file can hold.
class TestWidthStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { Settings::useFolder(m_dir.path()); }
    void init() { QSettings().clear(); }

    void previewWidthLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("expected");
        QTest::newRow("nothing stored") << QVariant() << 420.0;
        QTest::newRow("in range") << QVariant(512.5) << 512.5;
        QTest::newRow("zero") << QVariant(0.0) << 300.0;
        QTest::newRow("too wide") << QVariant(1000.0) << 720.0;
        QTest::newRow("negative") << QVariant(-40) << 300.0;
        // A hand-edited settings file holds text.
        QTest::newRow("text number") << QVariant(QStringLiteral("1000")) << 720.0;
        QTest::newRow("text in range") << QVariant(QStringLiteral("480")) << 480.0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("wide")) << 300.0;
        QTest::newRow("list") << QVariant(QStringList{u"a"_s, u"b"_s}) << 300.0;
    }
    void previewWidthLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        if (stored.isValid())
            QSettings().setValue(Settings::taskPreviewWidthKey, stored);
        QCOMPARE(TaskPreviewWidthStore::load(), expected);
    }

    void previewWidthSave_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expected");
        QTest::newRow("too narrow") << 250.0 << 300.0;
        QTest::newRow("fractional") << 433.25 << 433.25;
        QTest::newRow("too wide") << 900.0 << 720.0;
        QTest::newRow("bounds kept") << 720.0 << 720.0;
        QTest::newRow("nan") << qQNaN() << 300.0;
    }
    void previewWidthSave()
    {
        QFETCH(double, width);
        QFETCH(double, expected);
        TaskPreviewWidthStore::save(width);
        QCOMPARE(QSettings().value(Settings::taskPreviewWidthKey).toDouble(), expected);
        QCOMPARE(TaskPreviewWidthStore::load(), expected);
    }

    void columnWidths_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Widths>("expected");
        QTest::newRow("nothing stored") << QVariant() << Widths{};
        QTest::newRow("whole, fractional and text")
            << QVariant(QVariantMap{{u"c1"_s, 280}, {u"c2"_s, 312.5}, {u"c3"_s, QStringLiteral("400")}})
            << Widths{{u"c1"_s, 280.0}, {u"c2"_s, 312.5}};
        QTest::newRow("other numbers and non-numbers")
            << QVariant(QVariantMap{{u"big"_s, qlonglong(500)},
                                    {u"unsigned"_s, 301u},
                                    {u"flag"_s, true},
                                    {u"list"_s, QVariantList{1, 2}},
                                    {u"none"_s, QVariant()}})
            << Widths{{u"big"_s, 500.0}, {u"unsigned"_s, 301.0}};
        QTest::newRow("hash") << QVariant(QVariantHash{{u"c1"_s, 350.0}}) << Widths{{u"c1"_s, 350.0}};
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("c1=280")) << Widths{};
        QTest::newRow("a number") << QVariant(280) << Widths{};
        QTest::newRow("a list") << QVariant(QVariantList{280, 300}) << Widths{};
    }
    void columnWidths()
    {
        QFETCH(QVariant, stored);
        QFETCH(Widths, expected);
        if (stored.isValid())
            QSettings().setValue(Settings::columnWidthsKeyPrefix + u"board-1"_s, stored);
        QCOMPARE(ColumnWidthStore::load(u"board-1"_s), expected);
    }

    // Each board has a key of its own; the widths survive a fresh settings
    // object (they went through the file).
    void columnWidthsPerBoard()
    {
        {
            QSettings settings;
            settings.setValue(Settings::columnWidthsKeyPrefix + u"a"_s, QVariantMap{{u"c1"_s, 290.0}});
            settings.setValue(Settings::columnWidthsKeyPrefix + u"b"_s, QVariantMap{{u"c1"_s, 410}});
        }
        QCOMPARE(ColumnWidthStore::load(u"a"_s), (Widths{{u"c1"_s, 290.0}}));
        QCOMPARE(ColumnWidthStore::load(u"b"_s), (Widths{{u"c1"_s, 410.0}}));
        QCOMPARE(ColumnWidthStore::load(u"c"_s), (Widths{}));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setOrganizationName(u"Zelvane"_s);
    app.setApplicationName(u"Zelvane"_s);
    TestWidthStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WidthStore.moc"
