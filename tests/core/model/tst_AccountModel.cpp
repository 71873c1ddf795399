/*
 * Decodes small JSON bodies into the GitHub status, repository, session and profile types and
 * checks both the values and the failure texts. Good bodies go through decodeJson and are compared
 * member by member; bad ones go through decodeFailure, which turns the thrown DecodingError into
 * its description. A slot ending in _data fills a table, and Qt Test then runs the slot of the
 * same name once for each row. The slots share no state, so each can run alone.
 */
#include "DecodeTesting.h"
#include "TestMain.h"
#include "core/model/GitHubRepo.h"
#include "core/model/GitHubStatus.h"
#include "core/model/ProfileResponse.h"
#include "core/model/SessionResponse.h"

#include <QRegularExpression>
#include <QTest>

using namespace zelvane;

namespace tst_AccountModel {

namespace {

// Keeps the order of the list, so one comparison checks which repositories came back and in what
// sequence.
QStringList names(const QList<GitHubRepo>& repos)
{
    QStringList out;
    for (const GitHubRepo& r : repos)
        out << r.displayName();
    return out;
}

} // namespace

class TestAccountModel : public QObject {
    Q_OBJECT
private slots:
    void providerStatus()
    {
        const auto status =
            decodeJson<std::optional<GitHubStatus>>(R"({"connected":true,"connectedAt":"t"})");
        // The value test comes first because `&&` stops there when there is no status. QVERIFY
        // leaves the slot on failure, so the next line dereferences only a status that exists.
        QVERIFY(status && status->connected && !status->username);
        QCOMPARE(status->connectedAt, QStringLiteral("t"));
        // A username is kept even when `connected` is false; the two members are read
        // independently.
        QCOMPARE(decodeJson<GitHubStatus>(R"({"connected":false,"username":"octo"})").username,
                 QStringLiteral("octo"));
        // A bare null is no status at all: the provider is not connected.
        QVERIFY(!decodeJson<std::optional<GitHubStatus>>("null"));
    }

    void providerStatusFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("text connected")
            << QByteArray(R"({"connected":"true"})") << "connected: expected a boolean, found a text";
        QTest::newRow("numeric connected")
            << QByteArray(R"({"connected":1})") << "connected: expected a boolean, found a number";
        QTest::newRow("null connected")
            << QByteArray(R"({"connected":null})") << "connected: required member is null";
        QTest::newRow("missing connected")
            << QByteArray(R"({"username":"u"})") << "connected: required member is missing";
        // The username may be left out, but a value of the wrong type is a failure and is not
        // treated as absent.
        QTest::newRow("numeric username") << QByteArray(R"({"connected":true,"username":1})")
                                          << "username: expected a text, found a number";
        // The body itself has the wrong shape, so the description carries no member path in front.
        QTest::newRow("list") << QByteArray(R"([])") << "expected an object, found a list";
    }
    void providerStatusFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<std::optional<GitHubStatus>>(body), description);
    }

    void repositoryLists_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("all");
        QTest::newRow("repos") << QByteArray(R"({"repos":[{"fullName":"o/a"},{"full_name":"o/b"}]})")
                               << QStringList({QStringLiteral("o/a"), QStringLiteral("o/b")});
        // An empty list still counts as present: the result is no names at all, not "x" from
        // `repositories`.
        QTest::newRow("empty repos beat repositories")
            << QByteArray(R"({"repos":[],"repositories":[{"name":"x"}]})") << QStringList();
        QTest::newRow("missing repos")
            << QByteArray(R"({"repositories":[{"name":"x"}]})") << QStringList({QStringLiteral("x")});
        // Null acts like a missing member here and falls through to `repositories`.
        QTest::newRow("null repos") << QByteArray(R"({"repos":null,"repositories":[{"name":"x"}]})")
                                    << QStringList({QStringLiteral("x")});
        QTest::newRow("both present, never merged")
            << QByteArray(R"({"repos":[{"name":"a"}],"repositories":[{"name":"b"}]})")
            << QStringList({QStringLiteral("a")});
        QTest::newRow("empty object") << QByteArray(R"({})") << QStringList();
    }
    void repositoryLists()
    {
        QFETCH(QByteArray, body);
        QTEST(names(decodeJson<ReposResponse>(body).all()), "all");
    }

    void nullRepositoryBodies()
    {
        // GitHub's list has no null form; GitLab's null means no list.
        QCOMPARE(decodeFailure<ReposResponse>("null"), QStringLiteral("expected an object, found null"));
        QVERIFY(!decodeJson<std::optional<ReposResponse>>("null"));
        QCOMPARE(decodeJson<std::optional<ReposResponse>>(R"({"repos":[{"name":"p"}]})")->all().size(), 1);
    }

    void repositoryFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // Indexes in the path count from 0, so the fault in the second repository reads repos[1].
        QTest::newRow("text private")
            << QByteArray(R"({"repos":[{"name":"a"},{"name":"b","private":"yes"}]})")
            << "repos[1].private: expected a boolean, found a text";
        QTest::newRow("numeric name") << QByteArray(R"({"repositories":[{"name":1}]})")
                                      << "repositories[0].name: expected a text, found a number";
        QTest::newRow("repos not a list")
            << QByteArray(R"({"repos":{}})") << "repos: expected a list, found an object";
        // `repos` would win in all(), yet `repositories` is still decoded in full, so its null
        // element fails the whole reply.
        QTest::newRow("bad repositories beside good repos")
            << QByteArray(R"({"repos":[],"repositories":[null]})")
            << "repositories[0]: expected an object, found null";
    }
    void repositoryFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<std::optional<ReposResponse>>(body), description);
    }

    void repositoryNames_data()
    {
        QTest::addColumn<QByteArray>("repo");
        QTest::addColumn<QString>("name");
        QTest::newRow("fullName first")
            << QByteArray(R"({"fullName":"o/a","full_name":"o/b","name":"c"})") << "o/a";
        QTest::newRow("full_name next") << QByteArray(R"({"full_name":"o/b","name":"c"})") << "o/b";
        QTest::newRow("name last") << QByteArray(R"({"fullName":null,"name":"c"})") << "c";
        // Only a null or missing name moves on to the next one. An empty text is a value, so "c"
        // is not reached.
        QTest::newRow("empty fullName wins") << QByteArray(R"({"fullName":"","name":"c"})") << "";
    }
    void repositoryNames()
    {
        QFETCH(QByteArray, repo);
        QFETCH(QString, name);
        const auto r = decodeJson<GitHubRepo>(repo);
        // With any name present, the id is that same name, which makes it stable between calls.
        QCOMPARE(r.id(), name);
        QCOMPARE(r.displayName(), name);
    }

    void namelessRepository()
    {
        const auto r = decodeJson<GitHubRepo>(R"({"private":true})");
        QCOMPARE(r.displayName(), QStringLiteral("unknown"));
        // Without a name each call to id() makes a new value, so a caller that needs a steady key
        // must keep the first result.
        const QString first = r.id();
        const QString second = r.id();
        QVERIFY(first != second);
        // Groups of 8, 4, 4, 4 and 12 digits: 32 hex digits and 4 hyphens, in capitals and without
        // the braces QUuid writes by default.
        const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"));
        QVERIFY2(upperUuid.match(first).hasMatch(), qPrintable(first));
        // Equality and hashing look at the stored fields only.
        const GitHubRepo copy = r;
        // This would fail if equality compared id(), since the two calls would give different
        // values for a nameless repository.
        QVERIFY(copy == r);
        QCOMPARE(qHash(copy), qHash(r));
        QCOMPARE(r.private_, std::optional<bool>(true));
        QVERIFY(decodeJson<GitHubRepo>(R"({"private":false})") != r);
    }

    void session()
    {
        // The unknown member `extra` is ignored, and the empty email stays an empty text instead
        // of becoming no value.
        const auto s = decodeJson<SessionResponse>(
            R"({"user":{"name":"Ann","email":""},"userId":"u1","expires":"2030-01-01T00:00:00Z","extra":1})");
        QCOMPARE(s.user->email, QString(QStringLiteral("")));
        QCOMPARE(s.userId, QStringLiteral("u1"));
        QCOMPARE(s.expires, QStringLiteral("2030-01-01T00:00:00Z"));
        const auto nameOnly = decodeJson<SessionResponse>(R"({"user":{"name":"Ann"}})");
        QVERIFY(nameOnly.user && !nameOnly.user->email && !nameOnly.userId);
        // A null user and a missing user both decode to no user, so callers need only one check.
        QVERIFY(!decodeJson<SessionResponse>(R"({"user":null})").user);
        QVERIFY(!decodeJson<SessionResponse>(R"({})").user);
        // A fault inside a nested object names the whole path, joined with dots.
        QCOMPARE(decodeFailure<SessionResponse>(R"({"user":{"email":5}})"),
                 QStringLiteral("user.email: expected a text, found a number"));
        QCOMPARE(decodeFailure<SessionResponse>(R"({"user":"ann"})"),
                 QStringLiteral("user: expected an object, found a text"));
        QCOMPARE(decodeFailure<SessionResponse>(R"({"userId":7})"),
                 QStringLiteral("userId: expected a text, found a number"));
    }

    void profile()
    {
        const auto p =
            decodeJson<ProfileResponse>(R"({"id":"u","email":"a@x","name":"Ann","githubUsername":"ann"})");
        QCOMPARE(p.githubUsername, QStringLiteral("ann"));
        // No profile member is required; an empty object decodes to a profile with nothing set.
        const auto empty = decodeJson<ProfileResponse>("{}");
        QVERIFY(!empty.id && !empty.email && !empty.name && !empty.githubUsername);
        QCOMPARE(decodeFailure<ProfileResponse>(R"({"name":false})"),
                 QStringLiteral("name: expected a text, found a boolean"));
    }
};

} // namespace tst_AccountModel

// The class is defined in a .cpp file, so the moc output has to be included below it; without that
// its meta-object code would be missing at link time.
ZELVANE_GUILESS_TEST_MAIN(tst_AccountModel::TestAccountModel)
#include "tst_AccountModel.moc"
