// Text rules every area shares: the blanks a field's text loses at its ends;
// a list of names a teammate can make as long as they like, shown as a few of
// them and a count; direction controls taken out of a name.

#include "TestMain.h"
#include "core/text/BidiControls.h"
#include "core/text/JoinedUpTo.h"
#include "core/text/TrimBlanks.h"

#include <QTest>

using namespace zelvane;

namespace tst_TextRules {

class TestTextRules : public QObject {
    Q_OBJECT

private slots:
    // The ends of a field's text: trimBlanks takes spaces of every kind and
    // tabs, and line breaks too where the form says so.
    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keepingLineBreaks");
        QTest::addColumn<QString>("trimmingLineBreaks");
        QTest::newRow("spaces and tabs")
            << QStringLiteral(" \tIdeas \t") << QStringLiteral("Ideas") << QStringLiteral("Ideas");
        QTest::newRow("no-break and narrow spaces") << QStringLiteral("\u00a0\u202fIdeas\u3000")
                                                    << QStringLiteral("Ideas") << QStringLiteral("Ideas");
        QTest::newRow("line breaks") << QStringLiteral("\nIdeas\r\n") << QStringLiteral("\nIdeas\r\n")
                                     << QStringLiteral("Ideas");
        QTest::newRow("line separators") << QStringLiteral("\u2028Ideas\u2029")
                                         << QStringLiteral("\u2028Ideas\u2029") << QStringLiteral("Ideas");
        QTest::newRow("blanks inside line breaks")
            << QStringLiteral("\n Ideas \n") << QStringLiteral("\n Ideas \n") << QStringLiteral("Ideas");
        QTest::newRow("inner blanks stay")
            << QStringLiteral(" A \t\n B ") << QStringLiteral("A \t\n B") << QStringLiteral("A \t\n B");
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
        QTest::newRow("at the limit")
            << QStringList{QStringLiteral("Design"), QStringLiteral("Bug"), QStringLiteral("x")}
            << QStringLiteral("Design, Bug +1");
        QTest::newRow("the rest counted")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}
            << QStringLiteral("a, b, c, d +2");
        QTest::newRow("a long first part is cut")
            << QStringList{QStringLiteral("abcdefghijklmnop"), QStringLiteral("b")}
            << QStringLiteral("abcdefghijkl… +1");
        QStringList many;
        for (int i = 0; i < 100'000; ++i)
            many << QStringLiteral("L");
        QTest::newRow("a hundred thousand") << many << QStringLiteral("L, L, L, L +99996");
    }
    void joinedUpTo()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QCOMPARE(zelvane::joinedUpTo(parts, 12), expected);
    }

    void withoutBidiControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Sprint 12") << QStringLiteral("Sprint 12");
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
};

} // namespace tst_TextRules

ZELVANE_TEST_MAIN(tst_TextRules::TestTextRules)
#include "tst_TextRules.moc"
