/*
 * Checks how picked files become pending uploads: the type found from the name, the content read
 * into memory, and the reason given for each thing that is refused. The first step builds one
 * temporary folder with a text file, links, a subfolder, a pipe and an oversized file, and the
 * later tests only read from it. Single loads report a refusal by throwing FileImportError, while
 * the batch load collects the messages beside the files that did load. The tests need a Unix
 * system, as they use mkfifo and read from /proc.
 */
#include "AwaitTask.h"
#include "TestMain.h"
#include "core/files/FileImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace zelvane;

namespace tst_FileImport {

class TestFileImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // Every path below is built on this folder, so there is no point in going on without it.
        QVERIFY(m_dir.isValid());
        QFile file(path(QStringLiteral("notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hello");
        // Closing flushes the five bytes to disk, where the tests read them through other file
        // objects.
        file.close();
        QVERIFY(QFile::link(path(QStringLiteral("notes.txt")), path(QStringLiteral("link.txt"))));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(path(QStringLiteral("folder")), path(QStringLiteral("folder-link"))));
        // Opening a pipe for reading normally blocks until something opens it for writing, and
        // nothing here does. A load that opened it like a plain file would hang instead of giving
        // its reason.
        QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe"))).constData(), 0600) == 0);
        // Sparse: takes no disk space, but is one byte over the limit.
        QFile large(path(QStringLiteral("large.bin")));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(FileImport::maxFileBytes + 1));
    }

    void mimeTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("png") << "shot.png"
                             << "image/png";
        // The extension is matched without regard to case.
        QTest::newRow("capitals") << "CLIP.MP4"
                                  << "video/mp4";
        QTest::newRow("pdf") << "plan.pdf"
                             << "application/pdf";
        // None of the names in this table is created as a file, so the type has to come from the
        // name alone. A name that gives no clue yields the general binary type.
        QTest::newRow("no extension") << "Makefile"
                                      << "application/octet-stream";
        QTest::newRow("unknown extension") << "data.zzqx"
                                           << "application/octet-stream";
    }
    void mimeTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(FileImport::mimeType(name), expected);
    }

    // Only regular files within the limit; every other thing is named with
    // its reason.
    void load_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error"); // empty: loads
        QTest::newRow("regular file") << "notes.txt"
                                      << "";
        // A link to a file loads the target's content but keeps the link's own name, as the check
        // of upload.name shows.
        QTest::newRow("link to a file") << "link.txt"
                                        << "";
        QTest::newRow("folder") << "folder"
                                << "folder: is a folder";
        QTest::newRow("link to a folder") << "folder-link"
                                          << "folder-link: is a folder";
        QTest::newRow("pipe") << "pipe"
                              << "pipe: is not a regular file";
        QTest::newRow("too large") << "large.bin"
                                   << "large.bin: is larger than 100 MB";
        // The reason here is the system's own wording for the error.
        QTest::newRow("missing") << "missing.txt"
                                 << "missing.txt: No such file or directory";
    }
    void load()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        try {
            const PendingUpload upload = FileImport::load(path(name));
            // Reaching this line means that nothing was thrown, which is right only for rows with
            // an empty error. Without the check, a refused file that loaded would be reported as a
            // confusing name or type mismatch.
            QVERIFY2(error.isEmpty(), "loaded what it should refuse");
            QCOMPARE(upload.name, name);
            QCOMPARE(upload.mimeType, QStringLiteral("text/plain"));
            QCOMPARE(upload.data, QByteArray("hello"));
        } catch (const FileImportError& e) {
            QCOMPARE(e.message(), error);
        }
        // The quick test must agree with load() on every row, including the file that is merely
        // too large.
        QCOMPARE(FileImport::isReadableFile(path(name)), error.isEmpty());
    }

    // A file holds the memory its content needs, not the limit's worth: a
    // batch of thirty picked files must not reserve gigabytes. A file that
    // reports no size (as those of /proc do) is still read to its end.
    void readsWhatTheFileHolds()
    {
        const PendingUpload small = FileImport::load(path(QStringLiteral("notes.txt")));
        QCOMPARE(small.data, QByteArray("hello"));
        QVERIFY2(small.data.capacity() < 1024, qPrintable(QString::number(small.data.capacity())));

        const PendingUpload unsized = FileImport::load(QStringLiteral("/proc/self/status"));
        QVERIFY(unsized.data.startsWith("Name:"));
        // This line comes after the first one in the file, so finding it shows that the reading
        // went past the start.
        QVERIFY(unsized.data.contains("\nPid:"));
    }

    void loadAllKeepsOrderAndNamesFailures()
    {
        // A folder, a web address and two loadable files are mixed, with a refusal in front, to
        // show that one failure does not stop the rest.
        const FileImport::Result result = awaitTask(FileImport::loadAll(
            {QUrl::fromLocalFile(path(QStringLiteral("folder"))), QUrl(QStringLiteral("https://e.org/x.png")),
             QUrl::fromLocalFile(path(QStringLiteral("notes.txt"))),
             QUrl::fromLocalFile(path(QStringLiteral("link.txt")))}));
        // The size is checked before the indexing below, as QCOMPARE leaves the test when it
        // fails.
        QCOMPARE(result.files.size(), 2);
        QCOMPARE(result.files[0].name, QStringLiteral("notes.txt"));
        QCOMPARE(result.files[1].name, QStringLiteral("link.txt"));
        // Both entries have the same content, one through the link, yet each upload needs an id of
        // its own.
        QVERIFY(result.files[0].id != result.files[1].id);
        // The web address is neither fetched nor reported.
        QCOMPARE(result.errors, QStringList{QStringLiteral("folder: is a folder")});
    }
};

} // namespace tst_FileImport

ZELVANE_GUILESS_TEST_MAIN(tst_FileImport::TestFileImport)
#include "tst_FileImport.moc"
