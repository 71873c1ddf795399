/*
 * Checks how the text that links a board to a repository becomes a provider and a path, how a path
 * and a request number form a web address, and which texts count as a request number. Qt Test runs
 * a slot once per row of the _data slot with the same name, and QFETCH reads a cell by column name
 * and type, so the two slots must change together. Rows share no state: each calls BoardRepo
 * directly, with no server.
 */
#include "TestMain.h"
#include "core/pullrequests/BoardRepo.h"

#include <QTest>

using namespace zelvane;

namespace tst_BoardRepo {

class TestBoardRepo : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // A QVariant column lets a row say that there is no text at all: QVariant() is invalid and
        // becomes nullopt in parse(), while QVariant(QString()) is valid and reaches
        // BoardRepo::parse as an empty text.
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<bool>("isRepo");
        QTest::addColumn<bool>("gitLab");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QVariant() << false << false << "";
        QTest::newRow("empty") << QVariant(QString()) << false << false << "";
        QTest::newRow("github") << QVariant(QStringLiteral("octo/planner")) << true << false
                                << QStringLiteral("octo/planner");
        // The prefix selects GitLab and is cut off; what follows is the path, here three segments
        // deep.
        QTest::newRow("gitlab nested") << QVariant(QStringLiteral("gitlab:group/sub/project")) << true << true
                                       << QStringLiteral("group/sub/project");
        QTest::newRow("prefix in other case is a github path")
            << QVariant(QStringLiteral("GitLab:a/b")) << true << false << QStringLiteral("GitLab:a/b");
        // Only clean paths make addresses.
        QTest::newRow("gitlab prefix alone")
            << QVariant(QStringLiteral("gitlab:")) << false << false << QStringLiteral("");
        QTest::newRow("a blank") << QVariant(QStringLiteral(" ")) << false << false << QStringLiteral("");
        QTest::newRow("inner space") << QVariant(QStringLiteral("octo/my repo")) << false << false
                                     << QStringLiteral("");
        QTest::newRow("query") << QVariant(QStringLiteral("octo/r?x=1")) << false << false
                               << QStringLiteral("");
        QTest::newRow("fragment") << QVariant(QStringLiteral("octo/r#top")) << false << false
                                  << QStringLiteral("");
        QTest::newRow("dot dot") << QVariant(QStringLiteral("octo/../admin")) << false << false
                                 << QStringLiteral("");
        QTest::newRow("dot") << QVariant(QStringLiteral("./r")) << false << false << QStringLiteral("");
        QTest::newRow("empty segment")
            << QVariant(QStringLiteral("octo//r")) << false << false << QStringLiteral("");
        QTest::newRow("trailing slash")
            << QVariant(QStringLiteral("gitlab:g/p/")) << false << false << QStringLiteral("");
        QTest::newRow("tab") << QVariant(QStringLiteral("octo/r\t")) << false << false << QStringLiteral("");
    }
    void parse()
    {
        QFETCH(QVariant, text);
        QFETCH(bool, isRepo);
        QFETCH(bool, gitLab);
        QFETCH(QString, path);
        const auto repo =
            BoardRepo::parse(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        // Rows that expect no repository end here, so their gitLab and path cells are only
        // fillers.
        QCOMPARE(bool(repo), isRepo);
        if (repo) {
            QCOMPARE(repo->isGitLab, gitLab);
            QCOMPARE(repo->path, path);
        }
    }

    void pullURL_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("address");
        QTest::newRow("github") << "octo/planner"
                                << "https://github.com/octo/planner/pull/42";
        QTest::newRow("gitlab nested") << "gitlab:group/sub/project"
                                       << "https://gitlab.com/group/sub/project/-/merge_requests/42";
        // Segments are percent-encoded from their UTF-8 bytes: ä is C3 A4 and gives %C3%A4, and
        // the percent sign itself gives %25. The slash between the segments stays.
        QTest::newRow("segments encoded")
            << QString::fromUtf8("octo/pl\xC3\xA4n%") << "https://github.com/octo/pl%C3%A4n%25/pull/42";
    }
    void pullURL()
    {
        QFETCH(QString, linked);
        QFETCH(QString, address);
        // The parsed value is dereferenced at once, so a row here needs a text that parse()
        // accepts.
        QCOMPARE(BoardRepo::parse(linked)->pullURL(QStringLiteral("42")), address);
    }

    void requestNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("number");
        QTest::newRow("ascii") << QStringLiteral("42") << QVariant(QStringLiteral("42"));
        // The result is text and not an integer, so the zeros survive.
        QTest::newRow("leading zero kept") << QStringLiteral("007") << QVariant(QStringLiteral("007"));
        QTest::newRow("arabic-indic")
            << QString::fromUtf8("\xD9\xA4\xD9\xA2") << QVariant(QStringLiteral("42"));
        QTest::newRow("devanagari") << QString::fromUtf8("\xE0\xA5\xAA\xE0\xA5\xA8")
                                    << QVariant(QStringLiteral("42"));
        QTest::newRow("fullwidth") << QString::fromUtf8("\xEF\xBC\x94\xEF\xBC\x92")
                                   << QVariant(QStringLiteral("42"));
        // Each of these digits takes two UTF-16 units in a QString, so reading one QChar at a time
        // would meet surrogate halves instead of digits.
        QTest::newRow("mathematical bold (outside the basic plane)")
            << QString::fromUtf8("\xF0\x9D\x9F\x92\xF0\x9D\x9F\x90") << QVariant(QStringLiteral("42"));
        // This row and the next three hold characters that stand for a number but are not decimal
        // digits in Unicode, so no number comes out.
        QTest::newRow("half") << QString::fromUtf8("\xC2\xBD") << QVariant();
        QTest::newRow("superscript two") << QString::fromUtf8("\xC2\xB2") << QVariant();
        QTest::newRow("roman twelve") << QString::fromUtf8("\xE2\x85\xAB") << QVariant();
        QTest::newRow("han four") << QString::fromUtf8("\xE5\x9B\x9B") << QVariant();
        QTest::newRow("sign") << "-4" << QVariant();
        // One foreign character refuses the whole text; the digits around it are not joined to 42.
        QTest::newRow("inner hash") << "4#2" << QVariant();
        QTest::newRow("empty") << "" << QVariant();
    }
    void requestNumber()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, number);
        const auto got = BoardRepo::requestNumber(text);
        // A missing result is turned into an invalid QVariant, which is what the refused rows
        // hold, so one comparison serves both outcomes.
        QCOMPARE(got ? QVariant(*got) : QVariant(), number);
    }
};

} // namespace tst_BoardRepo

ZELVANE_GUILESS_TEST_MAIN(tst_BoardRepo::TestBoardRepo)
#include "tst_BoardRepo.moc"
