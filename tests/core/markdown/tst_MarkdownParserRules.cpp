// The parser's line scanners against the regular expressions they stand for,
// over many random lines built from the characters that matter to them.

#include "TestMain.h"
#include "core/markdown/MarkdownParserRules.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace zelvane;

namespace tst_MarkdownParserRules {

namespace R = MarkdownParserRules;

namespace {

// What a scanner found, in the shape of the expression's capture groups
// (group 0 left out); nothing when it found no match.
using Captures = std::optional<QStringList>;
using Scanner = std::function<Captures(QStringView)>;

// Turns a match into its groups from 1 up, in the order the expression opens them. An expression
// without groups gives an empty list on a match, which is still different from the nullopt of a
// failed match; the comparison in agreeWithExpressions relies on that difference.
Captures regexCaptures(const QRegularExpression& re, QStringView line)
{
    const QRegularExpressionMatch match = re.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList groups;
    for (int i = 1; i <= re.captureCount(); ++i)
        groups.append(match.captured(i));
    return groups;
}

// Rebuilds the groups of the three list expressions from one Item, in their order: leading white
// space, box, number, text. "1. a" read as ordered gives "", "1", "a". The two flags must agree
// with the groups of the expression in the row, and the line must be the one the item was read
// from, because leading is used as a length in it.
Captures itemCaptures(const std::optional<R::Item>& item, QStringView line, bool task, bool ordered)
{
    if (!item)
        return std::nullopt;
    QStringList groups{line.first(item->leading).toString()};
    // The item only tells ticked from open, so "[X]" comes out as "x" here. The task row puts the
    // written character back afterwards.
    if (task)
        groups.append(item->done ? QStringLiteral("x") : QStringLiteral(" "));
    if (ordered)
        groups.append(item->number.toString());
    groups.append(item->text.toString());
    return groups;
}

// Builds each line from up to two tokens, in six of ten cases a known line start, and up to four
// more tokens. The tokens in front can spoil or indent the start, and the ones behind can extend
// it, so near misses turn up as well as matches.
QStringList randomLines()
{
    // U+180E is left out: it is white space to PCRE2 but no longer to
    // Unicode. Lone surrogates are left out: PCRE2 refuses them.
    static const QStringList tokens = {QStringLiteral("#"),          QStringLiteral("##"),
                                       QStringLiteral("####"),       QStringLiteral(" "),
                                       QStringLiteral("  "),         QStringLiteral("\t"),
                                       QStringLiteral("\u00a0"),     QStringLiteral("\u3000"),
                                       QStringLiteral("\r"),         QStringLiteral("\u2028"),
                                       QStringLiteral("\u000b"),     QStringLiteral("\u0085"),
                                       QStringLiteral("\u000c"),     QStringLiteral("-"),
                                       QStringLiteral("*"),          QStringLiteral("_"),
                                       QStringLiteral("+"),          QStringLiteral("---"),
                                       QStringLiteral("["),          QStringLiteral("]"),
                                       QStringLiteral("[x]"),        QStringLiteral("[ ]"),
                                       QStringLiteral("[X]"),        QStringLiteral("x"),
                                       QStringLiteral("X"),          QStringLiteral("!"),
                                       QStringLiteral("!["),         QStringLiteral("]("),
                                       QStringLiteral("("),          QStringLiteral(")"),
                                       QStringLiteral("|"),          QStringLiteral(":"),
                                       QStringLiteral("1"),          QStringLiteral("42"),
                                       QStringLiteral("\u0663"),     QStringLiteral("\U0001D7CE"),
                                       QStringLiteral("."),          QStringLiteral("a"),
                                       QStringLiteral("b c"),        QStringLiteral("<summary>"),
                                       QStringLiteral("</summary>"), QStringLiteral("<SUMMARY>"),
                                       QStringLiteral("</Summary>"), QStringLiteral("<\u017Fummary>"),
                                       QStringLiteral("[!NOTE]"),    QStringLiteral("[!tip]"),
                                       QStringLiteral("note"),       QStringLiteral("\u0301"),
                                       QStringLiteral("\U0001F600")};
    // Line starts that the rules look for, so that matches are frequent.
    static const QStringList starts = {QStringLiteral("- [x] "),       QStringLiteral("* [ ]\t"),
                                       QStringLiteral("+ [X]\u00a0"),  QStringLiteral("![alt](url)"),
                                       QStringLiteral("![](u \"t\")"), QStringLiteral("![a](b)"),
                                       QStringLiteral("# "),           QStringLiteral("###\u2028"),
                                       QStringLiteral("1. "),          QStringLiteral("\u0663) "),
                                       QStringLiteral("|-|"),          QStringLiteral(" :--: | -: "),
                                       QStringLiteral("- "),           QStringLiteral("[!NOTE]"),
                                       QStringLiteral("[!Caution]"),   QStringLiteral("<summary>s</summary>"),
                                       QStringLiteral("___"),          QStringLiteral("***\r")};
    // A fixed seed gives the same lines on each run, so a disagreement can be reproduced.
    QRandomGenerator random(7);
    QStringList lines;
    // The upper bound of bounded() is exclusive, hence the + 1: some(2) joins 0, 1 or 2 tokens,
    // and 0 gives an empty text.
    const auto some = [&](int most) {
        QString text;
        for (int k = random.bounded(most + 1); k > 0; --k)
            text += tokens[random.bounded(int(tokens.size()))];
        return text;
    };
    for (int n = 0; n < 40000; ++n) {
        QString line = some(2);
        if (random.bounded(10) < 6)
            line += starts[random.bounded(int(starts.size()))];
        line += some(4);
        lines.append(line);
    }
    return lines;
}

// PCRE2 accepts (*ANY) only at the very start of a pattern, so it goes before the `^` of each
// expression. With it `$` also matches before a last line break of any kind: "***\r" is a rule
// although a character follows the stars.
QRegularExpression pattern(const QString& expression)
{
    // The scanners follow ICU's reading: Unicode white space and digits, and
    // every line terminator for `.` and `$`.
    return QRegularExpression(QStringLiteral("(*ANY)") + expression,
                              QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds.
class TestMarkdownParserRules : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs an expression with a small adapter that calls one scanner and puts its result
    // into the shape of that expression's groups. An adapter that returns another number or order
    // of groups fails at the first matching line, even if the scanner is right.
    void agreeWithExpressions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("onTrimmedLine");
        QTest::addColumn<Scanner>("scanner");

        // The scanner gives the level as a number, so the run of marks is rebuilt from it: level 3
        // becomes "###", which is what group 1 holds. Two "####" tokens in a row make eight marks,
        // more than the expression takes, and must give no match.
        QTest::newRow("heading")
            << R"(^(#{1,6})\s+(.*)$)" << true << Scanner([](QStringView line) -> Captures {
                   const auto match = R::heading(line);
                   if (!match)
                       return std::nullopt;
                   return QStringList{QString(match->level, u'#'), match->text.toString()};
               });
        // isRule only answers yes or no. The expression allows nothing before the first mark, so
        // the first character of the line is group 1: "---" gives "-".
        QTest::newRow("rule") << R"(^([-*_])\1{2,}$)" << true << Scanner([](QStringView line) -> Captures {
            if (!R::isRule(line))
                return std::nullopt;
            return QStringList{line.first(1).toString()};
        });
        QTest::newRow("task") << R"(^(\s*)[-*+]\s+\[([ xX])\]\s+(.*)$)" << false
                              << Scanner([](QStringView line) -> Captures {
                                     const auto item = R::taskItem(line);
                                     Captures groups = itemCaptures(item, line, true, false);
                                     // Only white space may stand between the marker and the box,
                                     // so the first bracket after the leading blanks opens the
                                     // box. In " - [X] a" leading is 1, the bracket is at 3 and
                                     // the character taken is the "X" at 4.
                                     if (groups) // the box as written
                                         (*groups)[1] =
                                             line.sliced(line.indexOf(u'[', item->leading) + 1, 1).toString();
                                     return groups;
                                 });
        // This expression matches task lines too: "- [x] a" is a bullet with the text "[x] a". A
        // scanner that turned such lines away would disagree here.
        QTest::newRow("bullet") << R"(^(\s*)[-*+]\s+(.*)$)" << false << Scanner([](QStringView line) {
            return itemCaptures(R::bulletItem(line), line, false, false);
        });
        QTest::newRow("ordered") << R"(^(\s*)(\d+)[.)]\s+(.*)$)" << false << Scanner([](QStringView line) {
            return itemCaptures(R::orderedItem(line), line, false, true);
        });
        // The address ends at the first white space or closing parenthesis, and what follows up to
        // the parenthesis is matched but not captured. `![](u "t")` gives an empty alt text and
        // the address "u".
        QTest::newRow("image") << R"(^!\[([^\]]*)\]\(([^)\s]+)[^)]*\)$)" << true
                               << Scanner([](QStringView line) -> Captures {
                                      const auto image = R::imageLine(line);
                                      if (!image)
                                          return std::nullopt;
                                      return QStringList{image->alt.toString(), image->url.toString()};
                                  });
        // There is nothing to capture, so a match is the empty list. One dash is enough and the
        // pipes are optional, so "---" passes as a separator as well as a rule.
        QTest::newRow("table separator") << R"(^\s*\|?\s*:?-{1,}:?\s*(?:\|\s*:?-{1,}:?\s*)*\|?\s*$)" << false
                                         << Scanner([](QStringView line) -> Captures {
                                                if (!R::isTableSeparator(line))
                                                    return std::nullopt;
                                                return QStringList{};
                                            });
        // The kind must come back in the letters of the line: "[!Caution]" gives "Caution", and a
        // scanner that lowered the case would fail.
        QTest::newRow("callout") << R"(^\[!(?i)(note|tip|important|warning|caution)\]$)" << true
                                 << Scanner([](QStringView line) -> Captures {
                                        const auto kind = R::calloutKind(line);
                                        if (!kind)
                                            return std::nullopt;
                                        return QStringList{kind->toString()};
                                    });
        QTest::newRow("summary") << R"((?i)<summary>(.*)</summary>)" << false
                                 << Scanner([](QStringView line) -> Captures {
                                        const auto text = R::summary(line);
                                        if (!text)
                                            return std::nullopt;
                                        return QStringList{text->toString()};
                                    });
    }

    void agreeWithExpressions()
    {
        QFETCH(QString, expression);
        QFETCH(bool, onTrimmedLine);
        QFETCH(Scanner, scanner);
        // Static, so the lines are built once and shared by all rows.
        static const QStringList lines = randomLines();
        const QRegularExpression re = pattern(expression);
        QVERIFY2(re.isValid(), qPrintable(re.errorString()));
        int matches = 0;
        for (const QString& raw : lines) {
            // Both sides read the same view, so a wrong trimmed() would go unnoticed here;
            // trimmedKeepsLineBreaks checks it.
            const QStringView line = onTrimmedLine ? R::trimmed(raw) : QStringView(raw);
            const Captures expected = regexCaptures(re, line);
            const Captures found = scanner(line);
            // Two missing matches are equal, and a missing one differs from any list, so this also
            // catches a match found by one side only.
            if (expected != found) {
                // QFAIL leaves the slot, so a row reports its first disagreement only.
                qWarning() << "line" << line << "expected"
                           << expected.value_or(QStringList{QStringLiteral("no match")}) << "found"
                           << found.value_or(QStringList{QStringLiteral("no match")});
                QFAIL("the scanner and the expression disagree");
            }
            matches += expected.has_value();
        }
        // The lines must exercise both answers.
        QVERIFY2(matches > 20 && matches < lines.size(), qPrintable(QString::number(matches)));
    }

    // Blanks are cut from both ends, but a line break or vertical tab stops the cut. The spaces
    // next to the "a" in the second row stay because the breaks outside them do.
    void trimmedKeepsLineBreaks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << " \t\u00a0\u2003a b\u3000 "
                                << "a b";
        QTest::newRow("line breaks stay") << "\r a \u2028"
                                          << "\r a \u2028";
        QTest::newRow("vertical tab stays") << "\u000ba"
                                            << "\u000ba";
        QTest::newRow("only blanks") << " \u00a0\t"
                                     << "";
    }

    void trimmedKeepsLineBreaks()
    {
        QFETCH(QString, line);
        QFETCH(QString, trimmed);
        QCOMPARE(R::trimmed(line).toString(), trimmed);
    }

    void wholeCharacterPrefixes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fenced");
        QTest::newRow("fence") << "```js" << true;
        QTest::newRow("fence alone") << "```" << true;
        QTest::newRow("combining acute") << "```\u0301" << false;
        QTest::newRow("zero-width joiner") << "```\u200d" << false;
        QTest::newRow("emoji modifier") << "```\U0001F3FB" << false;
        QTest::newRow("emoji") << "```\U0001F600" << true;
        QTest::newRow("soft hyphen") << "```\u00ad" << true;
        // Scripts read by syllables still extend characters as Unicode says.
        QTest::newRow("devanagari candrabindu") << "```\u0900" << false;
        QTest::newRow("devanagari visarga") << "```\u0903" << false;
        QTest::newRow("devanagari vowel sign") << "```\u093e" << false;
        // The general category cannot decide these rows: Thai sara am is a letter yet joins the
        // character before it, while Myanmar tall aa below is a spacing mark yet does not.
        QTest::newRow("thai sara am") << "```\u0e33" << false;
        QTest::newRow("thai letter") << "```\u0e01" << true;
        QTest::newRow("myanmar tall aa stands alone") << "```\u102b" << true;
        QTest::newRow("tag character") << "```\U000E0041" << false;
    }

    void wholeCharacterPrefixes()
    {
        QFETCH(QString, text);
        QFETCH(bool, fenced);
        QCOMPARE(R::startsWithCharacters(text, u"```"), fenced);
    }
};

} // namespace tst_MarkdownParserRules

// The class is declared in a .cpp file, so its moc output has to be included after it.
ZELVANE_GUILESS_TEST_MAIN(tst_MarkdownParserRules::TestMarkdownParserRules)
#include "tst_MarkdownParserRules.moc"
