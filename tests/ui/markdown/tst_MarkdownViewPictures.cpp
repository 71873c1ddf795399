// The pictures of a markdown text share one memory budget and are decoded at
// the size they are drawn. Run at a device pixel ratio of two, so that the
// size a picture is decoded at counts the screen's pixels.

#include "PictureSamples.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/media/PictureBudget.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/markdown/MarkdownViewImage.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

using namespace zelvane;

namespace tst_MarkdownViewPictures {

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// Whether `picture` is drawn, a little in from its top-left corner, in
// `color`. (A small grab: a whole one, many times over, would weigh in the
// memory measured.)
bool shows(MarkdownViewImage* picture, QColor color)
{
    const QImage drawn = picture->grab(QRect(0, 0, 20, 20)).toImage();
    const QPoint at(int(10 * drawn.devicePixelRatio()), int(10 * drawn.devicePixelRatio()));
    return drawn.rect().contains(at) && drawn.pixel(at) == color.rgb();
}

// A text of `count` pictures, one paragraph between each two.
QString text(int count)
{
    QStringList blocks;
    for (int i = 0; i < count; ++i)
        blocks << QStringLiteral("Picture %1").arg(i) << QStringLiteral("![p%1](/uploads/p%1.png)").arg(i);
    return blocks.join(QStringLiteral("\n\n"));
}

// A description in a scrolling panel, as the task screens show one.
struct Panel {
    QScrollArea area;
    MarkdownView* view;

    Panel(const QString& source, APIClient* api)
    {
        area.setWidgetResizable(true);
        view = new MarkdownView(source, nullptr, *api);
        area.setWidget(view);
        area.resize(640, 480);
        area.show();
    }

    QList<MarkdownViewImage*> pictures() const { return view->findChildren<MarkdownViewImage*>(); }

    // Scrolls `picture` into view and waits until it is drawn in `color`.
    bool showsAfterScrolling(MarkdownViewImage* picture, QColor color)
    {
        return waitFor(
            [&] {
                area.ensureWidgetVisible(picture, 0, 0);
                return picture->phase() == MarkdownViewImage::Phase::loaded && shows(picture, color);
            },
            20000);
    }
};

} // namespace

class TestMarkdownViewPictures : public QObject {
    Q_OBJECT

    TestServer m_server;
    std::unique_ptr<APIClient> m_api;

    // Serves `count` one-colour PNGs of `size` as /uploads/p<i>.png; their
    // colours, and how many bytes they are together.
    std::pair<QList<QColor>, qint64> serve(int count, QSize size)
    {
        QList<QColor> colors;
        qint64 bytes = 0;
        for (int i = 0; i < count; ++i) {
            const QColor color = QColor::fromHsv(i * 360 / count, 200, 220);
            const QByteArray png = samples::png(size, color);
            bytes += png.size();
            m_server.route("GET", QStringLiteral("/uploads/p%1.png").arg(i),
                           ScriptedReply::text(png, "image/png", 200));
            colors.append(color);
        }
        return {colors, bytes};
    }

    int requestsFor(const QString& path) const
    {
        int count = 0;
        for (const RecordedRequest& request : m_server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QVERIFY(m_server.listen());
        qputenv("ZELVANE_BASE_URL", m_server.baseUrl().toString().toUtf8());
        m_api = std::make_unique<APIClient>();
    }

    void init()
    {
        m_server.clearRequests();
        QCOMPARE(PictureBudget::shared().used(), 0);
    }

    void cleanup() { PictureBudget::shared().setLimit(PictureBudget::defaultLimit); }

    // A picture closed while it is still on its way (its comment or panel
    // went) hears nothing more: its download stops as it goes, and nothing
    // is handed to what is left of it (the sanitizer stops the test if it
    // is).
    void goneWhileLoading()
    {
        auto gate = std::make_shared<ReplyGate>();
        ScriptedReply held = ScriptedReply::text(samples::png({4, 4}, Qt::red), "image/png", 200);
        held.gate = gate;
        m_server.route("GET", QStringLiteral("/uploads/held.png"), held);
        auto* picture =
            new MarkdownViewImage(m_server.baseUrl().resolved(QUrl(QStringLiteral("/uploads/held.png"))),
                                  QStringLiteral("held"), nullptr, m_server.baseUrl());
        picture->show();
        QVERIFY(m_server.waitForRequests(1));
        delete picture;
        gate->open();
    }

    // A picture is decoded at the size it is drawn, in the screen's pixels:
    // 420 points high, 840 pixels, whatever its own size.
    void decodedAtTheSizeDrawn()
    {
        const auto [colors, bytes] = serve(1, {7999, 7999});
        Panel panel(text(1), m_api.get());
        MarkdownViewImage* picture = panel.pictures().value(0);
        QVERIFY(picture);
        QVERIFY(panel.showsAfterScrolling(picture, colors.at(0)));
        QCOMPARE(picture->height(), MarkdownViewImage::maxHeight);
        QCOMPARE(PictureBudget::shared().used(), bytes + 840 * 840 * 4);
        // For looking at: ZELVANE_SCREENSHOT_DIR=/some/folder.
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            QVERIFY(panel.area.grab().save(folder + QStringLiteral("/markdown-large-picture.png")));
    }

    // Ten pictures of 7,999 pixels square in one description: each shows,
    // scrolled to in turn and back to the first, and the whole process never
    // grows by more than the budget and two decodes
    // (PictureBudget::defaultLimit + 2 × MediaPicture::maxWorkingBytes,
    // 256 MB); decoded whole, each picture would take 244 MB.
    void tenLargePicturesStayWithinTheBudget()
    {
        const auto [colors, bytes] = serve(10, {7999, 7999});
        if (!samples::resetPeak())
            QSKIP("The peak memory of the process cannot be reset here");
        const qint64 before = samples::residentBytes();
        {
            Panel panel(text(10), m_api.get());
            const QList<MarkdownViewImage*> pictures = panel.pictures();
            QCOMPARE(pictures.size(), 10);
            for (int i = 0; i < 10; ++i) {
                QVERIFY2(panel.showsAfterScrolling(pictures.at(i), colors.at(i)),
                         qPrintable(QString::number(i)));
                QVERIFY(PictureBudget::shared().used() <= PictureBudget::defaultLimit);
            }
            QVERIFY(panel.showsAfterScrolling(pictures.at(0), colors.at(0)));
        }
        const qint64 grown = samples::peakResidentBytes() - before;
        qInfo(
            "Ten pictures of 7,999 pixels square (%lld KB on the wire): the process grew by %lld MB at most",
            bytes / 1024, grown / megabyte);
        QVERIFY2(grown <= 256 * megabyte, qPrintable(QStringLiteral("%1 MB").arg(grown / megabyte)));
    }

    // When pictures pass the budget, those out of view go first, and come
    // back when scrolled to again (fetched again: their bytes went too);
    // those in view stay.
    void picturesOutOfViewGoFirst()
    {
        const auto [colors, bytes] = serve(6, {2000, 2000});
        // Room for two pictures at the size they are drawn.
        const qint64 limit = bytes + 2 * 840 * 840 * 4 + megabyte;
        PictureBudget::shared().setLimit(limit);
        Panel panel(text(6), m_api.get());
        const QList<MarkdownViewImage*> pictures = panel.pictures();
        QCOMPARE(pictures.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(panel.showsAfterScrolling(pictures.at(i), colors.at(i)), qPrintable(QString::number(i)));
            QVERIFY(PictureBudget::shared().used() <= limit);
        }
        const int fetched = requestsFor(QStringLiteral("/uploads/p0.png"));
        QVERIFY(panel.showsAfterScrolling(pictures.at(0), colors.at(0)));
        QCOMPARE(requestsFor(QStringLiteral("/uploads/p0.png")), fetched + 1);
        QVERIFY(PictureBudget::shared().used() <= limit);
    }
};

int run(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestMarkdownViewPictures test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace tst_MarkdownViewPictures

ZELVANE_PROGRAM_MAIN(tst_MarkdownViewPictures::run)
#include "tst_MarkdownViewPictures.moc"
