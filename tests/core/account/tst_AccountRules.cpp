/*
 * Checks the account rules that need neither a network nor a window: the web address of a
 * repository, the search in a repository list, whether a profile may be saved, and the version
 * line. The address and profile checks take their cases from the data method beside them, one row
 * per rule, so a new case is a new row. The other two spell out their cases in place.
 */
#include "TestMain.h"
#include "core/account/ProfileForm.h"
#include "core/account/RepositoryLinks.h"
#include "core/platform/AppVersion.h"

#include <QTest>

using namespace zelvane;

namespace tst_AccountRules {

class TestAccountRules : public QObject {
    Q_OBJECT

private slots:
    void repoURL_data()
    {
        QTest::addColumn<QString>("provider");
        // Optional, so that a repository without a name and one with an empty name are separate
        // cases.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("url"); // empty: no link
        QTest::newRow("github") << "github" << std::optional<QString>(QStringLiteral("acme/api"))
                                << "https://github.com/acme/api";
        QTest::newRow("gitlab") << "gitlab" << std::optional<QString>(QStringLiteral("group/sub/proj"))
                                << "https://gitlab.com/group/sub/proj";
        // A provider word that is not known falls back to the GitHub address.
        QTest::newRow("other word") << "forge" << std::optional<QString>(QStringLiteral("a/b"))
                                    << "https://github.com/a/b";
        // Left as they are, the question mark and the hash would start a query and a fragment, and
        // the percent sign would read as an escape. The slash between the segments stays a slash.
        QTest::newRow("encoded segments") << "github" << std::optional<QString>(QStringLiteral("acme/a b?#%"))
                                          << "https://github.com/acme/a%20b%3F%23%25";
        QTest::newRow("no name") << "github" << std::optional<QString>() << "";
        QTest::newRow("empty name") << "github" << std::optional<QString>(QStringLiteral("")) << "";
        // Resolving the two dots would drop the owner and lead to another path, so such a name
        // gets no link at all.
        QTest::newRow("dot segment") << "github" << std::optional<QString>(QStringLiteral("acme/../evil"))
                                     << "";
        QTest::newRow("empty segment") << "github" << std::optional<QString>(QStringLiteral("acme//x")) << "";
    }
    void repoURL()
    {
        QFETCH(QString, provider);
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, url);
        GitHubRepo repo;
        repo.name = name;
        const std::optional<QUrl> link = RepositoryLinks::repoURL(provider, repo);
        // A missing link becomes a null string, which Qt compares equal to the empty one in the
        // table. The full encoding keeps escapes such as %20 visible; the default form would show
        // a space.
        QCOMPARE(link ? link->toString(QUrl::FullyEncoded) : QString(), url);
    }

    void filter()
    {
        // The last repository has no name; it is shown as "unknown" and can be found by that word.
        const QList<GitHubRepo> repos{{QStringLiteral("acme/my-api")}, {QStringLiteral("acme/Web App")}, {}};
        auto names = [](const QList<GitHubRepo>& list) {
            QStringList out;
            for (const GitHubRepo& r : list)
                out << r.displayName();
            return out;
        };
        QCOMPARE(names(RepositoryLinks::filter(repos, QString())).size(), 3);
        QCOMPARE(names(RepositoryLinks::filter(repos, QStringLiteral("API"))),
                 QStringList{QStringLiteral("acme/my-api")});
        // A lone space is searched for as text, not trimmed away: it matches the one name that
        // contains a space.
        QCOMPARE(names(RepositoryLinks::filter(repos, QStringLiteral(" "))),
                 QStringList{QStringLiteral("acme/Web App")});
        QCOMPARE(names(RepositoryLinks::filter(repos, QStringLiteral("unk"))),
                 QStringList{QStringLiteral("unknown")});
        QCOMPARE(names(RepositoryLinks::filter(repos, QStringLiteral("ACME/"))).size(), 2);
    }

    void profileValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usual") << "Ada"
                               << "ada@example.org" << true;
        QTest::newRow("several stops") << "Ada"
                                       << "ada@mail.example.co.uk" << true;
        QTest::newRow("name with spaces around") << "  Ada "
                                                 << "a@b.c" << true;
        // A line break alone counts as a name, while spaces and tabs alone do not: the name check
        // does not treat all white space alike.
        QTest::newRow("line break is text") << "\n"
                                            << "a@b.c" << true;
        QTest::newRow("empty name") << ""
                                    << "a@b.c" << false;
        QTest::newRow("blank name") << " \t "
                                    << "a@b.c" << false;
        QTest::newRow("no stop") << "Ada"
                                 << "ada@example" << false;
        QTest::newRow("stop first") << "Ada"
                                    << "ada@.org" << false;
        QTest::newRow("stop last") << "Ada"
                                   << "ada@org." << false;
        QTest::newRow("two at") << "Ada"
                                << "a@b@c.d" << false;
        QTest::newRow("space inside") << "Ada"
                                      << "a da@b.c" << false;
        QTest::newRow("space before") << "Ada"
                                      << " ada@b.c" << false;
        QTest::newRow("space after") << "Ada"
                                     << "ada@b.c " << false;
        // The address check is wider than the name check: a no-break space, U+00A0, is refused in
        // it just like a plain one.
        QTest::newRow("no-break space")
            << QStringLiteral("Ada") << QString(QStringLiteral("ada@b.c")) + QChar(0xa0) << false;
        QTest::newRow("nothing before at") << "Ada"
                                           << "@b.c" << false;
    }
    void profileValid()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(ProfileForm::isValid(name, email), valid);
    }

    void versionFooter()
    {
        QCOMPARE(AppVersion::footerText(QStringLiteral("1.2"), QStringLiteral("34")),
                 QStringLiteral("Version 1.2 (34)"));
        // Either part that is empty is replaced by a dash on its own, so the line keeps its shape.
        QCOMPARE(AppVersion::footerText(QStringLiteral(""), QStringLiteral("34")),
                 QStringLiteral("Version — (34)"));
        QCOMPARE(AppVersion::footerText(QStringLiteral(""), QStringLiteral("")),
                 QStringLiteral("Version — (—)"));
        QVERIFY(!AppVersion::shortVersion().isEmpty());
    }
};

} // namespace tst_AccountRules

// The test class is declared in this source, so the code moc makes for it has to be included after
// the class.
ZELVANE_GUILESS_TEST_MAIN(tst_AccountRules::TestAccountRules)
#include "tst_AccountRules.moc"
