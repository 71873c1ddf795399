// Exported pictures: the sizes of the PNG and the PDF, what the picture
// holds, the file name offered, the palette, and files that are never left
// half written.

#include "AnnouncementLog.h"
#include "BoardFixture.h"
#include "TestMain.h"
#include "core/logging/Log.h"
#include "ui/board/BoardExporter.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_BoardExporter {

// A fresh board for each test, but one folder for the whole run: f is made anew by init() and
// dropped by cleanup(), while dir lives as long as the test object. A test that writes must
// therefore pick its own file name and leave the folder writable.
class TestBoardExporter : public QObject {
    Q_OBJECT

    std::unique_ptr<BoardFixture> f;
    QTemporaryDir dir;

    // The name counts: throughTheDialog() expects it back as Sprint 12.png. Columns and tasks are
    // not set here, they come from the store.
    Board board() const
    {
        Board b;
        b.id = f->boardId;
        b.name = QStringLiteral("Sprint 12");
        return b;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    // Runs before each test and each data row. The first column has no width of its own and so
    // shows the default of 336, the second brings 300. Tasks and columns are added before load(),
    // which brings them into the store.
    void init()
    {
        f = std::make_unique<BoardFixture>();
        const QString a = f->fake.addColumn(f->boardId, QStringLiteral("To Do"));
        FakeColumn narrow;
        narrow.boardId = f->boardId;
        narrow.name = QStringLiteral("Narrow");
        narrow.width = 300;
        const QString b = f->fake.addColumn(narrow);
        f->fake.addTask(f->boardId, a, QStringLiteral("First"));
        f->fake.addTask(f->boardId, b, QStringLiteral("Second"));
        f->load();
    }
    void cleanup() { f.reset(); }

    // The picture: a column per store column, 336 or the column's own width.
    void pictureSize()
    {
        const ExportedBoard picture = ExportedBoard::make(*f->store, board(), {});
        QCOMPARE(picture.columns.size(), 2);
        const QSizeF size = picture.size();
        // The margin is 24 at either side and the gap between columns 14, which makes 698 in all.
        QCOMPARE(size.width(), 24 + 336 + 14 + 300 + 24.0);
        BoardFilters none;
        // No title holds this text, so the filter takes out both tasks. The columns must stay,
        // empty, and the picture gets lower by the missing cards.
        none.search = QStringLiteral("no such task");
        const ExportedBoard empty = ExportedBoard::make(*f->store, board(), none);
        QCOMPARE(empty.columns.size(), 2);
        QVERIFY(empty.columns[0].second.isEmpty());
        QVERIFY(empty.size().height() < size.height());
    }

    // PNG: twice the points in pixels.
    void pngAtTwiceTheSize()
    {
        const QSizeF points = ExportedBoard::make(*f->store, board(), {}).size();
        BoardExporter::write(*f->store, board(), {}, BoardExportFormat::png, path(QStringLiteral("b.png")));
        QImageReader reader(path(QStringLiteral("b.png")));
        // A width of 698 points makes 1396 pixels. The reader takes the size from the file, so
        // what was written is checked, not an image in memory.
        QCOMPARE(reader.size(), (points * 2).toSize());
    }

    // PDF: one page the size of the picture, in points.
    void pdfOnePage()
    {
        const QSizeF points = ExportedBoard::make(*f->store, board(), {}).size();
        BoardExporter::write(*f->store, board(), {}, BoardExportFormat::pdf, path(QStringLiteral("b.pdf")));
        QFile file(path(QStringLiteral("b.pdf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        int pages = 0;
        // Counts the page objects in the raw file. The word boundary keeps /Pages, the node that
        // lists the pages, from being taken for a page itself.
        for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))
                           .globalMatch(QString::fromLatin1(pdf));
             it.hasNext(); it.next())
            ++pages;
        QCOMPARE(pages, 1);
        // MediaBox is the page's rectangle in points, here from the corner 0 0, so its last two
        // numbers are width and height. Latin-1 turns each byte into one character, so the binary
        // parts of the file do not upset the search.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
                .match(QString::fromLatin1(pdf));
        QVERIFY2(box.hasMatch(), pdf.left(2000).constData());
        QCOMPARE(box.captured(1).toDouble(), points.width());
        QCOMPARE(box.captured(2).toDouble(), points.height());
    }

    // The page is exactly the picture, also where a standard paper size is
    // a few points away: a picture is not a letter.
    void pdfPageIsExactlyThePicture_data()
    {
        // QPageSize by default takes a size close to a standard paper as that paper. Letter is 612
        // by 792 points and A4 595 by 842, so with such matching 610 by 790 would come back as 612
        // by 792. The last row is Letter itself and must come through as well.
        QTest::addColumn<QSizeF>("points");
        QTest::newRow("no paper size near") << QSizeF(1000, 600);
        QTest::newRow("two points off Letter") << QSizeF(610, 790);
        QTest::newRow("a point off A4") << QSizeF(596, 841);
        QTest::newRow("Letter turned, a point off") << QSizeF(791, 613);
        QTest::newRow("exactly Letter") << QSizeF(612, 792);
    }
    void pdfPageIsExactlyThePicture()
    {
        QFETCH(QSizeF, points);
        // The callback must run exactly once: a second call would draw the picture twice, none
        // would leave the page blank.
        int painted = 0;
        const QByteArray pdf = BoardExporter::pdfPage(points, [&painted](QPainter&) { ++painted; });
        QCOMPARE(painted, 1);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
                .match(QString::fromLatin1(pdf));
        QVERIFY2(box.hasMatch(), pdf.left(2000).constData());
        QCOMPARE(QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()), points);
    }

    // The picture follows the application palette: dark gives a dark
    // background.
    void darkPalette()
    {
        QPalette dark = QApplication::palette();
        dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x20));
        dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        const QImage image = BoardExporter::renderImage(ExportedBoard::make(*f->store, board(), {}), dark);
        // Pixel 4, 4 lies in the margin of 24 points, where no column is drawn, so it shows the
        // bare background. The dark colour has a lightness of (30 + 32) / 2 = 31 out of 255, well
        // under the limit.
        QVERIFY(QColor(image.pixel(4, 4)).lightness() < 60);
        // The same board with another palette. The application's own palette is not changed in
        // this test, so the difference must come from the palette passed in.
        const QImage light = BoardExporter::renderImage(ExportedBoard::make(*f->store, board(), {}),
                                                        QApplication::style()->standardPalette());
        QVERIFY(QColor(light.pixel(4, 4)).lightness() > 180);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Sprint 12"
                               << "Sprint 12.png";
        // A slash would split the name into a folder and a file, so a dash takes its place.
        QTest::newRow("slash") << "Q1/Q2 plan"
                               << "Q1-Q2 plan.png";
        // Each control character gives one dash, the tab as well as the NUL.
        QTest::newRow("control and NUL")
            << QStringLiteral("a\tb") + QChar(0) + QStringLiteral("c") << QStringLiteral("a-b-c.png");
        QTest::newRow("leading dots") << "..hidden"
                                      << "hidden.png";
        // Leading dots are cut off; when that leaves nothing, the name falls back to board.
        QTest::newRow("nothing left") << "..."
                                      << "board.png";
        QTest::newRow("empty") << ""
                               << "board.png";
        // Shown in the save dialog, an override would make "gnp.exe" read
        // as "exe.png".
        QTest::newRow("direction override")
            << QStringLiteral("\u202Egnp.exe") << QStringLiteral("gnp.exe.png");
        // These are invisible, so they vanish without a dash, unlike the tab above: eleven marks
        // between a and b leave just ab.
        QTest::newRow("every direction control")
            << QStringLiteral("a\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069b")
            << QStringLiteral("ab.png");
        QTest::newRow("only overrides") << QStringLiteral("\u202E\u202E") << QStringLiteral("board.png");
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(BoardExporter::proposedFileName(name, BoardExportFormat::png), expected);
        QCOMPARE(BoardExporter::proposedFileName(QStringLiteral("Sprint 12"), BoardExportFormat::pdf),
                 QStringLiteral("Sprint 12.pdf"));
    }

    // A failed write leaves the earlier file as it was and tells why.
    void failedWriteKeepsEarlierFile()
    {
        const QString target = path(QStringLiteral("keep.png"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier picture");
        old.close();
        // Without write permission on the folder no new file can be made in it, though keep.png
        // itself could still be opened for writing. The export fails here because it needs more
        // than the old file.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool failed = false;
        try {
            BoardExporter::write(*f->store, board(), {}, BoardExportFormat::png, target);
        } catch (const BoardExportError& error) {
            failed = !Log::describe(error).isEmpty();
        }
        // Given back before any check can leave the test: later tests write to the same folder,
        // and removing it at the end needs the permission too.
        QFile::setPermissions(dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!failed)
            QSKIP("the folder stayed writable (running as root)");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier picture"));
    }

    // A picture too large to allocate fails with a reason, not a crash.
    void tooLargeFailsCleanly()
    {
        ExportedBoard huge = ExportedBoard::make(*f->store, board(), {});
        Column wide = huge.columns.first().first;
        wide.width = 30000;
        // 200 columns of 30000 points with gaps and margins come to 6000000 + 199 * 14 + 48 =
        // 6002834 points across. The task lists are empty, so the model itself stays small and
        // only the picture is huge.
        huge.columns = QList<std::pair<Column, QList<Task>>>(200, {wide, {}});
        try {
            BoardExporter::renderImage(huge, QApplication::palette());
            QFAIL("expected a failure");
        } catch (const BoardExportError& error) {
            QVERIFY(Log::describe(error).contains(QStringLiteral("too large")));
        }
    }

    // Through the save dialog: the proposed name, the start folder, the
    // written file; a failure goes to the store's error with its prefix.
    void throughTheDialog()
    {
        QWidget parent;
        // Returns while the dialog is still open, so the test can find it by name under the parent
        // and play the user.
        BoardExporter::exportBoard(&parent, *f->store, board(), {}, BoardExportFormat::png);
        auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("boardExportDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->selectedFiles().value(0).endsWith(QStringLiteral("Sprint 12.png")));
        // It starts in the user's own folders, not the program's working one.
        QVERIFY(dialog->directory().absolutePath().startsWith(QDir::homePath()));
        // Emitting the signal stands for the user's choice. The folder nowhere was never made, so
        // the file cannot be created and the export fails.
        emit dialog->fileSelected(dir.filePath(QStringLiteral("nowhere/x.png")));
        QVERIFY(f->store->error().value_or(QString()).startsWith(QStringLiteral("Export failed: ")));
        // Cleared so that the check after the next save speaks of that save alone.
        f->store->setError(std::nullopt);
        AnnouncementLog log;
        emit dialog->fileSelected(path(QStringLiteral("ok.png")));
        QVERIFY(!f->store->error());
        QVERIFY(QFile::exists(path(QStringLiteral("ok.png"))));
        // Nothing on screen changes: that the file is there is told.
        QCOMPARE(log.announced(), QStringList{QStringLiteral("Saved ok.png")});
        dialog->reject();
    }

    // A name typed with another format's extension gets this format's: the
    // file's name says what it holds.
    void typedNameKeepsTheFormatsExtension()
    {
        QWidget parent;
        BoardExporter::exportBoard(&parent, *f->store, board(), {}, BoardExportFormat::pdf);
        auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("boardExportDialog"));
        QVERIFY(dialog);
        // The extension is added, not swapped: plan.png becomes plan.png.pdf, and nothing is left
        // under the typed name.
        emit dialog->fileSelected(path(QStringLiteral("plan.png")));
        QVERIFY(!QFile::exists(path(QStringLiteral("plan.png"))));
        QFile written(path(QStringLiteral("plan.png.pdf")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "%PDF-");
        // An extension in capitals already counts as the right one, so no second one is added.
        emit dialog->fileSelected(path(QStringLiteral("Plan.PDF")));
        QVERIFY(QFile::exists(path(QStringLiteral("Plan.PDF"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("Plan.PDF.pdf"))));
        dialog->reject();
    }
};

} // namespace tst_BoardExporter

// The class has Q_OBJECT inside a .cpp file, so its moc output is included below, after the class
// is complete.
ZELVANE_TEST_MAIN(tst_BoardExporter::TestBoardExporter)
#include "tst_BoardExporter.moc"
