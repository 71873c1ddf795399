#include "TestMain.h"
#include "core/markdown/MarkdownInline.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/MarkdownSnippets.h"

#include <QTest>
#include <QUrl>

using namespace zelvane;

namespace tst_MarkdownSnippets {

namespace {

const QString serviceBase = QStringLiteral("http://127.0.0.1:4000");

// The service's own media addresses, as the app resolves them.
std::optional<QUrl> resolveOnService(const QString& reference)
{
    if (reference.startsWith(QLatin1Char('/')))
        return QUrl(serviceBase + reference);
    return std::nullopt;
}

// Where the test service stores an upload of that name.
QString storedAt(const QString& name)
{
    return QStringLiteral("/files/upload-1/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

class TestMarkdownSnippets : public QObject {
    Q_OBJECT

private slots:
    // The markdown appended for an upload is one link (or one image) of the
    // service's file under both readers of stored text, whatever the file's
    // name or the address the service gives: a name never ends the link and
    // starts an image of its own, and stays readable.
    void uploadMarkdownIsOneLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");   // the alt or link text
        QTest::addColumn<QString>("address"); // the address in the markdown

        const auto hostileName = [](const char* row, const QString& name, const QString& shown) {
            QTest::newRow(row) << name << storedAt(name) << shown << storedAt(name);
        };
        hostileName("image after the name", QStringLiteral("a](https://tracker.example/pixel.png \"t.png"),
                    QStringLiteral("a  https://tracker.example/pixel.png  t.png"));
        hostileName("brackets", QStringLiteral("shot [1].png"), QStringLiteral("shot  1 .png"));
        hostileName("closing parenthesis and an image",
                    QStringLiteral("x)![y](https://tracker.example/p.png"),
                    QStringLiteral("x ! y  https://tracker.example/p.png"));
        hostileName("escaped bracket", QStringLiteral("a\\](https://tracker.example/p.png) b"),
                    QStringLiteral("a   https://tracker.example/p.png  b"));
        hostileName("code span", QStringLiteral("`x](https://tracker.example/p.png)`"),
                    QStringLiteral(" x  https://tracker.example/p.png  "));
        hostileName("autolink", QStringLiteral("<https://tracker.example/p.png>"),
                    QStringLiteral(" https://tracker.example/p.png "));
        hostileName("line feed", QStringLiteral("a\n![x](https://tracker.example/p.png)"),
                    QStringLiteral("a ! x  https://tracker.example/p.png "));
        hostileName("carriage return", QStringLiteral("a\r\n[x](https://tracker.example/p.png)"),
                    QStringLiteral("a   x  https://tracker.example/p.png "));
        hostileName("line separator", QStringLiteral("a\u2028![x](/p.png)"),
                    QStringLiteral("a ! x  /p.png "));
        hostileName("quotes", QStringLiteral("say \"hi\".png"), QStringLiteral("say  hi .png"));
        hostileName("other scripts", QStringLiteral("Überblick ñ 😀.png"),
                    QStringLiteral("Überblick ñ 😀.png"));

        const auto hostileAddress = [](const char* row, const QString& url, const QString& address) {
            QTest::newRow(row) << QStringLiteral("a.png") << url << QStringLiteral("a.png") << address;
        };
        hostileAddress("address: space and parenthesis", QStringLiteral("/files/u/a b).png"),
                       QStringLiteral("/files/u/a%20b%29.png"));
        hostileAddress("address: image after it",
                       QStringLiteral("/files/u/a.png) ![x](https://tracker.example/p.png"),
                       QStringLiteral("/files/u/a.png%29%20%21%5Bx%5D%28https://tracker.example/p.png"));
        hostileAddress("address: query", QStringLiteral("/files/u/x.png?sig=a(b)&n=1#top"),
                       QStringLiteral("/files/u/x.png?sig=a%28b%29&n=1#top"));
        hostileAddress("address: escapes", QStringLiteral("/files/u/100%.png%20%C3%BC"),
                       QStringLiteral("/files/u/100%25.png%20%C3%BC"));
        hostileAddress("address: other scripts", QStringLiteral("/files/u/ü.png"),
                       QStringLiteral("/files/u/%C3%BC.png"));
        hostileAddress("address: markup", QStringLiteral("/files/u/a\nb\"c'<d>\\e`f[g]"),
                       QStringLiteral("/files/u/a%0Ab%22c%27%3Cd%3E%5Ce%60f%5Bg%5D"));
    }
    void uploadMarkdownIsOneLink()
    {
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QFETCH(QString, address);

        // A picture: one image line for the block reader; the inline reader,
        // which never loads images, makes no link of it.
        const QString image =
            MarkdownSnippets::uploadMarkdown(name, UploadResult{url, QStringLiteral("image")});
        QCOMPARE(MarkdownParser::parse(image), QList<MarkdownBlock>{MarkdownBlock::image(shown, address)});
        QVERIFY2(!MarkdownInline::toHtml(image, resolveOnService).contains(QLatin1String("href")),
                 qPrintable(image));

        // A file: one paragraph holding one link to the service's file.
        const QString file =
            MarkdownSnippets::uploadMarkdown(name, UploadResult{url, QStringLiteral("file")});
        const QList<MarkdownBlock> blocks = MarkdownParser::parse(file);
        QCOMPARE(blocks, QList<MarkdownBlock>{MarkdownBlock::paragraph(file)});
        const QString href = QString::fromUtf8(QUrl(serviceBase + address).toEncoded()).toHtmlEscaped();
        QCOMPARE(MarkdownInline::toHtml(file, resolveOnService),
                 QStringLiteral("<a href=\"%1\">%2</a>").arg(href, shown.toHtmlEscaped()));

        // Appended below other text, still a line of its own.
        const QString text = MarkdownSnippets::appendedBlock(QStringLiteral("Notes"), image);
        QCOMPARE(MarkdownParser::parse(text),
                 (QList<MarkdownBlock>{MarkdownBlock::paragraph(QStringLiteral("Notes")),
                                       MarkdownBlock::image(shown, address)}));
    }
};

} // namespace tst_MarkdownSnippets

ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownSnippets::TestMarkdownSnippets)
#include "tst_MarkdownSnippets.moc"
