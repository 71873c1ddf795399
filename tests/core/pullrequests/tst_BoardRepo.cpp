#include "core/pullrequests/BoardRepo.h"
#include "core/pullrequests/ProviderLink.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

class TestBoardRepo : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<bool>("isRepo");
        QTest::addColumn<bool>("gitLab");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QVariant() << false << false << "";
        QTest::newRow("empty") << QVariant(QString()) << false << false << "";
        QTest::newRow("github") << QVariant(u"octo/planner"_s) << true << false << u"octo/planner"_s;
        QTest::newRow("gitlab nested")
            << QVariant(u"gitlab:group/sub/project"_s) << true << true << u"group/sub/project"_s;
        QTest::newRow("prefix in other case is a github path")
            << QVariant(u"GitLab:a/b"_s) << true << false << u"GitLab:a/b"_s;
        // Only clean paths make addresses.
        QTest::newRow("gitlab prefix alone") << QVariant(u"gitlab:"_s) << false << false << u""_s;
        QTest::newRow("a blank") << QVariant(u" "_s) << false << false << u""_s;
        QTest::newRow("inner space") << QVariant(u"octo/my repo"_s) << false << false << u""_s;
        QTest::newRow("query") << QVariant(u"octo/r?x=1"_s) << false << false << u""_s;
        QTest::newRow("fragment") << QVariant(u"octo/r#top"_s) << false << false << u""_s;
        QTest::newRow("dot dot") << QVariant(u"octo/../admin"_s) << false << false << u""_s;
        QTest::newRow("dot") << QVariant(u"./r"_s) << false << false << u""_s;
        QTest::newRow("empty segment") << QVariant(u"octo//r"_s) << false << false << u""_s;
        QTest::newRow("trailing slash") << QVariant(u"gitlab:g/p/"_s) << false << false << u""_s;
        QTest::newRow("tab") << QVariant(u"octo/r\t"_s) << false << false << u""_s;
    }
    void parse()
    {
        QFETCH(QVariant, text);
        QFETCH(bool, isRepo);
        QFETCH(bool, gitLab);
        QFETCH(QString, path);
        const auto repo =
            BoardRepo::parse(text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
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
        QTest::newRow("segments encoded")
            << QString::fromUtf8("octo/pl\xC3\xA4n%") << "https://github.com/octo/pl%C3%A4n%25/pull/42";
    }
    void pullURL()
    {
        QFETCH(QString, linked);
        QFETCH(QString, address);
        QCOMPARE(BoardRepo::parse(linked)->pullURL(QStringLiteral("42")), address);
    }

    void requestNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("number");
        QTest::newRow("ascii") << u"42"_s << QVariant(u"42"_s);
        QTest::newRow("leading zero kept") << u"007"_s << QVariant(u"007"_s);
        QTest::newRow("arabic-indic") << QString::fromUtf8("\xD9\xA4\xD9\xA2") << QVariant(u"42"_s);
        QTest::newRow("devanagari") << QString::fromUtf8("\xE0\xA5\xAA\xE0\xA5\xA8") << QVariant(u"42"_s);
        QTest::newRow("fullwidth") << QString::fromUtf8("\xEF\xBC\x94\xEF\xBC\x92") << QVariant(u"42"_s);
        QTest::newRow("mathematical bold (outside the basic plane)")
            << QString::fromUtf8("\xF0\x9D\x9F\x92\xF0\x9D\x9F\x90") << QVariant(u"42"_s);
        QTest::newRow("half") << QString::fromUtf8("\xC2\xBD") << QVariant();
        QTest::newRow("superscript two") << QString::fromUtf8("\xC2\xB2") << QVariant();
        QTest::newRow("roman twelve") << QString::fromUtf8("\xE2\x85\xAB") << QVariant();
        QTest::newRow("han four") << QString::fromUtf8("\xE5\x9B\x9B") << QVariant();
        QTest::newRow("sign") << "-4" << QVariant();
        QTest::newRow("inner hash") << "4#2" << QVariant();
        QTest::newRow("empty") << "" << QVariant();
    }
    void requestNumber()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, number);
        const auto got = BoardRepo::requestNumber(text);
        QCOMPARE(got ? QVariant(*got) : QVariant(), number);
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://ci.example.com/run/1?x=1#l" << true;
        QTest::newRow("http upper-case scheme") << "HTTP://ci.example.com/" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "/run/1" << false;
        QTest::newRow("no host") << "https:///run" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "zelvane://join?token=x" << false;
        QTest::newRow("space inside") << "https://ci.example.com/a b" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        QCOMPARE(bool(ProviderLink::webAddress(text)), opens);
    }
};

QTEST_GUILESS_MAIN(TestBoardRepo)
#include "tst_BoardRepo.moc"
