/*
 * Checks the conversion of markdown to plain text in two ways: fixed examples with their results,
 * and random texts on which the converter must give exactly what a chain of regular expressions
 * gives. The order of the chain is part of what is expected, since each step reads what the step
 * before it left behind. A change to the rules therefore has to be made in the converter and the
 * chain alike, and in the examples it touches. Lone surrogates are covered by an example alone.
 */
#include "TestMain.h"
#include "core/markdown/MarkdownPlainText.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace zelvane;

namespace tst_MarkdownPlainText {

namespace {

// The conversion as a plain chain of replacements, as the patterns read on
// every line end (a lone CR, U+2028 ...) with Unicode classes. Fast enough on
// short texts, and the reference the conversion must agree with.
QString referenceChain(QString text)
{
    static const auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    // `\s` is Unicode's White_Space; PCRE2's own `\s` also takes U+180E.
    static const auto withUnicodeSpace = [](QString expression) {
        // Swaps the two characters `\s` for a bracketed class, so it suits only patterns that use
        // `\s` outside brackets. The fence and comment patterns contain `[\s\S]` and are not
        // passed through it.
        return expression.replace(QStringLiteral(R"(\s)"), QStringLiteral(R"([\t-\r\x{85}\p{Z}])"));
    };
    // Compiled once for all calls. Fences and comments go first, so that markup inside them is
    // never read. Images come before links, or the link pattern would leave the "!" behind.
    // Callouts come before line prefixes, which would take the ">" and leave "[!NOTE]" as text.
    // White space is collapsed last, because the line patterns need the line ends and earlier
    // steps put in blanks of their own.
    static const QList<std::pair<QRegularExpression, QString>> steps = {
        {QRegularExpression(QStringLiteral(R"(```[\s\S]*?```)"), unicode), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral(R"(<!--[\s\S]*?-->)"), unicode), QStringLiteral(" ")},
        {QRegularExpression(QStringLiteral(R"(!\[([^\]]*)\]\([^)]*\))"), unicode), QStringLiteral(R"([\1])")},
        {QRegularExpression(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"), unicode), QStringLiteral(R"(\1)")},
        {QRegularExpression(QStringLiteral(R"(</?[a-zA-Z][^>]*>)"), unicode), QStringLiteral(" ")},
        {QRegularExpression(withUnicodeSpace(QStringLiteral(
                                R"((*ANY)(?m)^\s{0,3}>\s?\[!(?i:note|tip|important|warning|caution)\]\s*$)")),
                            unicode),
         QStringLiteral("")},
        {QRegularExpression(
             withUnicodeSpace(QStringLiteral(
                 R"((*ANY)(?m)^\s{0,3}(#{1,6}\s+|>\s?|[-*+]\s+\[[ xX]\]\s+|[-*+]\s+|\d+[.)]\s+))")),
             unicode),
         QStringLiteral("")},
        {QRegularExpression(withUnicodeSpace(QStringLiteral(R"((*ANY)(?m)^\s*\|?\s*:?-{3,}.*$)")), unicode),
         QStringLiteral("")},
        {QRegularExpression(QStringLiteral(R"((\*\*|__|~~|`))"), unicode), QStringLiteral("")},
        {QRegularExpression(QStringLiteral(R"(\|)"), unicode), QStringLiteral(" ")},
        {QRegularExpression(withUnicodeSpace(QStringLiteral(R"(\s+)")), unicode), QStringLiteral(" ")},
    };
    // One step can make text that a later one matches: "![a](b)(c)" becomes "[a](c)" in the image
    // step and then "a" in the link step.
    for (const auto& [pattern, replacement] : steps)
        text.replace(pattern, replacement);
    // After the last step at most one blank is left at each end.
    return text.trimmed();
}

} // namespace

// The examples in convert show what a rule means; the random comparison finds combinations nobody
// wrote down.
class TestMarkdownPlainText : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a markdown text and its exact result. Results have single blanks between
    // words and none at the ends, whatever blanks the removed markup left.
    void convert_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("plain");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("white space only") << " \n\t \r\n "
                                          << "";
        QTest::newRow("strong and code") << "**Bold** and `code`"
                                         << "Bold and code";
        // Only doubled marks are removed, so single stars and underscores remain in the text.
        QTest::newRow("single marks stay") << "*x* and _y_ and __z__"
                                           << "*x* and _y_ and z";
        QTest::newRow("strikethrough") << "~~gone~~ kept"
                                       << "gone kept";
        QTest::newRow("fenced code") << "```js\nlet a = 1\n```\nAfter"
                                     << "After";
        // Without a closing fence the fence step does not match. The three backticks then go one
        // by one with the inline marks, and the text after them is kept.
        QTest::newRow("unclosed fence") << "```\nunclosed"
                                        << "unclosed";
        // The first two fences enclose "b" and vanish with it. The third has no partner and loses
        // only its backticks, so "d" stays.
        QTest::newRow("fences pair in order") << "a ```b``` c ```d"
                                              << "a c d";
        QTest::newRow("comment") << "<!-- hidden\nstill -->shown"
                                 << "shown";
        QTest::newRow("heading and list") << "# Title\n\n- one\n- two"
                                          << "Title one two";
        // An image keeps brackets around its alt text, while a link leaves its bare text.
        QTest::newRow("image and link") << "![diagram](a.png) see [docs](guide.md)"
                                        << "[diagram] see docs";
        // The separator row goes as a whole, and the remaining pipes become blanks, which keeps
        // the cells apart.
        QTest::newRow("table") << "| a | b |\n|---|---|\n| 1 | 2 |"
                               << "a b 1 2";
        QTest::newRow("rule") << "---"
                              << "";
        // Only dashes make a rule that is removed. Three stars lose one pair as a strong mark, and
        // one star is left.
        QTest::newRow("star rule") << "***"
                                   << "*";
        QTest::newRow("callout") << "> [!NOTE]\n> Remember"
                                 << "Remember";
        QTest::newRow("callout kind in any case") << "> [!tip]\nx"
                                                  << "x";
        // Each tag becomes a blank rather than nothing; otherwise this would read "MoreBody".
        QTest::newRow("details") << "<details><summary>More</summary>Body</details>"
                                 << "More Body";
        // Once ">" is removed, the dash does not stand at a line start of the text being searched,
        // so it stays.
        QTest::newRow("one prefix per line") << "> - item"
                                             << "- item";
        // The task form is tried before the plain bullet, which would match "- " alone and leave
        // "[x] done".
        QTest::newRow("tasks") << "- [x] done\n- [ ] open"
                               << "done open";
        QTest::newRow("ordered") << "1. first\n2) second"
                                 << "first second";
        // A heading needs white space after its marks, and likewise an item number after its dot,
        // as "3.5 apples" below shows.
        QTest::newRow("hashtag") << "#hashtag"
                                 << "#hashtag";
        QTest::newRow("decimal") << "3.5 apples"
                                 << "3.5 apples";
        QTest::newRow("year reads as item") << "2024. Year"
                                            << "Year";
        // At most three white space characters may come before a prefix. With four the dash stays,
        // and only the blanks are trimmed.
        QTest::newRow("four blanks keep prefix") << "    - deep"
                                                 << "- deep";
        QTest::newRow("crlf") << "one\r\ntwo"
                              << "one two";

        // Line ends other than LF, and Unicode white space.
        QTest::newRow("lone cr ends a line") << "# One\r# Two"
                                             << "One Two";
        // The rule step removes the rest of the line, here "---x", and must stop at the CR, or "y"
        // would be lost too.
        QTest::newRow("dot stops at lone cr") << "---x\ry"
                                              << "y";
        QTest::newRow("line separator ends a line") << "# One\u2028- two"
                                                    << "One two";
        QTest::newRow("paragraph separator ends a line") << "> a\u2029> b"
                                                         << "a b";
        QTest::newRow("next line ends a line") << "a\u0085* b"
                                               << "a b";
        QTest::newRow("nbsp collapses") << "**a**\u00a0\u00a0b\u00a0"
                                        << "a b";
        // The no-break space counts as one of the three blanks allowed before a prefix.
        QTest::newRow("nbsp before prefix") << "\u00a0# Title"
                                            << "Title";
        QTest::newRow("ideographic space") << "a\u3000\u2003b"
                                           << "a b";
        QTest::newRow("vertical tab") << "a\u000bb"
                                      << "a b";
        QTest::newRow("arabic-indic item number") << "\u0663. item"
                                                  << "item";
        // U+180E is no white space to Unicode (PCRE2's `\s` still takes it).
        QTest::newRow("mongolian vowel separator is no blank") << "#\u180eTitle\u180e\u180e**x**"
                                                               << "#\u180eTitle\u180e\u180ex";
        QTest::newRow("mongolian vowel separator before a rule") << "\u180e---"
                                                                 << "\u180e---";

        // PCRE2 refuses text that is not valid UTF-16; the conversion must
        // still remove the markdown around a lone surrogate.
        QTest::newRow("lone surrogate")
            << QString(QStringLiteral("**a**")) + QChar(0xd800) + QStringLiteral("`b`")
            << QString(QStringLiteral("a")) + QChar(QChar::ReplacementCharacter) + QStringLiteral("b");
        // A valid pair passes through unchanged, unlike the lone half above, which comes out as
        // U+FFFD.
        QTest::newRow("surrogate pair kept") << "**\U0001F600**"
                                             << "\U0001F600";
    }

    void convert()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, plain);
        QCOMPARE(MarkdownPlainText::convert(markdown), plain);
    }

    // Joins tokens at random so that they form or break markup across their borders: "[", "a",
    // "](", "b c" and ")" in a row make a link.
    void agreesWithTheChainOfReplacements()
    {
        // Lone surrogates are left out: the chain cannot read them.
        static const QStringList tokens = {
            QStringLiteral("a"),       QStringLiteral("b c"),     QStringLiteral(" "),
            QStringLiteral("\t"),      QStringLiteral("\n"),      QStringLiteral("\r"),
            QStringLiteral("\r\n"),    QStringLiteral("\u2028"),  QStringLiteral("\u0085"),
            QStringLiteral("\u000b"),  QStringLiteral("\u00a0"),  QStringLiteral("\u180e"),
            QStringLiteral("\u3000"),  QStringLiteral("-"),       QStringLiteral("---"),
            QStringLiteral("|"),       QStringLiteral(":"),       QStringLiteral("*"),
            QStringLiteral("**"),      QStringLiteral("_"),       QStringLiteral("__"),
            QStringLiteral("~~"),      QStringLiteral("`"),       QStringLiteral("```"),
            QStringLiteral("<!--"),    QStringLiteral("-->"),     QStringLiteral("![a](b)"),
            QStringLiteral("[x](y)"),  QStringLiteral("["),       QStringLiteral("]("),
            QStringLiteral(")"),       QStringLiteral("<b>"),     QStringLiteral("</i>"),
            QStringLiteral("<"),       QStringLiteral(">"),       QStringLiteral("> "),
            QStringLiteral("[!NOTE]"), QStringLiteral("[!tip]"),  QStringLiteral("# "),
            QStringLiteral("###"),     QStringLiteral("- "),      QStringLiteral("+ "),
            QStringLiteral("[x] "),    QStringLiteral("[ ]"),     QStringLiteral("1. "),
            QStringLiteral("2)"),      QStringLiteral("\u0663."), QStringLiteral(".")};
        // The fixed seed repeats the same texts on each run.
        QRandomGenerator random(11);
        for (int n = 0; n < 30000; ++n) {
            QString text;
            // Gives 0 to 13 tokens, so the empty text is tried as well.
            for (int k = random.bounded(14); k > 0; --k)
                text += tokens[random.bounded(int(tokens.size()))];
            const QString expected = referenceChain(text);
            const QString found = MarkdownPlainText::convert(text);
            if (found != expected) {
                // QDebug prints control characters in a string as escapes, so the line ends in the
                // failing text can be told apart.
                qWarning() << "text" << text << "expected" << expected << "found" << found;
                QFAIL("the conversion and the chain disagree");
            }
        }
    }
};

} // namespace tst_MarkdownPlainText

ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownPlainText::TestMarkdownPlainText)
#include "tst_MarkdownPlainText.moc"
