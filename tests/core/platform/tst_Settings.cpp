// The settings file when its place cannot be written.

#include "LogCapture.h"
#include "TestMain.h"
#include "core/platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_Settings {

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // As the program names itself: without an organisation QSettings
        // writes nothing at all.
        QCoreApplication::setOrganizationName(QStringLiteral("Zelvane"));
        Settings::useFolder(m_folder.path());
    }

    // A folder where the file belongs: what the user arranges is not kept,
    // and the log says so once, naming the file, however often it is met.
    void unwritableFileIsLoggedOnce()
    {
        LogCapture log;
        QSettings().setValue(Settings::taskPreviewWidthKey, 420);
        QVERIFY(Settings::checkWritable());
        const QString file = QSettings().fileName();
        QVERIFY(QFile::exists(file));
        QVERIFY(log.warnings().isEmpty());

        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        QSettings().setValue(Settings::tourSeenKey, true);
        QVERIFY(!Settings::checkWritable());
        QSettings().setValue(Settings::taskPreviewWidthKey, 500);
        QVERIFY(!Settings::checkWritable());

        const QStringList lines = log.containing(QStringLiteral("Settings are not saved"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("zelvane.platform ")) &&
                     lines.first().contains(file) &&
                     lines.first().contains(QStringLiteral("a folder is in its place")),
                 qPrintable(lines.first()));
        QCOMPARE(log.warnings().size(), 1);
    }

    // The program itself, started with a folder where its settings file
    // belongs: it runs as usual and its log says once that settings are
    // not saved.
    void theProgramLogsAnUnwritableFile()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.filePath(QStringLiteral("config"));
        const QString file = config + QStringLiteral("/Zelvane/Zelvane.conf");
        QVERIFY(QDir().mkpath(file));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("run"))));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess zelvane;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZELVANE_STARTUP_PROBE"), QStringLiteral("1"));
        // Nothing answers there: the program starts signed out or offline.
        env.insert(QStringLiteral("ZELVANE_BASE_URL"), QStringLiteral("http://127.0.0.1:9"));
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        zelvane.setProcessEnvironment(env);
        zelvane.start(QStringLiteral(ZELVANE_BINARY));
        QVERIFY(zelvane.waitForStarted(5000));
        QVERIFY(zelvane.waitForFinished(60'000));
        QCOMPARE(zelvane.exitCode(), 0);
        QCOMPARE(zelvane.readAllStandardOutput().trimmed(), QByteArray("painted"));
        const QString errors = QString::fromUtf8(zelvane.readAllStandardError());
        QCOMPARE(errors.count(QStringLiteral("zelvane.platform: Settings are not saved: ") + file), 1);
    }
};

} // namespace tst_Settings

ZELVANE_GUILESS_TEST_MAIN(tst_Settings::TestSettings)
#include "tst_Settings.moc"
