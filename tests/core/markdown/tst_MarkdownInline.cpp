/*
 * Checks the conversion of inline Markdown in a user's text to the small set of HTML tags used for
 * display, together with the detection of text that is just a video address. Most tests are tables
 * of source text and exact expected HTML, fed through toHtml() with a resolver that turns upload
 * paths into full addresses. The later tests feed very long or deeply nested text and check that
 * the output stays shallow, that unbroken runs get places to break, and that the number of reading
 * steps grows in line with the length. The resolver and its API client are set up once and shared
 * by all the tests.
 */
#include "TestMain.h"
#include "core/api/APIClient.h"
#include "core/markdown/MarkdownInline.h"

#include <QTest>
#include <memory>

using namespace zelvane;

namespace tst_MarkdownInline {

class TestMarkdownInline : public QObject {
    Q_OBJECT

    std::unique_ptr<APIClient> m_api;
    // The resolver holds a plain pointer to the client in m_api, so the client must outlive each
    // call made through it.
    MarkdownInline::MediaResolver m_resolve;

private slots:
    void initTestCase()
    {
        // The base address is set before the client is constructed, and the expected links and
        // video addresses below are built on it.
        qputenv("ZELVANE_BASE_URL", "http://127.0.0.1:4000");
        m_api = std::make_unique<APIClient>();
        m_resolve = [api = m_api.get()](const QString& reference) { return api->mediaURL(reference); };
    }

    void mentions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alone") << "@reviewer"
                               << "<b>@reviewer</b>";
        // Hyphens and digits inside the name belong to the mention, which ends at the blank.
        QTest::newRow("in a sentence") << "ask @re-viewer2 now"
                                       << "ask <b>@re-viewer2</b> now";
        QTest::newRow("after a letter") << "x@reviewer"
                                        << "x@reviewer";
        QTest::newRow("after a non-Latin letter") << "é@reviewer"
                                                  << "é@reviewer";
        // This letter takes two UTF-16 units, so the unit just before the @ is half a character.
        // The check has to read the whole character to see that it is a letter.
        QTest::newRow("after a letter beyond the BMP") << "𝐀@reviewer"
                                                       << "𝐀@reviewer";
        // The source is a backslash and a backtick, so no code span opens. The backtick is shown
        // as itself, and it still keeps the @ from starting a mention.
        QTest::newRow("after a backtick") << "\\`@reviewer"
                                          << "`@reviewer";
        QTest::newRow("in code") << "`@reviewer`"
                                 << "<code style=\"font-family:'monospace'\">@reviewer</code>";
        // A name has to start with a letter, so a hyphen, a blank or the end of the text after the
        // @ leaves it as it is.
        QTest::newRow("no letter after") << "@-x @ y"
                                         << "@-x @ y";
        QTest::newRow("after punctuation") << "(@a)"
                                           << "(<b>@a</b>)";
        // What counts is the source character before the @, here the closing star, and not the
        // letter "a" that the reader sees there.
        QTest::newRow("after emphasis") << "*a*@b"
                                        << "<i>a</i><b>@b</b>";
        // A mention inside strong text gets no second pair of bold tags.
        QTest::newRow("already strong") << "**@lead**"
                                        << "<b>@lead</b>";
        QTest::newRow("link target untouched") << "[me](https://e.org/@me)"
                                               << "<a href=\"https://e.org/@me\">me</a>";
        QTest::newRow("link text") << "[@me](https://e.org)"
                                   << "<a href=\"https://e.org\"><b>@me</b></a>";
        QTest::newRow("e-mail address") << "mail a@b.org"
                                        << "mail a@b.org";
        QTest::newRow("escaped") << "x \\@lead"
                                 << "x @lead";
        // The first backslash escapes the second, which leaves the @ free to start a mention. In
        // the row above, the single backslash escapes the @ itself.
        QTest::newRow("after an escaped backslash") << "x \\\\@lead"
                                                    << "x \\<b>@lead</b>";
    }
    void mentions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownInline::toHtml(text, m_resolve), expected);
    }

    void html_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "plain text"
                               << "plain text";
        // Tags typed by the user are escaped and shown as text, quotes included, so they never
        // become markup.
        QTest::newRow("raw html is text")
            << "<img src=\"file:///etc/passwd\"> & <b>x</b>"
            << "&lt;img src=&quot;file:///etc/passwd&quot;&gt; &amp; &lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("line breaks") << "a\nb"
                                     << "a<br/>b";
        // Only inline syntax is read here: heading and list marks stay as typed, and the line
        // break becomes a tag.
        QTest::newRow("no block syntax") << "# not a heading\n- no item"
                                         << "# not a heading<br/>- no item";
        QTest::newRow("emphasis") << "*a* _b_"
                                  << "<i>a</i> <i>b</i>";
        QTest::newRow("strong") << "**a** __b__"
                                << "<b>a</b> <b>b</b>";
        // Three stars give emphasis on the outside and strong inside; the order of the tags is
        // part of the expected text.
        QTest::newRow("strong emphasis") << "***a***"
                                         << "<i><b>a</b></i>";
        QTest::newRow("nested") << "*a **b** c*"
                                << "<i>a <b>b</b> c</i>";
        // Strikethrough takes two tildes; a single one is plain text.
        QTest::newRow("strikethrough") << "~~gone~~ ~one~"
                                       << "<s>gone</s> ~one~";
        QTest::newRow("intraword underscore") << "snake_case_name"
                                              << "snake_case_name";
        // Stars may open and close inside a word, whereas the underscores in the row above may
        // not.
        QTest::newRow("intraword star") << "a*b*c"
                                        << "a<i>b</i>c";
        // Flanking reads characters: an emoji or a symbol beyond the Basic
        // Multilingual Plane is punctuation, as "€" is.
        QTest::newRow("symbol inside before a letter") << "*\u20ac*a"
                                                       << "*\u20ac*a";
        // The second star follows punctuation and stands before a letter, so it cannot close.
        // Treating the emoji as a letter would wrongly give emphasis.
        QTest::newRow("emoji inside before a letter") << "*\U0001F600*a"
                                                      << "*\U0001F600*a";
        QTest::newRow("emoji emphasised between blanks") << "a *\U0001F600* b"
                                                         << "a <i>\U0001F600</i> b";
        // This is the opposite case: the character is a letter, so the second star may close even
        // with an "a" right behind it.
        QTest::newRow("letter beyond the plane is a letter") << "*\U0001D400*a"
                                                             << "<i>\U0001D400</i>a";
        QTest::newRow("unmatched") << "**a *b"
                                   << "**a *b";
        QTest::newRow("spaced star") << "a * b * c"
                                     << "a * b * c";
        QTest::newRow("code span") << "`a *b* <i>`"
                                   << "<code style=\"font-family:'monospace'\">a *b* &lt;i&gt;</code>";
        // A single backtick does not close a span opened by two, and one blank is removed from
        // each end of the content.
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
        // The link is kept and its scheme comes out in lower case, the form in which QUrl holds a
        // scheme.
        QTest::newRow("capital scheme stays") << "[x](HTTPS://example.com)"
                                              << "<a href=\"https://example.com\">x</a>";
        QTest::newRow("mailto") << "[m](mailto:a@b.org)"
                                << "<a href=\"mailto:a@b.org\">m</a>";
        QTest::newRow("path joins base") << "[f](/uploads/a.pdf)"
                                         << "<a href=\"http://127.0.0.1:4000/uploads/a.pdf\">f</a>";
        // Without a leading slash the reference does not become an address, so the link text is
        // left and the target is dropped.
        QTest::newRow("relative is text") << "[docs](docs/page)"
                                          << "docs";
        // A scheme that is not allowed loses its link but keeps its text. The brackets inside the
        // target are balanced, so nothing of it is left behind.
        QTest::newRow("javascript is text") << "[x](javascript:alert(1))"
                                            << "x";
        QTest::newRow("file is text") << "[x](file:///etc/passwd)"
                                      << "x";
        QTest::newRow("styled link text") << "[**b**](https://e.org)"
                                          << "<a href=\"https://e.org\"><b>b</b></a>";
        QTest::newRow("link with title") << "[t](https://e.org \"T\")"
                                         << "<a href=\"https://e.org\">t</a>";
        // The quote in the target is written as %22, so it cannot end the href attribute and start
        // a new one.
        QTest::newRow("attribute quote stays inside") << "[t](<https://e.org/\"onclick=x>)"
                                                      << "<a href=\"https://e.org/%22onclick=x\">t</a>";
        QTest::newRow("not a link") << "[a] (b)"
                                    << "[a] (b)";
        QTest::newRow("unmatched openers and closers") << "[a [b] c] ]] [["
                                                       << "[a [b] c] ]] [[";
        QTest::newRow("unmatched delimiters") << "**a *b _c_ d"
                                              << "**a *b <i>c</i> d";
        // Markup does not restart the count of unbroken characters: x, y and 198 letters make 200,
        // then comes the break, then the remaining two letters.
        QTest::newRow("a run broken by markup")
            << QStringLiteral("x*y*") + QString(200, u'a')
            << QStringLiteral("x<i>y</i>") + QString(198, u'a') + QChar(0x200B) + QStringLiteral("aa");
        // An image is replaced by its alt text, and the emphasis inside that text is dropped.
        QTest::newRow("inline image shows alt") << "![a *b*](https://e.org/x.png)"
                                                << "a b";
        // Strong text, code and a link lose their markup at every level of alt text, but a mention
        // there still turns bold, as does the emphasis around the whole image.
        QTest::newRow("images inside images show their alt")
            << "*![a ![b **c**](x) `d` [e](https://e.org) @f](y)*"
            << "<i>a b c d e <b>@f</b></i>";
        QTest::newRow("autolink") << "<https://e.org>"
                                  << "<a href=\"https://e.org\">https://e.org</a>";
        QTest::newRow("email autolink") << "<a@b.org>"
                                        << "<a href=\"mailto:a@b.org\">a@b.org</a>";
        // The angle brackets are removed even though the scheme earns no link.
        QTest::newRow("other autolink is text") << "<ftp://e.org>"
                                                << "ftp://e.org";
        // A link binds tighter than emphasis, so the star outside cannot pair with the one inside
        // the link text, and both stay visible.
        QTest::newRow("emphasis across link") << "*[a*](https://e.org)"
                                              << "*<a href=\"https://e.org\">a*</a>";
        // Brackets that are not followed by a target stay as text around the links they hold, and
        // emphasis works both inside a link and around it.
        QTest::newRow("links in brackets")
            << "[[a](https://e.org/a)] [x [*b*](https://e.org/b) y] *[c](https://e.org/c)*"
            << "[<a href=\"https://e.org/a\">a</a>] [x <a href=\"https://e.org/b\"><i>b</i></a> y] "
               "<i><a href=\"https://e.org/c\">c</a></i>";
    }
    void html()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownInline::toHtml(text, m_resolve), expected);
    }

    void video_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no video
        QTest::newRow("path") << "/uploads/demo.mp4"
                              << "http://127.0.0.1:4000/uploads/demo.mp4";
        // The extension is compared without regard to case and looked for in the path, so the
        // query after it does no harm.
        QTest::newRow("capitals and query") << "/uploads/demo.MOV?t=3"
                                            << "http://127.0.0.1:4000/uploads/demo.MOV?t=3";
        QTest::newRow("webm address") << "https://e.org/v.webm"
                                      << "https://e.org/v.webm";
        // The text has to be the address and nothing else; a video named within a sentence does
        // not count.
        QTest::newRow("space") << "watch /uploads/demo.mp4"
                               << "";
        QTest::newRow("unresolved") << "demo.mp4"
                                    << "";
        QTest::newRow("not a video") << "/uploads/demo.mp3"
                                     << "";
        // Only the last extension decides, so a text file with a video's extension in its name is
        // refused.
        QTest::newRow("extension inside") << "/uploads/demo.mp4.txt"
                                          << "";
    }
    void video()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QUrl> url = MarkdownInline::videoURL(text, m_resolve);
        // Having no video is shown as an empty string, which matches the empty cells of the table.
        QCOMPARE(url ? url->toString() : QString(), expected);
    }

    void longUnmatchedRunsStayFast()
    {
        // Unmatched runs must not be walked over again for every closer.
        QString text;
        // Each star follows a letter and precedes a blank, so it can only close, while each
        // underscore can only open. With 20,000 of both, every star would search a growing pile of
        // underscores if failed searches were not remembered.
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("a* _b ");
        const QString html = MarkdownInline::toHtml(text, m_resolve);
        QCOMPARE(html, text);
    }

    void deepNestingIsBounded_data()
    {
        QTest::addColumn<QString>("text");
        const int n = 20000;
        // One run of 20,000 stars on each side could pair into thousands of nested tags, while the
        // next row reaches the same depth with separate openers and closers.
        QTest::newRow("long runs") << QString(n, u'*') + QStringLiteral("a") + QString(n, u'*');
        QTest::newRow("many runs") << QStringLiteral("*a ").repeated(n) + QStringLiteral("b* ").repeated(n);
        // Links cannot hold links, so here the nesting has to be limited while brackets, targets
        // and stars are all mixed.
        QTest::newRow("links") << QStringLiteral("[*a ").repeated(n) +
                                      QStringLiteral("b*](https://e.org)").repeated(n);
        QTest::newRow("images") << QStringLiteral("![*a ").repeated(n) +
                                       QStringLiteral("b*](x.png)").repeated(n);
    }
    void deepNestingIsBounded()
    {
        // Another user's text must not nest tags deep enough to exhaust the
        // stack of whatever draws them.
        QFETCH(QString, text);
        const QString html = MarkdownInline::toHtml(text, m_resolve);
        int depth = 0;
        int deepest = 0;
        // Every tag start adds one and every closing tag takes one away. This works because the
        // inputs have no line breaks, whose tag closes itself, and because a "<" in text would be
        // escaped.
        for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
            depth += html.at(at + 1) == u'/' ? -1 : 1;
            deepest = std::max(deepest, depth);
        }
        // Ending at zero shows that cutting the depth did not leave a tag open or close one twice.
        QCOMPARE(depth, 0);
        QVERIFY2(deepest <= 50, qPrintable(QString::number(deepest)));
        // The limit may drop tags, but the text itself must still be there.
        QVERIFY(html.contains(u'a'));
    }

    // The reader's work grows with the text's length, whatever the text:
    // the steps for a text twice as long are about twice as many.
    // A run of characters with nowhere to break gets an invisible place to
    // break after 200 characters (laying such a run out costs the square of
    // its length), and every 20 after that, so that its pieces fill the
    // lines; words, ideographs and surrogate pairs stay whole.
    void longRunsGetBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QChar zwsp(0x200B);
        const QString a200(200, u'a');
        QTest::newRow("200 letters") << a200 << a200;
        // The break is placed only when another character follows, so exactly 200 letters stay
        // untouched and the 201st brings the first break.
        QTest::newRow("201 letters") << a200 + QStringLiteral("a") << a200 + zwsp + QStringLiteral("a");
        // After the first 200 letters, 250 remain: twelve pieces of 20 with a break after each
        // make 240, and the last 10 end the text without one.
        QTest::newRow("450 letters")
            << a200 + a200 + QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa")
            << a200 + zwsp + QString(QString(20, u'a') + zwsp).repeated(12) + QString(10, u'a');
        QTest::newRow("words") << QStringLiteral("word ").repeated(100)
                               << QStringLiteral("word ").repeated(100);
        // A hyphen is already a place to break, so 400 characters need no extra one.
        QTest::newRow("hyphens") << QStringLiteral("a-").repeated(200) << QStringLiteral("a-").repeated(200);
        QTest::newRow("ideographs") << QString(300, QChar(0x4E00)) << QString(300, QChar(0x4E00));
        // The count is of characters shown, not of the HTML written: the ampersand is the 201st
        // character, and the break goes in front of its whole entity.
        QTest::newRow("escaped characters count")
            << a200 + QStringLiteral("&") << a200 + zwsp + QStringLiteral("&amp;");
        QTest::newRow("in code") << QStringLiteral("`") + a200 + QStringLiteral("b`")
                                 << QStringLiteral("<code style=\"font-family:'monospace'\">") + a200 + zwsp +
                                        QStringLiteral("b</code>");
        // Counted in UTF-16 units, the 200th is the first half of the pair. The break waits until
        // after the second half, as splitting the pair would destroy the character.
        QTest::newRow("surrogate pair at the break")
            << QString(199, u'a') + QStringLiteral("𝐀b")
            << QString(199, u'a') + QStringLiteral("𝐀") + zwsp + QStringLiteral("b");
    }
    void longRunsGetBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownInline::toHtml(text, m_resolve), expected);
    }

    // Each unit is repeated to make a text full of starts that mostly find no end, the kind that
    // makes a simple reader scan the rest of the text again from every start.
    void readingIsLinear_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::newRow("brackets and parentheses") << "[](";
        QTest::newRow("bracket openers") << "[";
        QTest::newRow("links after openers") << "[[a](b)";
        QTest::newRow("parenthesised titles") << "[](x (";
        QTest::newRow("quoted titles") << "[](x \"";
        QTest::newRow("nested parentheses") << "[](((";
        QTest::newRow("backtick runs") << "`` ` ``` ";
        QTest::newRow("growing backtick runs") << "`";
        QTest::newRow("emphasis runs") << "*a _b ";
        QTest::newRow("autolink openers") << "<a:";
        QTest::newRow("e-mail openers") << "<a";
        QTest::newRow("images") << "![";
        QTest::newRow("images inside images") << "![a](u)";
        QTest::newRow("escapes") << "\\[";
    }
    void readingIsLinear()
    {
        QFETCH(QString, unit);
        const auto text = [&unit](int length) {
            QString built;
            // Repeating the unit would give one single run of backticks. Runs of growing length
            // make the reader look for many different closers instead: 10,000 characters take 140
            // runs.
            if (unit == QLatin1String("`")) {
                // Runs of one, two, three… backticks, each without a closer.
                for (int run = 1; built.size() < length; ++run)
                    built += QString(run, u'`') + QLatin1Char(' ');
                return built.left(length);
            }
            if (unit == QLatin1String("![a](u)")) {
                // Each image holds the next one, and each alt text is longer
                // than the one inside it.
                const int depth = length / int(unit.size());
                // Each level has three characters in front and four behind, as many as the unit's
                // seven, so a length of 10,000 gives 1,428 levels and 9,996 characters.
                return QString(QStringLiteral("![a").repeated(depth) +
                               QStringLiteral("](u)").repeated(depth));
            }
            while (built.size() < length)
                built += unit;
            // The cut may fall inside a unit, which only leaves one more unfinished start.
            return built.left(length);
        };
        // Steps are counted instead of time, so the result does not depend on how busy the machine
        // is.
        const qint64 small = MarkdownInline::readingSteps(text(10'000));
        const qint64 large = MarkdownInline::readingSteps(text(40'000));
        // Linear work: four times the text, about four times the steps.
        QVERIFY2(large <= 5 * small, qPrintable(QStringLiteral("%1 → %2").arg(small).arg(large)));
        // The ratio alone would pass a reader that is linear but slow, so the total is also held
        // to a fixed number of steps per character. Quadratic work would fail the ratio, with
        // about sixteen times the steps for four times the text.
        QVERIFY2(large <= MarkdownInline::maxStepsPerCharacter * 40'000, qPrintable(QString::number(large)));
    }
};

} // namespace tst_MarkdownInline

ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownInline::TestMarkdownInline)
#include "tst_MarkdownInline.moc"
