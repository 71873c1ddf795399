#include "AnnouncementLog.h"
#include "DarkPalette.h"
#include "HostileTexts.h"
#include "MediaTestNetwork.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/markdown/MarkdownParser.h"
#include "core/media/MediaStream.h"
#include "core/platform/Browser.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownBlocksView.h"
#include "ui/markdown/MarkdownCodeBlock.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/MarkdownVideo.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/markdown/MarkdownWrappingText.h"
#include "ui/markdown/video/MarkdownVideoSurface.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWheelEvent>
#include <memory>

using namespace zelvane;

namespace tst_MarkdownView {

namespace {

// The widgets of the top-level rows, in order.
QList<QWidget*> rows(const MarkdownView& view)
{
    auto* blocks = view.findChild<MarkdownBlocksView*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QWidget*> widgets;
    for (int i = 0; blocks && i < blocks->layout()->count(); ++i)
        widgets.append(blocks->layout()->itemAt(i)->widget());
    return widgets;
}

MarkdownWrappingText* textRow(const MarkdownView& view, int index = 0)
{
    return qobject_cast<MarkdownWrappingText*>(rows(view).value(index));
}

// The format of the last character of `word`'s first appearance.
QTextCharFormat formatOf(const MarkdownWrappingText& text, const QString& word)
{
    return text.document()->find(word).charFormat();
}

// The colour `word`'s first appearance is painted in: the text's painted
// colours over the characters' own, over the palette's text colour.
QColor shownColor(const MarkdownWrappingText& text, const QString& word)
{
    const QTextCursor found = text.document()->find(word);
    QColor color = text.palette().color(QPalette::Text);
    if (const QTextCharFormat own = found.charFormat(); own.foreground().style() != Qt::NoBrush)
        color = own.foreground().color();
    for (const QTextEdit::ExtraSelection& painted : text.extraSelections())
        if (painted.cursor.selectionStart() <= found.selectionStart() &&
            painted.cursor.selectionEnd() >= found.selectionEnd() &&
            painted.format.hasProperty(QTextFormat::ForegroundBrush))
            color = painted.format.foreground().color();
    return color;
}

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The sample clip served in ranges from a thread of its own (the player
// reads on the GUI thread), and a client of that service with a session the
// media requests must leave out.
struct ClipService {
    ThreadedTestServer service;
    std::unique_ptr<APIClient> api;

    ClipService()
    {
        QFile clip(QStringLiteral(":/sample/demo-clip.mp4"));
        clip.open(QIODevice::ReadOnly);
        const QByteArray file = clip.readAll();
        Q_ASSERT(!file.isEmpty());
        service.run([this, file] {
            service.server().route(
                "GET", QStringLiteral("/uploads/clip.mp4"),
                [file](const RecordedRequest& r) { return ScriptedReply::file(file, "video/mp4", r); });
        });
        const QByteArray savedBase = qgetenv("ZELVANE_BASE_URL");
        qputenv("ZELVANE_BASE_URL", service.baseUrl().toString().toUtf8());
        api = std::make_unique<APIClient>();
        qputenv("ZELVANE_BASE_URL", savedBase);
        api->setSessionToken(QStringLiteral("session-secret"));
    }
};

} // namespace

class TestMarkdownView : public QObject {
    Q_OBJECT

    TestServer m_server;
    std::unique_ptr<APIClient> m_api;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        qputenv("ZELVANE_BASE_URL", m_server.baseUrl().toString().toUtf8());
        m_api = std::make_unique<APIClient>();
        // Media must load without it.
        m_api->setSessionToken(QStringLiteral("session-secret"));
    }

    void init() { m_server.clearRequests(); }

    void emptySourceDrawsNothing()
    {
        MarkdownView view(QString(), nullptr, *m_api);
        QVERIFY(rows(view).isEmpty());
        view.setSource(QStringLiteral("one\n\n---\n\ntwo"));
        QCOMPARE(rows(view).size(), 3);
        view.setSource(QString());
        QVERIFY(rows(view).isEmpty());
    }

    void headings_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("pixels");
        QTest::newRow("level 1") << "# Title" << 22;
        QTest::newRow("level 3") << "### Title" << 16;
        QTest::newRow("level 6") << "###### Title" << 13;
    }
    void headings()
    {
        QFETCH(QString, source);
        QFETCH(int, pixels);
        MarkdownView view(source, nullptr, *m_api);
        MarkdownWrappingText* text = textRow(view);
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QStringLiteral("Title"));
        const QTextCharFormat format = formatOf(*text, QStringLiteral("Title"));
        QCOMPARE(format.font().pixelSize(), pixels);
        QCOMPARE(format.fontWeight(), int(QFont::DemiBold));
    }

    void paragraphsAndMedia_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("kind"); // video, text
        QTest::addColumn<QString>("shown");
        QTest::newRow("video path") << "/uploads/demo.mp4"
                                    << "video"
                                    << "/uploads/demo.mp4";
        QTest::newRow("video query") << "/uploads/demo.MOV?t=3"
                                     << "video"
                                     << "/uploads/demo.MOV?t=3";
        QTest::newRow("video with words") << "watch /uploads/demo.mp4"
                                          << "text"
                                          << "watch /uploads/demo.mp4";
        QTest::newRow("unresolved video") << "demo.mp4"
                                          << "text"
                                          << "demo.mp4";
        QTest::newRow("image as video") << "![clip](/uploads/a.webm)"
                                        << "video"
                                        << "/uploads/a.webm";
        QTest::newRow("unresolved image alt") << "![logo](logo.png)"
                                              << "muted"
                                              << "logo";
        QTest::newRow("unresolved image url") << "![](logo.png)"
                                              << "muted"
                                              << "logo.png";
    }
    void paragraphsAndMedia()
    {
        QFETCH(QString, source);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        MarkdownView view(source, nullptr, *m_api);
        QWidget* row = rows(view).value(0);
        if (kind == QLatin1String("video")) {
            auto* video = qobject_cast<MarkdownVideo*>(row);
            QVERIFY(video);
            QCOMPARE(video->height(), MarkdownVideo::playerHeight);
            QCOMPARE(video->url().path() +
                         (video->url().hasQuery() ? QStringLiteral("?") + video->url().query() : QString()),
                     shown);
            QVERIFY(!video->findChild<QMediaPlayer*>(
                QStringLiteral("player"))); // nothing loads before the user plays it
            return;
        }
        if (kind == QLatin1String("muted")) {
            auto* label = qobject_cast<QLabel*>(row);
            QVERIFY(label);
            QCOMPARE(label->text(), shown);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->palette().color(QPalette::WindowText), Theme::muted());
        } else {
            MarkdownWrappingText* text = textRow(view);
            QVERIFY(text);
            QCOMPARE(text->toPlainText(), shown);
        }
    }

    // Play follows the video's redirects first; a refused hop (another
    // local server here) ends in the failure state, and no player is made.
    void videoRedirectRefused()
    {
        ScriptedReply redirect = ScriptedReply::text({}, "text/plain", 302);
        redirect.headers.append(std::pair<QByteArray, QByteArray>("Location", "http://127.0.0.2:9/clip.mp4"));
        m_server.route("GET", QStringLiteral("/uploads/clip.mp4"), redirect);
        MarkdownView view(QStringLiteral("/uploads/clip.mp4"), nullptr, *m_api);
        auto* video = qobject_cast<MarkdownVideo*>(rows(view).value(0));
        QVERIFY(video);
        auto* play = video->findChild<QToolButton*>();
        QVERIFY(play);
        view.resize(400, view.heightForWidth(400));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_COMPARE(play->text(), QStringLiteral("Video unavailable"));
        QVERIFY(!play->isEnabled());
        QVERIFY(!video->findChild<QMediaPlayer*>());
        QCOMPARE(m_server.requests().size(), 1);
    }

    // Play streams the video through the checked media stream: the player
    // gets a device, not an address, so it requests nothing itself; every
    // request is a range, without the session. Seeking with the slider
    // lands and the video plays on.
    void videoStreamsAndSeeks()
    {
        ClipService clip;
        MarkdownView view(QStringLiteral("/uploads/clip.mp4"), nullptr, *clip.api);
        auto* video = qobject_cast<MarkdownVideo*>(rows(view).value(0));
        QVERIFY(video);
        view.resize(480, view.heightForWidth(480));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* play = video->findChild<QToolButton*>(QStringLiteral("play"));
        auto* slider = video->findChild<QSlider*>(QStringLiteral("position"));
        QVERIFY(play && slider);
        QVERIFY(!slider->isVisible());
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_VERIFY(video->findChild<QMediaPlayer*>());
        auto* player = video->findChild<QMediaPlayer*>();
        QVERIFY(qobject_cast<const MediaStream*>(player->sourceDevice()));
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 300, 10000);
        QCOMPARE(play->text(), QStringLiteral("Pause"));
        QVERIFY(slider->isVisible());
        QTRY_VERIFY(slider->isEnabled());
        QCOMPARE(slider->maximum(), 8000);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(slider, Qt::Key_PageUp);
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 5000, 10000);
        const qint64 landed = player->position();
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > landed + 300, 5000);
        QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
        QVERIFY(play->isEnabled());
        const QList<RecordedRequest> requests = clip.service.requests();
        QVERIFY(!requests.isEmpty());
        for (const RecordedRequest& request : requests) {
            QVERIFY(request.header("Range").startsWith("bytes="));
            QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
            QVERIFY(request.header("Authorization").isNull() && request.header("Cookie").isNull());
        }
    }

    // The view paints the video itself: once a video has played (and the
    // window was resized under it), no widget in the window has a native
    // window of its own, which Qt's video widget forces on itself and its
    // ancestors; the clip's frames show on the painted surface.
    void videoPaintsWithoutNativeWindows()
    {
        ClipService clip;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view =
            new MarkdownView(QStringLiteral("Before\n\n/uploads/clip.mp4\n\nAfter"), nullptr, *clip.api);
        layout->addWidget(view);
        window.resize(480, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* video = view->findChild<MarkdownVideo*>();
        QVERIFY(video);
        QTest::mouseClick(video->findChild<QToolButton*>(QStringLiteral("play")), Qt::LeftButton);
        QTRY_VERIFY(video->findChild<QMediaPlayer*>());
        auto* player = video->findChild<QMediaPlayer*>();
        auto* surface = video->findChild<MarkdownVideoSurface*>(QStringLiteral("videoSurface"));
        QVERIFY(surface);
        QVERIFY(surface->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(player->position() > 500, 10000);
        window.resize(560, 460);
        QTRY_COMPARE(window.width(), 560);
        // The clip's picture: bright colour bars, not the poster and not black.
        const QImage shot = surface->grab().toImage();
        QSet<QRgb> colours;
        for (int x = 0; x < shot.width(); x += 4)
            colours.insert(shot.pixel(x, shot.height() / 2));
        QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
        for (QWidget* widget : window.findChildren<QWidget*>())
            QVERIFY2(!widget->testAttribute(Qt::WA_NativeWindow) && !widget->internalWinId(),
                     widget->metaObject()->className());
        QVERIFY(!window.windowHandle() || window.windowHandle()->findChildren<QWindow*>().isEmpty());
    }

    // Until its first frame the surface shows the poster, never black; a
    // frame is painted to fit, the sides black; an empty frame (a stop) keeps
    // the picture.
    void videoSurfacePaintsPosterThenFrames()
    {
        MarkdownVideoSurface surface;
        surface.resize(320, 120);
        surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&surface));
        const QRgb window = surface.palette().color(QPalette::Window).rgb();
        const QImage poster = surface.grab().toImage();
        const QColor fill = Theme::fill(surface.palette());
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
                   qAbs(qBlue(a) - qBlue(b)) <= 2;
        };
        const QRgb expected =
            qRgb(qRound(fill.red() * fill.alphaF() + qRed(window) * (1 - fill.alphaF())),
                 qRound(fill.green() * fill.alphaF() + qGreen(window) * (1 - fill.alphaF())),
                 qRound(fill.blue() * fill.alphaF() + qBlue(window) * (1 - fill.alphaF())));
        for (const QPoint at : {QPoint(160, 60), QPoint(20, 60), QPoint(300, 100)})
            QVERIFY2(near(poster.pixel(at), expected), qPrintable(QColor(poster.pixel(at)).name()));

        // A 4:3 red frame in a 320 × 120 surface: 160 wide in the middle.
        QVideoFrame frame(QVideoFrameFormat(QSize(40, 30), QVideoFrameFormat::Format_RGBX8888));
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        for (int y = 0; y < 30; ++y) {
            uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < 40; ++x) {
                line[4 * x] = 255;
                line[4 * x + 1] = line[4 * x + 2] = 0;
                line[4 * x + 3] = 255;
            }
        }
        frame.unmap();
        surface.videoSink()->setVideoFrame(frame);
        QImage shown = surface.grab().toImage();
        QVERIFY2(near(shown.pixel(160, 60), qRgb(255, 0, 0)),
                 qPrintable(QColor(shown.pixel(160, 60)).name()));
        QVERIFY2(near(shown.pixel(40, 60), qRgb(0, 0, 0)), qPrintable(QColor(shown.pixel(40, 60)).name()));
        surface.videoSink()->setVideoFrame(QVideoFrame());
        shown = surface.grab().toImage();
        QVERIFY(near(shown.pixel(160, 60), qRgb(255, 0, 0)));
    }

    void userMarkupStaysText()
    {
        MarkdownView view(QStringLiteral("<img src=\"/x\" onerror=\"y\"> **bold** @reviewer"), nullptr,
                          *m_api);
        MarkdownWrappingText* text = textRow(view);
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QStringLiteral("<img src=\"/x\" onerror=\"y\"> bold @reviewer"));
        QVERIFY(text->document()->allFormats().size() > 0);
        QCOMPARE(formatOf(*text, QStringLiteral("onerror")).fontWeight(), int(QFont::Normal));
        QCOMPARE(formatOf(*text, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatOf(*text, QStringLiteral("@reviewer")).fontWeight(), int(QFont::Bold));
        // White space as typed, in items and table cells too.
        view.setSource(QStringLiteral("two  spaces\n\n- an  item\n\n| a  b |\n|---|\n| c  d |"));
        text = textRow(view);
        QVERIFY(text);
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("two  spaces"), QStringLiteral("\u2022 an  item"),
                              QStringLiteral("a  b"), QStringLiteral("c  d")}));
    }

    // Long addresses and words break inside themselves rather than widen
    // a narrow panel, in every block that holds inline text.
    void longWordsWrap()
    {
        const QString address =
            QStringLiteral("https://example.com/a/very/long/path/that/never/breaks?query=1");
        MarkdownView view(QStringLiteral("# %1\n\nsee %1\n\n- %1\n\n| a | b |\n|---|---|\n| %1 | x |\n\n"
                                         "> %1\n\n![](%2)")
                              .arg(address, QStringLiteral("some/relative/path/that/is/rather/long.png")),
                          nullptr, *m_api);
        QVERIFY2(view.minimumSizeHint().width() <= 200,
                 qPrintable(QString::number(view.minimumSizeHint().width())));
        view.resize(300, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.resize(300, view.heightForWidth(300));
        QCOMPARE(view.width(), 300);
    }

    void linksOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.com/x" << true;
        QTest::newRow("mailto") << "mailto:a@b.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "docs/page" << false;
    }
    void linksOpenOnlyWebAddresses()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        const Browser::Opener previous = Browser::setOpener([&](const QUrl& url) { opened.append(url); });
        {
            MarkdownView view(QStringLiteral("see [it](https://example.com/x)"), nullptr, *m_api);
            MarkdownWrappingText* text = textRow(view);
            QVERIFY(text);
            QCOMPARE(shownColor(*text, QStringLiteral("it")), Theme::accent());
            // The text's own links are vetted when written; a forged click
            // must still not open anything else.
            emit text->anchorClicked(QUrl(link));
        }
        Browser::setOpener(previous);
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opened.first(), QUrl(link));
    }

    // Tab walks a text's links: each is heard as a link named by its words
    // (emphasis inside it included), is the text's focused child, and a
    // screen reader can follow it; past the last link Tab leaves the text.
    void linksAreHeardWhereTheKeyboardIs()
    {
        QList<QUrl> opened;
        const Browser::Opener previous = Browser::setOpener([&](const QUrl& url) { opened.append(url); });
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("Before"), &window);
        auto* view =
            new MarkdownView(QStringLiteral("Read the [export notes](https://example.org/notes) and the "
                                            "[**release** log](https://example.org/log) first."),
                             &window, *m_api);
        auto* after = new QPushButton(QStringLiteral("After"), &window);
        box->addWidget(before);
        box->addWidget(view);
        box->addWidget(after);
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        MarkdownWrappingText* text = textRow(*view);
        QVERIFY(text);
        QAccessibleInterface* links = QAccessible::queryAccessibleInterface(text->viewport());
        QCOMPARE(links->childCount(), 2);

        AnnouncementLog heard;
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), text);
        for (const QString& link : {QStringLiteral("export notes"), QStringLiteral("release log")}) {
            QTest::keyClick(text, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), text);
            QVERIFY(!heard.heard().isEmpty());
            const AnnouncementLog::Heard last = heard.heard().last();
            QCOMPARE(last.type, QAccessible::Focus);
            QCOMPARE(last.role, QAccessible::Link);
            QCOMPARE(last.name, link);
            QAccessibleInterface* focused = links->focusChild();
            QVERIFY(focused);
            QCOMPARE(focused->text(QAccessible::Name), link);
            QVERIFY(focused->state().focused);
        }
        QCOMPARE(heard.focusAndSelection(),
                 QStringList({QStringLiteral("focus export notes"), QStringLiteral("focus release log")}));
        links->focusChild()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/log"))});
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        Browser::setOpener(previous);
    }

    void taskItems()
    {
        MarkdownView view(QStringLiteral("- [x] done\n  - [ ] open"), nullptr, *m_api);
        const QList<QWidget*> items = rows(view);
        QCOMPARE(items.size(), 1);
        auto* text = qobject_cast<MarkdownWrappingText*>(items[0]);
        QVERIFY(text);
        // Each item's mark names its state where the pointer rests on it.
        QStringList marks;
        QList<qreal> margins;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            margins.append(block.blockFormat().leftMargin());
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().isImageFormat())
                    marks.append(fragment.fragment().charFormat().toolTip());
        }
        QCOMPARE(marks, QStringList({QStringLiteral("Done"), QStringLiteral("Not done")}));
        QCOMPARE(margins.size(), 2);
        QCOMPARE(margins[1] - margins[0], 16.0);
        QVERIFY(
            !text->loadResource(QTextDocument::ImageResource, QUrl(MarkdownWrappingText::taskMarkURL(true)))
                 .value<QPixmap>()
                 .isNull());
        // Nothing else loads: not a file, not an address.
        QVERIFY(
            !text->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                 .isValid());
        view.resize(300, view.heightForWidth(300));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(view.source(), QStringLiteral("- [x] done\n  - [ ] open"));
        QVERIFY(text->isReadOnly());
    }

    // A text run is a scrolling text underneath, always as high as its
    // text: the wheel over it is left to the panel that holds the view
    // (Qt hands an ignored wheel on to the parent widgets).
    void wheelOverTextIsLeftToThePanel()
    {
        QString source;
        for (int i = 0; i < 60; ++i)
            source += QStringLiteral("- item %1\n").arg(i);
        QScrollArea panel;
        panel.setWidgetResizable(true);
        auto* view = new MarkdownView(source, nullptr, *m_api);
        panel.setWidget(view);
        panel.resize(300, 200);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* text = qobject_cast<MarkdownWrappingText*>(rows(*view).value(0));
        QVERIFY(text);
        QTRY_VERIFY(panel.verticalScrollBar()->maximum() > 0);
        QCOMPARE(text->height(), text->heightForWidth(text->width()));
        const QPoint at = text->viewport()->rect().center();
        QWheelEvent wheel(at, text->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(text->viewport(), &wheel);
        QVERIFY(!wheel.isAccepted());
        QCOMPARE(text->verticalScrollBar()->value(), 0);
    }

    void tableColumns()
    {
        MarkdownView view(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 | 3 |\n| x |"), nullptr, *m_api);
        auto* text = qobject_cast<MarkdownWrappingText*>(rows(view).value(0));
        QVERIFY(text);
        QTextTable* table = nullptr;
        for (QTextFrame* frame : text->document()->rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable*>(frame);
        QVERIFY(table);
        // Header and two rows; the longest row adds a third column.
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 3);
        const auto cellText = [table](int row, int column) {
            QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
            cursor.setPosition(table->cellAt(row, column).lastPosition(), QTextCursor::KeepAnchor);
            return cursor.selectedText();
        };
        QCOMPARE(cellText(1, 2), QStringLiteral("3"));
        QCOMPARE(cellText(2, 0), QStringLiteral("x"));
        QCOMPARE(cellText(2, 1), QString());
        // The header is semibold and ruled off from the rows.
        QTextCursor header = table->cellAt(0, 0).firstCursorPosition();
        header.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(header.charFormat().fontWeight(), int(QFont::DemiBold));
        QVERIFY(table->cellAt(0, 0).format().toTableCellFormat().bottomBorder() > 0);
        QCOMPARE(table->cellAt(1, 0).format().toTableCellFormat().bottomBorder(), 0.0);
    }

    void callouts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QColor>("color");
        QTest::newRow("tip") << "> [!TIP]\n> try"
                             << "Tip" << Theme::success();
        QTest::newRow("note") << "> [!note]\n> read"
                              << "Note" << Theme::accent();
        QTest::newRow("caution") << "> [!caution]\n> careful"
                                 << "Caution" << Theme::destructive();
    }
    void callouts()
    {
        QFETCH(QString, source);
        QFETCH(QString, title);
        QFETCH(QColor, color);
        MarkdownView view(source, nullptr, *m_api);
        MarkdownWrappingText* text = textRow(view);
        QVERIFY(text);
        // The title leads the callout, semibold, in its colour.
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0), title);
        const QTextCharFormat heading = formatOf(*text, title);
        QCOMPARE(shownColor(*text, title), color);
        QCOMPARE(heading.fontWeight(), int(QFont::DemiBold));
        // The tint is the callout colour at a tenth of its opacity, and the
        // text keeps the padding below the callout's last line.
        view.resize(300, view.heightForWidth(300));
        const int height = text->heightForWidth(300);
        const QTextBlock last = text->document()->lastBlock();
        QCOMPARE(height, qCeil(text->document()->documentLayout()->blockBoundingRect(last).bottom()) + 10);
        const QImage picture = view.grab().toImage();
        const QColor painted = picture.pixelColor(picture.width() - 3, picture.height() / 2);
        const auto blend = [](int under, int over) { return qRound(under * 0.9 + over * 0.1); };
        const QColor window = view.palette().color(QPalette::Window);
        const QColor expected(blend(window.red(), color.red()), blend(window.green(), color.green()),
                              blend(window.blue(), color.blue()));
        QVERIFY2(qAbs(painted.red() - expected.red()) <= 3 && qAbs(painted.green() - expected.green()) <= 3 &&
                     qAbs(painted.blue() - expected.blue()) <= 3,
                 qPrintable(painted.name() + QStringLiteral(" vs ") + expected.name()));
    }

    // Quotes and callouts of text join the text around them (one selection
    // runs through them); one holding a block that is not text is a panel of
    // widgets, with the same bar.
    void quotes()
    {
        MarkdownView view(QStringLiteral("before\n\n> quoted\n> > nested\n\n> [!TIP]\n> tip\n\nafter"),
                          nullptr, *m_api);
        QCOMPARE(rows(view).size(), 1);
        MarkdownWrappingText* text = textRow(view);
        QVERIFY(text);
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList({QStringLiteral("before"), QStringLiteral("quoted"), QStringLiteral("nested"),
                              QStringLiteral("Tip"), QStringLiteral("tip"), QStringLiteral("after")}));
        QCOMPARE(shownColor(*text, QStringLiteral("quoted")).rgba(), Theme::muted().rgba());
        QCOMPARE(shownColor(*text, QStringLiteral("nested")).rgba(), Theme::muted().rgba());
        QCOMPARE(shownColor(*text, QStringLiteral("after")), text->palette().color(QPalette::Text));
        // The bar at the quote's leading edge, in the border colour, as
        // high as the quote: not in the space above it, not past the bar.
        view.resize(300, view.heightForWidth(300));
        const QImage picture = view.grab().toImage();
        const QRect quoted = text->cursorRect(text->document()->find(QStringLiteral("quoted")));
        const QColor window = view.palette().color(QPalette::Window);
        QVERIFY(picture.pixelColor(1, quoted.center().y()) != window);
        QCOMPARE(picture.pixelColor(1, quoted.top() - MarkdownStyle::blockSpacing / 2), window);
        QCOMPARE(picture.pixelColor(5, quoted.center().y()), window);

        // Two callouts in a row: their tints are the block spacing apart.
        MarkdownView callouts(QStringLiteral("> [!TIP]\n> a\n\n> [!NOTE]\n> b"), nullptr, *m_api);
        callouts.resize(300, callouts.heightForWidth(300));
        const QImage tints = callouts.grab().toImage();
        QStringList runs; // "tint" or "window", one per run of equal rows down the middle
        for (int y = 0; y < tints.height(); ++y) {
            const QString kind =
                tints.pixelColor(150, y) == window ? QStringLiteral("window") : QStringLiteral("tint");
            if (runs.isEmpty() || !runs.last().startsWith(kind))
                runs.append(kind + QStringLiteral(" 0"));
            runs.last() = kind + QLatin1Char(' ') +
                          QString::number(runs.last().section(QLatin1Char(' '), 1).toInt() + 1);
        }
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs.at(1), QStringLiteral("window %1").arg(MarkdownStyle::blockSpacing));

        MarkdownView mixed(QStringLiteral("> words\n>\n> ```\n> code\n> ```"), nullptr, *m_api);
        QCOMPARE(rows(mixed).size(), 1);
        QVERIFY(!qobject_cast<MarkdownWrappingText*>(rows(mixed).value(0)));
        QVERIFY(rows(mixed).value(0)->findChild<MarkdownCodeBlock*>(QStringLiteral("code")));
        QCOMPARE(rows(mixed).value(0)->findChild<MarkdownWrappingText*>()->toPlainText(),
                 QStringLiteral("words"));
    }

    // The colours of a text are the palette's: a switch from light to dark
    // while the text shows repaints quotes, links, callout titles and tints,
    // and the muted text of blocks drawn as widgets, in the dark colours.
    void colorsFollowThePalette()
    {
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x1E1E1E));
        dark.setColor(QPalette::WindowText, QColor(0xE8E8E8));
        dark.setColor(QPalette::Base, QColor(0x262626));
        dark.setColor(QPalette::Text, QColor(0xE8E8E8));
        QVERIFY(Theme::isDark(dark) && !Theme::isDark(light));
        QVERIFY(Theme::muted(dark) != Theme::muted(light));

        QWidget frame;
        auto* layout = new QVBoxLayout(&frame);
        auto* view = new MarkdownView(
            QStringLiteral(
                "plain [link](https://e.org)\n\n> quoted [inner](https://e.org/i)\n\n"
                "> [!WARNING]\n> careful\n\n> words\n>\n> ```\n> code\n> ```\n\n![](unresolvable:x)"),
            &frame, *m_api);
        layout->addWidget(view);
        frame.resize(400, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        MarkdownWrappingText* text = textRow(*view);
        QVERIFY(text);
        const QList<QLabel*> labels = view->findChildren<QLabel*>();
        const auto alt = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel* label) {
            return label->text() == QLatin1String("unresolvable:x");
        });
        QVERIFY(alt != labels.cend());
        auto* quotePanel = rows(*view).value(1)->findChild<MarkdownWrappingText*>();
        QVERIFY(quotePanel);

        for (const QPalette& palette : {dark, light}) {
            QApplication::setPalette(palette);
            QApplication::processEvents(); // the change reaches widgets as posted events
            QCOMPARE(shownColor(*text, QStringLiteral("link")), Theme::accent(palette));
            QCOMPARE(shownColor(*text, QStringLiteral("quoted")).rgba(), Theme::muted(palette).rgba());
            QCOMPARE(shownColor(*text, QStringLiteral("inner")), Theme::accent(palette));
            QCOMPARE(shownColor(*text, QStringLiteral("Warning")), Theme::warning(palette));
            QCOMPARE(shownColor(*text, QStringLiteral("plain")), palette.color(QPalette::Text));
            QCOMPARE(shownColor(*quotePanel, QStringLiteral("words")).rgba(), Theme::muted(palette).rgba());
            QCOMPARE((*alt)->palette().color(QPalette::WindowText).rgba(), Theme::muted(palette).rgba());
            // What shows: the quote's words in the muted colour over the
            // window, not in the full text colour of the light or dark palette.
            view->resize(view->width(), view->heightForWidth(view->width()));
            const QImage picture = frame.grab().toImage();
            const QRect quoted = text->cursorRect(text->document()->find(QStringLiteral("quoted")));
            const QPoint origin = text->viewport()->mapTo(&frame, QPoint(0, 0));
            const bool dark = Theme::isDark(palette);
            int extreme = dark ? 0 : 255; // the lightest glyph pixel in dark, the darkest in light
            for (int x = quoted.left() - 50; x <= quoted.right(); ++x)
                for (int y = quoted.top(); y <= quoted.bottom(); ++y) {
                    const int gray = qGray(picture.pixel(origin + QPoint(qMax(0, x), y)));
                    extreme = dark ? qMax(extreme, gray) : qMin(extreme, gray);
                }
            const QColor muted = Theme::muted(palette);
            const int window = qGray(palette.color(QPalette::Window).rgb());
            const int expected = qRound(window + (qGray(muted.rgb()) - window) * muted.alphaF());
            QVERIFY2(qAbs(extreme - expected) <= 24,
                     qPrintable(QStringLiteral("%1 vs %2").arg(extreme).arg(expected)));
        }
        QApplication::setPalette(light);
    }

    // Code keeps its lines: a line wider than the panel scrolls sideways
    // (the sideways wheel or Shift with the wheel; an upright turn is left
    // to the panel that holds the view), and the text is selected with the
    // mouse and copied.
    void codeScrollsSidewaysAndCopies()
    {
        const QString code =
            QStringLiteral("short\nint main() { return 0; } // a line much wider than the panel it is in");
        MarkdownView view(QStringLiteral("```\n%1\n```").arg(code), nullptr, *m_api);
        auto* block = qobject_cast<MarkdownCodeBlock*>(rows(view).value(0));
        QVERIFY(block);
        view.resize(720, view.heightForWidth(720));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* bar = block->findChild<QScrollBar*>(QStringLiteral("codeScrollBar"));
        QVERIFY(!bar || !bar->isVisible());
        view.resize(200, view.heightForWidth(200));
        QTRY_VERIFY((bar = block->findChild<QScrollBar*>(QStringLiteral("codeScrollBar"))) &&
                    bar->isVisible());
        QCOMPARE(block->width(), 200);
        QVERIFY(bar->maximum() > 0);

        const QPoint at = block->rect().center();
        const auto turn = [&](QPoint delta, Qt::KeyboardModifiers modifiers) {
            QWheelEvent wheel(at, block->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(block, &wheel);
            return wheel.isAccepted();
        };
        QVERIFY(!turn(QPoint(0, -120), Qt::NoModifier));
        QCOMPARE(bar->value(), 0);
        QVERIFY(turn(QPoint(-120, 0), Qt::NoModifier));
        const int sideways = bar->value();
        QVERIFY(sideways > 0);
        QVERIFY(turn(QPoint(0, -120), Qt::ShiftModifier));
        QVERIFY(bar->value() > sideways);
        bar->setValue(0);

        // From the first character of the first line to the end of the
        // second line's first word.
        QTest::mousePress(block, Qt::LeftButton, {},
                          QPoint(MarkdownCodeBlock::padding + 1, MarkdownCodeBlock::padding + 2));
        QTest::mouseMove(block, QPoint(MarkdownCodeBlock::padding +
                                           block->fontMetrics().horizontalAdvance(QStringLiteral("int")),
                                       MarkdownCodeBlock::padding + block->fontMetrics().height() * 3 / 2));
        QTest::mouseRelease(
            block, Qt::LeftButton, {},
            QPoint(MarkdownCodeBlock::padding + block->fontMetrics().horizontalAdvance(QStringLiteral("int")),
                   MarkdownCodeBlock::padding + block->fontMetrics().height() * 3 / 2));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(block, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("short\nint"));
        QTest::keyClick(block, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(block, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);

        // An empty block is still a line high.
        MarkdownView empty(QStringLiteral("```\n```"), nullptr, *m_api);
        auto* emptyBlock = qobject_cast<MarkdownCodeBlock*>(rows(empty).value(0));
        QVERIFY(emptyBlock);
        QVERIFY(emptyBlock->height() >= 2 * MarkdownCodeBlock::padding + emptyBlock->fontMetrics().height());
    }

    void detailsStartCollapsed()
    {
        MarkdownView view(
            QStringLiteral("<details>\n<summary>More & less</summary>\nhidden text\n</details>"), nullptr,
            *m_api);
        view.show();
        auto* toggle = view.findChild<QToolButton*>(QStringLiteral("disclosure"));
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("More && less"));
        // Nothing of a closed section is built.
        QVERIFY(!toggle->parentWidget()->findChild<MarkdownBlocksView*>());
        QTest::mouseClick(toggle, Qt::LeftButton);
        auto* nested = toggle->parentWidget()->findChild<MarkdownBlocksView*>();
        QVERIFY(nested && nested->isVisible());
        QCOMPARE(nested->findChild<MarkdownWrappingText*>()->toPlainText(), QStringLiteral("hidden text"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!nested->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->parentWidget()->findChildren<MarkdownBlocksView*>().size(), 1);
        QVERIFY(nested->isVisible());
    }

    void imagesLoadWithoutToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // a PNG when empty
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("failure");
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"120\">"
                               "<rect width=\"80\" height=\"120\" fill=\"#00ff00\"/></svg>";
        QTest::newRow("loaded") << 200 << QByteArray() << QByteArray("image/png") << "chart" << true << "";
        QTest::newRow("missing, no alt")
            << 404 << QByteArray("no") << QByteArray("text/plain") << "" << false << "Image unavailable";
        QTest::newRow("missing, alt")
            << 404 << QByteArray("no") << QByteArray("text/plain") << "chart" << false << "chart";
        // A picture from the service never loads anything else: SVG, which
        // can, is not decoded at all.
        QTest::newRow("SVG") << 200 << svg << QByteArray("image/svg+xml") << "chart" << false << "chart";
    }
    void imagesLoadWithoutToken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        QFETCH(QString, alt);
        QFETCH(bool, loads);
        QFETCH(QString, failure);
        m_server.route("GET", QStringLiteral("/uploads/chart.png"),
                       ScriptedReply::text(body.isEmpty() ? pngBytes({800, 1200}) : body, type, status));
        MarkdownView view(QStringLiteral("![%1](/uploads/chart.png)").arg(alt), nullptr, *m_api);
        auto* image = qobject_cast<MarkdownViewImage*>(rows(view).value(0));
        QVERIFY(image);
        QCOMPARE(image->phase(), MarkdownViewImage::Phase::loading);
        QSignalSpy done(image, &MarkdownViewImage::phaseChanged);
        sendMarker(*m_api);
        QVERIFY(withoutMarkers(m_server).isEmpty()); // nothing loads before it is shown
        m_server.clearRequests();
        QVERIFY(image->heightForWidth(300) > 0); // a row of no height would never be drawn
        view.resize(600, 400);
        view.show();
        QVERIFY(done.wait(5000));
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest& request = m_server.requests().first();
        QVERIFY(request.header("Authorization").isNull());
        QVERIFY(request.header("Cookie").isNull());
        if (loads) {
            QCOMPARE(image->phase(), MarkdownViewImage::Phase::loaded);
            QCOMPARE(image->heightForWidth(600), MarkdownViewImage::maxHeight);
            QCOMPARE(image->heightForWidth(200), 300);
        } else {
            QCOMPARE(image->phase(), MarkdownViewImage::Phase::failed);
            auto* label = image->findChild<QLabel*>(QStringLiteral("imageFailure"));
            QVERIFY(label);
            QCOMPARE(label->text(), failure);
        }
    }

    void growsToItsContent()
    {
        const QString sample = QStringLiteral(
            "# Release notes\n\nShip **bold** work, *quietly*, with `code` and ~~old~~ "
            "[links](https://e.org) for "
            "@reviewer.\n\n## Checklist\n- [x] parser\n- [ ] renderer\n  - nested item\n1. first\n\n"
            "> quoted <b>text</b>\n\n> [!TIP]\n> Callouts hold *blocks*.\n\n```\nint main() { return 0; "
            "}\n```\n\n"
            "| name | state |\n|---|---|\n| one | done |\n| two | open | extra |\n\n---\n\n"
            "<details>\n<summary>More</summary>\nhidden\n</details>\n\n![logo](logo.png)");
        MarkdownView view(sample, nullptr, *m_api);
        view.resize(480, 10);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int height = view.heightForWidth(480);
        QVERIFY2(height > 300, qPrintable(QString::number(height)));
        view.resize(480, height);
        QCOMPARE(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // For looking at: ZELVANE_SCREENSHOT_DIR=/some/folder.
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            QVERIFY(view.grab().save(folder + QStringLiteral("/markdown-view.png")));
    }

    // A description far longer than any ordinary one, with words or as one
    // word: the view is built a slice at a time (the first at once, each
    // next one when the event loop is free), each slice of bounded size;
    // in the end the whole text shows, breaking anywhere where it must, and
    // copies as it was written.
    void longTextsBuildInSlices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << QStringLiteral("lorem ipsum dolor ").repeated(5'000);
        QTest::newRow("one word") << QStringLiteral("abcdefghijklmnopq").repeated(5'000);
        QTest::newRow("lines") << QStringLiteral("a line of a long text\n").repeated(4'000);
        QTest::newRow("code") << QStringLiteral("```\n") + QStringLiteral("int x = 1;\n").repeated(8'000);
    }
    void longTextsBuildInSlices()
    {
        QFETCH(QString, text);
        const auto shown = [](const QWidget& view) {
            QString all;
            for (const auto* part : view.findChildren<MarkdownWrappingText*>())
                all += part->document()->toPlainText();
            for (const auto* code : view.findChildren<MarkdownCodeBlock*>())
                all += code->accessibleDescription();
            return all.remove(QChar(0x200B));
        };
        MarkdownView view(text, nullptr, *m_api);
        auto* blocks = view.findChild<MarkdownBlocksView*>();
        QVERIFY(blocks);
        // The first slice only, and the rest still to come.
        const qsizetype first = shown(view).size();
        QVERIFY2(first > 0 && first <= MarkdownBlocksView::sliceLength + MarkdownBlocksView::pieceLength,
                 qPrintable(QString::number(first)));
        QVERIFY(blocks->property("building").toBool());
        view.resize(400, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each turn of the event loop adds one slice at most.
        qsizetype before = shown(view).size();
        while (blocks->property("building").toBool()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qsizetype now = shown(view).size();
            QVERIFY2(now - before <= MarkdownBlocksView::sliceLength + MarkdownBlocksView::pieceLength,
                     qPrintable(QStringLiteral("%1 → %2").arg(before).arg(now)));
            before = now;
        }
        QString whole = shown(view);
        whole.remove(QLatin1Char('\n')).remove(QChar(QChar::ParagraphSeparator));
        QString expected = text;
        expected.remove(QStringLiteral("```")).remove(QLatin1Char('\n'));
        // (A paragraph's closing space is no part of it.)
        QCOMPARE(whole.trimmed().size(), expected.trimmed().size());
        QVERIFY(whole.trimmed() == expected.trimmed());
        // Nothing widens the view: the one word breaks inside itself.
        QVERIFY2(view.minimumSizeHint().width() <= 200,
                 qPrintable(QString::number(view.minimumSizeHint().width())));
        // What is copied is what was written, without the places to break.
        if (auto* part = view.findChild<MarkdownWrappingText*>()) {
            part->selectAll();
            part->copy();
            QVERIFY(!QGuiApplication::clipboard()->text().contains(QChar(0x200B)));
            QVERIFY(QGuiApplication::clipboard()->text().size() > 1000);
        }
    }

    // Quotes a level deeper on every line, far more than a slice of them:
    // the quotes nest as deep as the parser goes and hold the rest as text,
    // and a quote holding more than a slice is built a slice at a time like
    // any long text, so that no turn of the event loop builds it whole.
    void quoteLadderBuildsInSlices()
    {
        constexpr int lines = 200;
        MarkdownView view(hostile::quoteLadder(lines, 60'000), nullptr, *m_api);
        const auto shown = [&view] {
            qsizetype size = 0;
            for (const auto* part : view.findChildren<MarkdownWrappingText*>())
                size += part->document()->characterCount();
            return size;
        };
        const qsizetype bound = MarkdownBlocksView::sliceLength + MarkdownBlocksView::pieceLength;
        QVERIFY2(shown() <= bound, qPrintable(QString::number(shown())));
        view.resize(400, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto building = [&view] {
            const QList<MarkdownBlocksView*> views = view.findChildren<MarkdownBlocksView*>();
            return std::any_of(views.cbegin(), views.cend(),
                               [](const QObject* v) { return v->property("building").toBool(); });
        };
        qsizetype before = shown();
        while (building()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const qsizetype now = shown();
            QVERIFY2(now - before <= bound, qPrintable(QStringLiteral("%1 → %2").arg(before).arg(now)));
            before = now;
        }
        // One view of blocks for the text and one inside each quote, as
        // deep as quotes nest; the lines deeper still keep their marks.
        QCOMPARE(view.findChildren<MarkdownBlocksView*>().size(), 1 + MarkdownParser::maxNesting);
        QString whole;
        for (const auto* part : view.findChildren<MarkdownWrappingText*>())
            whole += part->document()->toPlainText();
        whole.remove(QChar(0x200B));
        QVERIFY(whole.contains(QString(lines - MarkdownParser::maxNesting, u'>') + QStringLiteral(" lorem")));
        QVERIFY(!whole.contains(QString(lines - MarkdownParser::maxNesting + 1, u'>')));
    }

    // A long description in a side panel (a scroll area, a padded card, a
    // heading beside it): as each slice comes in, no text asks to be wider
    // than it is. A text that did made the panels above ask for its height
    // at a wider width, laying it out again and widening it once more: the
    // panel's work grew with every slice, and the text ran past its edge.
    void longTextsKeepToTheirWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << QStringLiteral("lorem ipsum dolor ").repeated(3'000);
        QTest::newRow("one word") << QStringLiteral("abcdefghijklmnopq").repeated(3'000);
    }
    void longTextsKeepToTheirWidth()
    {
        QFETCH(QString, text);
        QScrollArea panel;
        panel.setWidgetResizable(true);
        panel.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        auto* sections = new QVBoxLayout(content);
        sections->setContentsMargins(16, 16, 16, 16);
        auto* card = new QWidget(content);
        card->setContentsMargins(12, 12, 12, 12);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        auto* header = new QHBoxLayout;
        header->addWidget(new QLabel(QStringLiteral("Overview"), card));
        header->addStretch();
        cardLayout->addLayout(header);
        auto* view = new MarkdownView(text, card, *m_api);
        cardLayout->addWidget(view);
        sections->addWidget(card);
        panel.setWidget(content);
        panel.resize(420, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* blocks = view->findChild<MarkdownBlocksView*>();
        QVERIFY(blocks);
        QTRY_VERIFY_WITH_TIMEOUT(!blocks->property("building").toBool(), 20'000);
        QCoreApplication::processEvents();
        const QList<MarkdownWrappingText*> parts = view->findChildren<MarkdownWrappingText*>();
        QVERIFY(parts.size() > 1);
        for (const MarkdownWrappingText* part : parts)
            QVERIFY2(part->sizeHint().width() <= part->width(),
                     qPrintable(QStringLiteral("%1 > %2").arg(part->sizeHint().width()).arg(part->width())));
        QVERIFY2(content->sizeHint().width() <= panel.viewport()->width(),
                 qPrintable(QString::number(content->sizeHint().width())));
    }

    // For looking at, light and dark, at panel width and wide:
    // ZELVANE_SCREENSHOT_DIR=/some/folder tst_MarkdownView screenshots
    void screenshots()
    {
        const QString folder = screenshotFolder();
        if (folder.isEmpty())
            QSKIP("ZELVANE_SCREENSHOT_DIR is not set");
        const QString sample = QStringLiteral(
            "# Release notes\n\nShip **bold** work, *quietly*, with `code` and ~~old~~ "
            "[links](https://e.org) for "
            "@reviewer. A long address: "
            "https://example.com/a/very/long/path/that/never/breaks/on/its/own?query=1 "
            "and a long word Donaudampfschifffahrtsgesellschaftskapitän.\n\n## Checklist\n- [x] parser\n- [ "
            "] "
            "renderer\n  - nested item\n1. first\n2. second\n\n> quoted <b>text</b>\n\n> [!TIP]\n> Callouts "
            "hold "
            "*blocks*.\n\n> [!WARNING]\n> Careful.\n\n```\nint main() { return 0; } // a long line of code "
            "that "
            "scrolls sideways instead of wrapping\n```\n\n| name | state |\n|---|---|\n| one | done |\n| two "
            "| "
            "open | extra |\n\n---\n\n<details>\n<summary>More</summary>\nhidden\n</details>\n\n"
            "![logo](logo.png)\n\n![](/uploads/missing.png)\n\n/uploads/demo.mp4");
        const QPalette original = QApplication::palette();
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? darkPalette() : original);
            for (const int width : {300, 720}) {
                QWidget frame;
                frame.setAutoFillBackground(true);
                auto* layout = new QVBoxLayout(&frame);
                layout->setContentsMargins(12, 12, 12, 12);
                auto* view = new MarkdownView(sample, &frame, *m_api);
                layout->addWidget(view);
                auto* editor = new MarkdownEditor({}, &frame, *m_api);
                editor->setText(QStringLiteral("Some **markdown** text"));
                editor->setMembers({BoardMember{.id = QStringLiteral("u1"), .name = QStringLiteral("Ada")}});
                layout->addWidget(editor);
                frame.resize(width, 400);
                frame.show();
                QVERIFY(QTest::qWaitForWindowExposed(&frame));
                frame.resize(width, frame.heightForWidth(width) > 0 ? frame.heightForWidth(width)
                                                                    : frame.sizeHint().height());
                sendMarker(*m_api); // the pictures' replies are in
                QVERIFY2(frame.width() == width, qPrintable(QString::number(frame.width())));
                const QString name = QStringLiteral("/markdown-%1-%2.png")
                                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(width);
                QVERIFY(frame.grab().save(folder + name));
            }
        }
        QApplication::setPalette(original);
    }
};

} // namespace tst_MarkdownView

ZELVANE_TEST_MAIN(tst_MarkdownView::TestMarkdownView)
#include "tst_MarkdownView.moc"
