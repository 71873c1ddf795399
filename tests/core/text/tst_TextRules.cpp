// Text rules every area shares: the blanks a field's text loses at its ends;
// a list of names a teammate can make as long as they like, shown as a few of
// them and a count; direction controls taken out of a name; the one path of
// another person's text to the screen.

#include "HostileTexts.h"
#include "TestMain.h"
#include "core/text/BidiControls.h"
#include "core/text/JoinedUpTo.h"
#include "core/text/ShownText.h"
#include "core/text/TrimBlanks.h"

#include <QElapsedTimer>
#include <QTest>

using namespace zelvane;

namespace tst_TextRules {

// Pins down the shared helpers that trim, shorten and disarm text before it reaches the screen.
// Most tests pair a table of inputs with a slot that compares exact results, so a changed
// character, count or ellipsis shows up as a failing row. The helpers build on one another in what
// they allow: a line loses its direction controls, prose keeps them but encloses them, and an
// address also has its host converted. The last test runs the hostile shapes through label, prose
// and address and checks limits instead of exact text.
class TestTextRules : public QObject {
    Q_OBJECT

private slots:
    // The ends of a field's text: trimBlanks takes spaces of every kind and
    // tabs, and line breaks too where the form says so.
    void trimming_data()
    {
        // One input with two results, because trimBlanks is called both with its default and with
        // LineBreaks::trim.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keepingLineBreaks");
        QTest::addColumn<QString>("trimmingLineBreaks");
        QTest::newRow("spaces and tabs")
            << QStringLiteral(" \tIdeas \t") << QStringLiteral("Ideas") << QStringLiteral("Ideas");
        QTest::newRow("no-break and narrow spaces") << QStringLiteral("\u00a0\u202fIdeas\u3000")
                                                    << QStringLiteral("Ideas") << QStringLiteral("Ideas");
        QTest::newRow("line breaks") << QStringLiteral("\nIdeas\r\n") << QStringLiteral("\nIdeas\r\n")
                                     << QStringLiteral("Ideas");
        // U+2028 and U+2029 count as line breaks and not as blanks, so the default leaves them in
        // place.
        QTest::newRow("line separators") << QStringLiteral("\u2028Ideas\u2029")
                                         << QStringLiteral("\u2028Ideas\u2029") << QStringLiteral("Ideas");
        // Trimming stops at the first character it may not take. By default the outer "\n" shields
        // the spaces behind it; with line breaks included, both kinds go in one run.
        QTest::newRow("blanks inside line breaks")
            << QStringLiteral("\n Ideas \n") << QStringLiteral("\n Ideas \n") << QStringLiteral("Ideas");
        QTest::newRow("inner blanks stay")
            << QStringLiteral(" A \t\n B ") << QStringLiteral("A \t\n B") << QStringLiteral("A \t\n B");
        // The expected null string matches an empty one, since QString compares the two as equal.
        QTest::newRow("only blanks") << QStringLiteral(" \t\u00a0") << QString() << QString();
        QTest::newRow("only line breaks") << QStringLiteral("\n\n") << QStringLiteral("\n\n") << QString();
    }
    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, keepingLineBreaks);
        QFETCH(QString, trimmingLineBreaks);
        QCOMPARE(trimBlanks(text), keepingLineBreaks);
        QCOMPARE(trimBlanks(text, LineBreaks::trim), trimmingLineBreaks);
    }

    // Joined up to 12 characters.
    void joinedUpTo_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("all fit") << QStringList{QStringLiteral("UI"), QStringLiteral("Bug")}
                                 << QStringLiteral("UI, Bug");
        // "Design, Bug" is 11 characters and ", x" would make 14, over the limit of 12. The " +1"
        // is not counted against the limit, so the result may be longer than 12.
        QTest::newRow("at the limit")
            << QStringList{QStringLiteral("Design"), QStringLiteral("Bug"), QStringLiteral("x")}
            << QStringLiteral("Design, Bug +1");
        // Four letters with three separators take 10 characters; a fifth would make 13, so e and f
        // are counted as +2.
        QTest::newRow("the rest counted")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}
            << QStringLiteral("a, b, c, d +2");
        // The first part is shown even when it does not fit, cut to 12 characters, so the result
        // is never a bare count.
        QTest::newRow("a long first part is cut")
            << QStringList{QStringLiteral("abcdefghijklmnop"), QStringLiteral("b")}
            << QStringLiteral("abcdefghijkl… +1");
        // Four names fit as in the row above, leaving 100,000 - 4 = 99,996 to be counted. The
        // list's length must not make the text any longer.
        QStringList many;
        for (int i = 0; i < 100'000; ++i)
            many << QStringLiteral("L");
        QTest::newRow("a hundred thousand") << many << QStringLiteral("L, L, L, L +99996");
    }
    void joinedUpTo()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        // Qualified because the slot has the same name and would hide the function inside this
        // class.
        QCOMPARE(zelvane::joinedUpTo(parts, 12), expected);
    }

    void withoutBidiControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Sprint 12") << QStringLiteral("Sprint 12");
        // The override makes the rest run right to left, so this program file would read as
        // "exe.png" on screen.
        QTest::newRow("override") << QStringLiteral("\u202Egnp.exe") << QStringLiteral("gnp.exe");
        QTest::newRow("marks, embeddings, isolates")
            << QStringLiteral("a\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069b")
            << QStringLiteral("ab");
        // Right-to-left letters and joiners are text, not controls.
        QTest::newRow("Hebrew and a joiner") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD\u200D")
                                             << QStringLiteral("\u05E9\u05DC\u05D5\u05DD\u200D");
    }
    void withoutBidiControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(zelvane::withoutBidiControls(text), expected);
    }

    // One line of a name, an address, a file name, cut to `limit`.
    void shownLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << QStringLiteral("Roadmap & ideas") << 100
                                  << QStringLiteral("Roadmap & ideas");
        // With the override left in, this would read as "MalloryAdmin".
        QTest::newRow("override inside a name")
            << QStringLiteral("Mallory\u202EnimdA") << 100 << QStringLiteral("MallorynimdA");
        QTest::newRow("address behind an override") << QStringLiteral("\u202Ehttps://evil.com/pull/42") << 100
                                                    << QStringLiteral("https://evil.com/pull/42");
        // Each break or tab becomes one blank and runs are not collapsed, so "\r\n" leaves two
        // blanks between b and c.
        QTest::newRow("line breaks and tabs")
            << QStringLiteral("a\nb\r\nc\u2028d\te") << 100 << QStringLiteral("a b  c d e");
        // A zero-width space or a control character is replaced by U+FFFD and not removed, so the
        // reader can see that something was there.
        QTest::newRow("controls and invisible spaces")
            << QStringLiteral("Ad\u200Bmin\u0007\u001B") << 100 << QStringLiteral("Ad\uFFFDmin\uFFFD\uFFFD");
        // These joiners are invisible too, but they shape Arabic letters and bind emoji into one
        // picture; replacing them would damage real text.
        QTest::newRow("joiners stay")
            << QStringLiteral("\u0645\u200C\u0645 \U0001F469\u200D\U0001F4BB") << 100
            << QStringLiteral("\u0645\u200C\u0645 \U0001F469\u200D\U0001F4BB");
        // The ellipsis comes on top of the limit: four letters kept, five characters in all.
        QTest::newRow("cut") << QStringLiteral("abcdefghij") << 4 << QStringLiteral("abcd\u2026");
        // The limit counts UTF-16 units. The emoji takes the fourth and fifth, so a cut at 4 would
        // split its pair; the cut moves back to 3.
        QTest::newRow("cut before a pair")
            << QStringLiteral("abc\U0001F469def") << 4 << QStringLiteral("abc\u2026");
        // The controls are gone before the length is measured, so four letters meet the limit of 4
        // and no ellipsis is added.
        QTest::newRow("controls do not count")
            << QString(QChar(0x202E)).repeated(10'000) + QStringLiteral("abcd") << 4
            << QStringLiteral("abcd");
    }
    void shownLine()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(ShownText::line(text, limit), expected);
    }

    // Isolated only where its direction could leak: ordinary text stays as
    // it is, so a name reads the same to a screen reader.
    void isolation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isolated");
        QTest::newRow("left to right") << QStringLiteral("Roadmap 2027 (draft)") << false;
        QTest::newRow("Hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << true;
        // Digits, not letters, but they also take part in right-to-left ordering and can disturb
        // the text next to them.
        QTest::newRow("Arabic digits") << QStringLiteral("\u0661\u0662") << true;
        // This letter is a surrogate pair, so the direction has to be looked up for the whole code
        // point and not for a single QChar.
        QTest::newRow("right to left beyond the basic plane") << QStringLiteral("\U00010900") << true;
        QTest::newRow("a mark") << QStringLiteral("a\u200Fb") << true;
    }
    void isolation()
    {
        QFETCH(QString, text);
        QFETCH(bool, isolated);
        const QString shown = ShownText::isolated(text);
        QCOMPARE(shown != text, isolated);
        // Isolation adds a mark at both ends and changes nothing between them.
        if (isolated)
            QCOMPARE(shown, QChar(0x2068) + text + QChar(0x2069));
    }

    // A title keeps its own direction controls inside it, and only as many
    // as can take effect; its own closing isolates close nothing around it.
    void prose_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary, line breaks kept")
            << QStringLiteral("Release notes\nfor 2.0") << QStringLiteral("Release notes\nfor 2.0");
        QTest::newRow("an override closed with it")
            << QStringLiteral("\u202Efdp.exe") << QStringLiteral("\u2068\u202Efdp.exe\u2069");
        // Left in place, the leading U+2069 would close the isolate placed around the title, and
        // the override after it would act on the surrounding text.
        QTest::newRow("a stray closing isolate dropped")
            << QStringLiteral("\u2069\u202Eevil") << QStringLiteral("\u2068\u202Eevil\u2069");
        // Two closing marks: the first ends the title's own U+2067, the second ends the isolate
        // around the whole title.
        QTest::newRow("an open isolate closed")
            << QStringLiteral("\u2067abc") << QStringLiteral("\u2068\u2067abc\u2069\u2069");
        QTest::newRow("a control character shown")
            << QStringLiteral("a\u0007b") << QStringLiteral("a\uFFFDb");
    }
    void prose()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ShownText::prose(text), expected);
    }

    // A host in lookalike letters shows as what it is.
    void address_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << QStringLiteral("https://github.com/acme/app/pull/42")
                                  << QStringLiteral("https://github.com/acme/app/pull/42");
        QTest::newRow("Cyrillic a") << QStringLiteral("https://\u0430pple.com/pull/42")
                                    << QStringLiteral("https://xn--pple-43d.com/pull/42");
        // The user name stays here, whereas LinkAddress::shown leaves it out.
        QTest::newRow("with a user") << QStringLiteral("https://me@\u0430pple.com")
                                     << QStringLiteral("https://me@xn--pple-43d.com");
        // Without a scheme the word is not taken for an address, so its Cyrillic letter stays.
        QTest::newRow("not an address") << QStringLiteral("\u0430pple") << QStringLiteral("\u0430pple");
    }
    void address()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ShownText::address(text), expected);
    }

    // Every hostile shape: bounded, closed in, quick.
    void everyShapeIsBoundedAndClosed_data()
    {
        QTest::addColumn<QString>("text");
        for (const hostile::Shape& shape : hostile::shapes())
            QTest::newRow(shape.name) << shape.text;
    }
    void everyShapeIsBoundedAndClosed()
    {
        QFETCH(QString, text);
        QElapsedTimer clock;
        // One clock covers all three calls, so they share the 100 ms.
        clock.start();
        const QString label = ShownText::label(text);
        const QString prose = ShownText::prose(text);
        const QString address = ShownText::address(text);
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        for (const QString& shown : {label, prose, address}) {
            QVERIFY(shown.size() <= ShownText::longest + 3 + 126);
            QVERIFY(!hostile::leaksDirection(shown));
        }
        // Asked of the label alone, because prose may keep line breaks and enclosed overrides.
        QVERIFY(!label.contains(u'\n'));
        QVERIFY(!label.contains(QChar(0x202E)));
    }
};

} // namespace tst_TextRules

ZELVANE_TEST_MAIN(tst_TextRules::TestTextRules)
#include "tst_TextRules.moc"
