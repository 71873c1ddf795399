#include "core/markdown/MarkdownInline.h"
#include "core/api/APIClient.h"

#include <QTest>
#include <memory>

using namespace zelvane;

class tst_MarkdownInline : public QObject {
    Q_OBJECT

    std::unique_ptr<APIClient> m_api;

private slots:
    void initTestCase()
    {
        qputenv("ZELVANE_BASE_URL", "http://127.0.0.1:4000");
        m_api = std::make_unique<APIClient>();
    }

    void mentions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alone") << "@reviewer"
                               << "**@reviewer**";
        QTest::newRow("in a sentence") << "ask @re-viewer2 now"
                                       << "ask **@re-viewer2** now";
        QTest::newRow("after a letter") << "x@reviewer"
                                        << "x@reviewer";
        QTest::newRow("after a non-Latin letter") << "é@reviewer"
                                                  << "é@reviewer";
        QTest::newRow("after a backtick") << "`@reviewer`"
                                          << "`@reviewer`";
        QTest::newRow("no letter after") << "@-x @ y"
                                         << "@-x @ y";
        QTest::newRow("after punctuation") << "(@a)"
                                           << "(**@a**)";
    }
    void mentions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownInline::rewriteMentions(text), expected);
    }

    void html_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "plain text"
                               << "plain text";
        QTest::newRow("raw html is text")
            << "<img src=\"file:///etc/passwd\"> & <b>x</b>"
            << "&lt;img src=&quot;file:///etc/passwd&quot;&gt; &amp; &lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("line breaks") << "a\nb"
                                     << "a<br/>b";
        QTest::newRow("no block syntax") << "# not a heading\n- no item"
                                         << "# not a heading<br/>- no item";
        QTest::newRow("emphasis") << "*a* _b_"
                                  << "<i>a</i> <i>b</i>";
        QTest::newRow("strong") << "**a** __b__"
                                << "<b>a</b> <b>b</b>";
        QTest::newRow("strong emphasis") << "***a***"
                                         << "<i><b>a</b></i>";
        QTest::newRow("nested") << "*a **b** c*"
                                << "<i>a <b>b</b> c</i>";
        QTest::newRow("strikethrough") << "~~gone~~ ~one~"
                                       << "<s>gone</s> ~one~";
        QTest::newRow("intraword underscore") << "snake_case_name"
                                              << "snake_case_name";
        QTest::newRow("intraword star") << "a*b*c"
                                        << "a<i>b</i>c";
        QTest::newRow("unmatched") << "**a *b"
                                   << "**a *b";
        QTest::newRow("spaced star") << "a * b * c"
                                     << "a * b * c";
        QTest::newRow("code span") << "`a *b* <i>`"
                                   << "<code style=\"font-family:'monospace'\">a *b* &lt;i&gt;</code>";
        QTest::newRow("double backticks") << "`` a`b ``"
                                          << "<code style=\"font-family:'monospace'\">a`b</code>";
        QTest::newRow("unclosed backtick") << "`a"
                                           << "`a";
        QTest::newRow("escape") << "\\*not\\* \\[x\\]"
                                << "*not* [x]";
        QTest::newRow("mention bold") << "hi @reviewer"
                                      << "hi <b>@reviewer</b>";
        QTest::newRow("mention in code") << "`@reviewer`"
                                         << "<code style=\"font-family:'monospace'\">@reviewer</code>";
        QTest::newRow("https link") << "[site](https://example.com/a?b=1&c=2)"
                                    << "<a href=\"https://example.com/a?b=1&amp;c=2\">site</a>";
        QTest::newRow("capital scheme stays") << "[x](HTTPS://example.com)"
                                              << "<a href=\"https://example.com\">x</a>";
        QTest::newRow("mailto") << "[m](mailto:a@b.org)"
                                << "<a href=\"mailto:a@b.org\">m</a>";
        QTest::newRow("path joins base") << "[f](/uploads/a.pdf)"
                                         << "<a href=\"http://127.0.0.1:4000/uploads/a.pdf\">f</a>";
        QTest::newRow("relative is text") << "[docs](docs/page)"
                                          << "docs";
        QTest::newRow("javascript is text") << "[x](javascript:alert(1))"
                                            << "x";
        QTest::newRow("file is text") << "[x](file:///etc/passwd)"
                                      << "x";
        QTest::newRow("styled link text") << "[**b**](https://e.org)"
                                          << "<a href=\"https://e.org\"><b>b</b></a>";
        QTest::newRow("link with title") << "[t](https://e.org \"T\")"
                                         << "<a href=\"https://e.org\">t</a>";
        QTest::newRow("attribute quote stays inside") << "[t](<https://e.org/\"onclick=x>)"
                                                      << "<a href=\"https://e.org/%22onclick=x\">t</a>";
        QTest::newRow("not a link") << "[a] (b)"
                                    << "[a] (b)";
        QTest::newRow("inline image shows alt") << "![a *b*](https://e.org/x.png)"
                                                << "a b";
        QTest::newRow("autolink") << "<https://e.org>"
                                  << "<a href=\"https://e.org\">https://e.org</a>";
        QTest::newRow("email autolink") << "<a@b.org>"
                                        << "<a href=\"mailto:a@b.org\">a@b.org</a>";
        QTest::newRow("other autolink is text") << "<ftp://e.org>"
                                                << "ftp://e.org";
        QTest::newRow("emphasis across link") << "*[a*](https://e.org)"
                                              << "*<a href=\"https://e.org\">a*</a>";
    }
    void html()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownInline::toHtml(text, *m_api), expected);
    }

    void video_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no video
        QTest::newRow("path") << "/uploads/demo.mp4"
                              << "http://127.0.0.1:4000/uploads/demo.mp4";
        QTest::newRow("capitals and query") << "/uploads/demo.MOV?t=3"
                                            << "http://127.0.0.1:4000/uploads/demo.MOV?t=3";
        QTest::newRow("webm address") << "https://e.org/v.webm"
                                      << "https://e.org/v.webm";
        QTest::newRow("space") << "watch /uploads/demo.mp4"
                               << "";
        QTest::newRow("unresolved") << "demo.mp4"
                                    << "";
        QTest::newRow("not a video") << "/uploads/demo.mp3"
                                     << "";
        QTest::newRow("extension inside") << "/uploads/demo.mp4.txt"
                                          << "";
    }
    void video()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QUrl> url = MarkdownInline::videoURL(text, *m_api);
        QCOMPARE(url ? url->toString() : QString(), expected);
    }

    void longUnmatchedRunsStayFast()
    {
        // Unmatched runs must not be walked over again for every closer.
        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("a* _b ");
        const QString html = MarkdownInline::toHtml(text, *m_api);
        QCOMPARE(html, text);
    }

    void deepNestingIsBounded_data()
    {
        QTest::addColumn<QString>("text");
        const int n = 20000;
        QTest::newRow("long runs") << QString(n, u'*') + QStringLiteral("a") + QString(n, u'*');
        QTest::newRow("many runs") << QStringLiteral("*a ").repeated(n) + QStringLiteral("b* ").repeated(n);
        QTest::newRow("links") << QStringLiteral("[*a ").repeated(n) +
                                      QStringLiteral("b*](https://e.org)").repeated(n);
    }
    void deepNestingIsBounded()
    {
        // Another user's text must not nest tags deep enough to exhaust the
        // stack of whatever draws them.
        QFETCH(QString, text);
        const QString html = MarkdownInline::toHtml(text, *m_api);
        int depth = 0;
        int deepest = 0;
        for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
            depth += html.at(at + 1) == u'/' ? -1 : 1;
            deepest = std::max(deepest, depth);
        }
        QCOMPARE(depth, 0);
        QVERIFY2(deepest <= 50, qPrintable(QString::number(deepest)));
        QVERIFY(html.contains(u'a'));
    }
};

QTEST_GUILESS_MAIN(tst_MarkdownInline)
#include "tst_MarkdownInline.moc"
