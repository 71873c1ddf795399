/*
 * Checks how two saved layout settings, the width of the task preview and the column widths of a
 * board, are read back when the stored value is missing, out of range or of the wrong type. Each
 * data row puts a raw value into QSettings, or leaves the key out, and compares what the store's
 * load() makes of it. The preview width is one number held between 300 and 720, while column
 * widths are a map per board from which unusable entries are dropped. The tests share one settings
 * store, so it is cleared before each of them. The program has its own run() because the
 * application's names must be set before settings are opened.
 */
#include "TestMain.h"
#include "core/board/ColumnWidthStore.h"
#include "core/board/TaskPreviewWidthStore.h"
#include "core/platform/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_WidthStore {

using Widths = QHash<QString, double>;

// Both stores read values that may have been written by an older version or
// edited by hand, so the tables feed them what such a file can hold.
class TestWidthStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // This comes before the first init(), whose clear() would otherwise act on whatever settings
    // the default location holds.
    void initTestCase() { Settings::useFolder(m_dir.path()); }
    // The "nothing stored" rows rely on this, as a key left by an earlier row would be read
    // instead of the default.
    void init() { QSettings().clear(); }

    void previewWidthLoad_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("expected");
        QTest::newRow("nothing stored") << QVariant() << 420.0;
        QTest::newRow("in range") << QVariant(512.5) << 512.5;
        // A stored zero is not the same as nothing stored: it is raised to the lower bound of 300,
        // while a missing key gives the default of 420.
        QTest::newRow("zero") << QVariant(0.0) << 300.0;
        QTest::newRow("too wide") << QVariant(1000.0) << 720.0;
        QTest::newRow("negative") << QVariant(-40) << 300.0;
        // A hand-edited settings file holds text.
        QTest::newRow("text number") << QVariant(QStringLiteral("1000")) << 720.0;
        QTest::newRow("text in range") << QVariant(QStringLiteral("480")) << 480.0;
        // Text that is no number ends at the lower bound like a zero, not at the default.
        QTest::newRow("not a number") << QVariant(QStringLiteral("wide")) << 300.0;
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}) << 300.0;
    }
    void previewWidthLoad()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, expected);
        // An invalid QVariant stands for "no key", so nothing is written for that row.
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
        // Comparisons with NaN are false, so it can slip through a plain range check. It has to be
        // stored as 300.
        QTest::newRow("nan") << qQNaN() << 300.0;
    }
    void previewWidthSave()
    {
        QFETCH(double, width);
        QFETCH(double, expected);
        TaskPreviewWidthStore::save(width);
        // The raw setting is read first, because load() limits the value too and would hide a
        // save() that wrote 900 unchanged.
        QCOMPARE(QSettings().value(Settings::taskPreviewWidthKey).toDouble(), expected);
        QCOMPARE(TaskPreviewWidthStore::load(), expected);
    }

    void columnWidths_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Widths>("expected");
        QTest::newRow("nothing stored") << QVariant() << Widths{};
        // The text "400" is dropped here, although the preview width accepts numbers held as text.
        // The two good entries beside it are kept.
        QTest::newRow("whole, fractional and text")
            << QVariant(QVariantMap{{QStringLiteral("c1"), 280},
                                    {QStringLiteral("c2"), 312.5},
                                    {QStringLiteral("c3"), QStringLiteral("400")}})
            << Widths{{QStringLiteral("c1"), 280.0}, {QStringLiteral("c2"), 312.5}};
        // Integer types count as widths, but a boolean does not, even though QVariant could
        // convert it to 1.
        QTest::newRow("other numbers and non-numbers")
            << QVariant(QVariantMap{{QStringLiteral("big"), qlonglong(500)},
                                    {QStringLiteral("unsigned"), 301u},
                                    {QStringLiteral("flag"), true},
                                    {QStringLiteral("list"), QVariantList{1, 2}},
                                    {QStringLiteral("none"), QVariant()}})
            << Widths{{QStringLiteral("big"), 500.0}, {QStringLiteral("unsigned"), 301.0}};
        QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("c1"), 350.0}})
                              << Widths{{QStringLiteral("c1"), 350.0}};
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("c1=280")) << Widths{};
        QTest::newRow("a number") << QVariant(280) << Widths{};
        QTest::newRow("a list") << QVariant(QVariantList{280, 300}) << Widths{};
    }
    void columnWidths()
    {
        QFETCH(QVariant, stored);
        QFETCH(Widths, expected);
        if (stored.isValid())
            QSettings().setValue(Settings::columnWidthsKeyPrefix + QStringLiteral("board-1"), stored);
        QCOMPARE(ColumnWidthStore::load(QStringLiteral("board-1")), expected);
    }

    // Each board has a key of its own; the widths survive a fresh settings
    // object (they went through the file).
    void columnWidthsPerBoard()
    {
        {
            // The inner scope destroys this object before the loads below, and its destructor
            // writes out pending changes.
            QSettings settings;
            settings.setValue(Settings::columnWidthsKeyPrefix + QStringLiteral("a"),
                              QVariantMap{{QStringLiteral("c1"), 290.0}});
            settings.setValue(Settings::columnWidthsKeyPrefix + QStringLiteral("b"),
                              QVariantMap{{QStringLiteral("c1"), 410}});
        }
        QCOMPARE(ColumnWidthStore::load(QStringLiteral("a")), (Widths{{QStringLiteral("c1"), 290.0}}));
        // Both boards use the column id c1, so 290 and 410 would be confused if the board were not
        // part of the key.
        QCOMPARE(ColumnWidthStore::load(QStringLiteral("b")), (Widths{{QStringLiteral("c1"), 410.0}}));
        QCOMPARE(ColumnWidthStore::load(QStringLiteral("c")), (Widths{}));
    }
};

// A QSettings built without arguments takes its organisation and application names from the
// application object, so both are set before the tests run. The return value is the number of
// failed tests, which is zero on success.
int run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zelvane"));
    app.setApplicationName(QStringLiteral("Zelvane"));
    TestWidthStore test;
    return QTest::qExec(&test, argc, argv);
}
} // namespace tst_WidthStore

ZELVANE_PROGRAM_MAIN(tst_WidthStore::run)
#include "tst_WidthStore.moc"
