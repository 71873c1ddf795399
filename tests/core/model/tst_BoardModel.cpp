#include "DecodeTesting.h"
#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/BoardPane.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/Column.h"
#include "core/model/ColumnType.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

// Kept out of the test class: moc loses its way in a class body holding a
// quote followed by "#".
const QByteArray SMALL_BOARD = R"({
    "columns":[{"id":"c3","name":"C","order":3,"boardId":"b"},{"id":"c1","name":"A","order":1,"boardId":"b"}],
    "tasks":[{"id":"t1","title":"T"}],
    "labels":[{"id":"l1","name":"Bug","color":"#ef4444"}]})";

} // namespace

class TestBoardModel : public QObject {
    Q_OBJECT
private slots:
    void boardListFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("null name") << QByteArray(
                                          R"({"boards":[{"id":"a","name":"A"},{"id":"b","name":null}]})")
                                   << "boards[1].name: required member is null";
        QTest::newRow("missing name")
            << QByteArray(R"({"boards":[{"id":"a"}]})") << "boards[0].name: required member is missing";
        QTest::newRow("numeric id") << QByteArray(R"({"boards":[{"id":7,"name":"A"}]})")
                                    << "boards[0].id: expected a text, found a number";
        QTest::newRow("numeric switch")
            << QByteArray(R"({"boards":[{"id":"a","name":"A","requireMergeVerification":1}]})")
            << "boards[0].requireMergeVerification: expected a boolean, found a number";
        QTest::newRow("text switch")
            << QByteArray(R"({"boards":[{"id":"a","name":"A","autoCreateTasksFromPRs":"true"}]})")
            << "boards[0].autoCreateTasksFromPRs: expected a boolean, found a text";
        QTest::newRow("numeric text field") << QByteArray(R"({"boards":[{"id":"a","name":"A","slug":3}]})")
                                            << "boards[0].slug: expected a text, found a number";
        QTest::newRow("element not an object")
            << QByteArray(R"({"boards":["a"]})") << "boards[0]: expected an object, found a text";
        QTest::newRow("no boards") << QByteArray(R"({})") << "boards: required member is missing";
        QTest::newRow("null boards") << QByteArray(R"({"boards":null})") << "boards: required member is null";
        QTest::newRow("bare list") << QByteArray(R"([])") << "expected an object, found a list";
    }
    void boardListFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<BoardsResponse>(body), description);
    }

    void boardDecodes()
    {
        const auto reply = decodeJson<BoardsResponse>(R"({"boards":[
            {"id":"b1","name":"Roadmap","description":"Q3","viewMode":"kanban","ownerUserId":"u1",
             "githubRepo":"gitlab:g/p","visibility":"semi_public","slug":"roadmap","shareToken":"tok",
             "requireMergeVerification":false,"autoCreateTasksFromPRs":true,"currentMemberRole":"owner",
             "extra":{"nested":[1,2]}},
            {"id":"b2","name":"","description":null}
        ]})");
        QCOMPARE(reply.boards.size(), 2);
        const Board& full = reply.boards[0];
        QCOMPARE(full.viewMode, QStringLiteral("kanban"));
        QCOMPARE(full.githubRepo, QStringLiteral("gitlab:g/p"));
        QCOMPARE(full.visibility, QStringLiteral("semi_public"));
        QCOMPARE(full.requireMergeVerification, std::optional<bool>(false));
        QCOMPARE(full.autoCreateTasksFromPRs, std::optional<bool>(true));
        QCOMPARE(full.currentMemberRole, QStringLiteral("owner"));
        const Board& bare = reply.boards[1];
        QCOMPARE(bare.name, QString(u""_s));
        QVERIFY(!bare.description && !bare.viewMode && !bare.requireMergeVerification && !bare.shareToken);
        QCOMPARE(decodeJson<BoardsResponse>(R"({"boards":[]})").boards.size(), 0);
        // Create and update answer with one bare board.
        QCOMPARE(decodeJson<Board>(R"({"id":"b3","name":"N"})").id, QStringLiteral("b3"));
    }

    void boardEquality()
    {
        const Board a = decodeJson<Board>(R"({"id":"b","name":"N","shareToken":"t"})");
        Board b = a;
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        b.shareToken.reset();
        QVERIFY(a != b);
        b = a;
        b.requireMergeVerification = false;
        QVERIFY(a != b);
    }

    void panes()
    {
        const QList<BoardPane> all = BoardPane::allCases();
        QCOMPARE(all.size(), 9);
        QStringList raw, titles, symbols;
        for (BoardPane p : all) {
            raw << p.rawValue();
            titles << p.title();
            symbols << p.symbol();
            QCOMPARE(p.id(), p.rawValue());
            QCOMPARE(BoardPane::fromRawValue(p.rawValue()), std::optional<BoardPane>(p));
        }
        QCOMPARE(raw, QStringList({u"workspace"_s, u"openPR"_s, u"members"_s, u"boardSettings"_s,
                                   u"gitConnect"_s, u"profile"_s, u"labels"_s, u"security"_s, u"legal"_s}));
        QCOMPARE(titles, QStringList({u"Workspace"_s, u"Open Pull Request"_s, u"Members"_s,
                                      u"Board Settings"_s, u"Git Connect"_s, u"Profile"_s, u"Labels"_s,
                                      u"Passkeys & Security"_s, u"Legal & Privacy"_s}));
        QCOMPARE(symbols, QStringList({u"rectangle.split.3x1"_s, u"arrow.triangle.pull"_s, u"person.2"_s,
                                       u"gearshape"_s, u"link"_s, u"person.crop.circle"_s, u"tag"_s, u"key"_s,
                                       u"doc.text"_s}));
        for (const char* text : {"Workspace", "openpr", "boardSettings ", "", "Labels"})
            QVERIFY2(!BoardPane::fromRawValue(QString::fromUtf8(text)), text);
        QVERIFY(BoardPane() == BoardPane::workspace);
        QVERIFY(BoardPane(BoardPane::labels) != BoardPane::legal);
    }

    void columnFailures_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QString>("description");
        QTest::newRow("fractional order") << QByteArray(R"({"id":"c","name":"C","order":2.5,"boardId":"b"})")
                                          << "columns[0].order: expected an integer, found a number";
        QTest::newRow("order beyond 64 bits")
            << QByteArray(R"({"id":"c","name":"C","order":1e19,"boardId":"b"})")
            << "columns[0].order: expected an integer, found a number";
        QTest::newRow("text order") << QByteArray(R"({"id":"c","name":"C","order":"1","boardId":"b"})")
                                    << "columns[0].order: expected an integer, found a text";
        QTest::newRow("missing order") << QByteArray(R"({"id":"c","name":"C","boardId":"b"})")
                                       << "columns[0].order: required member is missing";
        QTest::newRow("missing boardId") << QByteArray(R"({"id":"c","name":"C","order":1})")
                                         << "columns[0].boardId: required member is missing";
        QTest::newRow("numeric requiresPr")
            << QByteArray(R"({"id":"c","name":"C","order":1,"boardId":"b","requiresPr":0})")
            << "columns[0].requiresPr: expected a boolean, found a number";
        QTest::newRow("text width") << QByteArray(
                                           R"({"id":"c","name":"C","order":1,"boardId":"b","width":"336"})")
                                    << "columns[0].width: expected a number, found a text";
    }
    void columnFailures()
    {
        QFETCH(QByteArray, column);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<BootstrapResponse>(R"({"tasks":[],"labels":[],"columns":[)" + column + "]}"),
                 description);
    }

    void columnDecodes()
    {
        const auto c =
            decodeJson<Column>(R"({"id":"c","name":"Done","color":" Blue ","order":3.0,"boardId":"b",
            "columnType":"pr_merged","moveToColumnOnApproved":"c2","moveToColumnOnMerge":null,
            "requiresPr":true,"x":1.5,"y":-2,"width":400,"height":null})");
        // A whole number written with a fraction part is still whole.
        QCOMPARE(c.order, 3);
        QCOMPARE(c.color, QStringLiteral(" Blue "));
        QCOMPARE(c.moveToColumnOnApproved, QStringLiteral("c2"));
        QVERIFY(!c.moveToColumnOnMerge && !c.height);
        QCOMPARE(c.x, 1.5);
        QCOMPARE(c.width, 400.0);
        const auto big =
            decodeJson<Column>(R"({"id":"c","name":"C","order":9223372036854775807,"boardId":"b"})");
        QCOMPARE(big.order, std::numeric_limits<qint64>::max());
        QVERIFY(!decodeJson<Column>(R"({"id":"c","name":"C","order":-4,"boardId":"b"})").width);
    }

    void columnKinds_data()
    {
        QTest::addColumn<std::optional<QString>>("columnType");
        QTest::addColumn<std::optional<bool>>("requiresPr");
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("pullRequest");
        const std::optional<QString> none;
        const std::optional<bool> unset;
        QTest::newRow("no type") << none << unset << false << false;
        QTest::newRow("empty type") << std::optional<QString>(u""_s) << unset << false << false;
        QTest::newRow("normal requiring a PR") << none << std::optional<bool>(true) << false << true;
        QTest::newRow("pull_request not requiring")
            << std::optional<QString>(u"pull_request"_s) << std::optional<bool>(false) << false << true;
        QTest::newRow("merged requiring a PR")
            << std::optional<QString>(u"pr_merged"_s) << std::optional<bool>(true) << true << true;
        QTest::newRow("approved") << std::optional<QString>(u"pr_approved"_s) << unset << true << false;
        QTest::newRow("closed") << std::optional<QString>(u"pr_closed"_s) << unset << true << false;
        QTest::newRow("address issues")
            << std::optional<QString>(u"address_issues"_s) << unset << true << false;
        QTest::newRow("capitals") << std::optional<QString>(u"PR_MERGED"_s) << unset << false << false;
        QTest::newRow("leading blank") << std::optional<QString>(u" pr_closed"_s) << unset << false << false;
        QTest::newRow("pull_request in capitals")
            << std::optional<QString>(u"Pull_Request"_s) << unset << false << false;
    }
    void columnKinds()
    {
        QFETCH(std::optional<QString>, columnType);
        QFETCH(std::optional<bool>, requiresPr);
        Column c{.id = u"c"_s, .name = u"C"_s, .boardId = u"b"_s};
        c.columnType = columnType;
        c.requiresPr = requiresPr;
        QTEST(c.isManaged(), "managed");
        QTEST(c.isPullRequest(), "pullRequest");
    }

    void columnVocabulary()
    {
        QStringList values;
        for (const ColumnType::Entry& e : ColumnType::all())
            values << e.value;
        QCOMPARE(values, QStringList({u""_s, u"pull_request"_s, u"pr_approved"_s, u"address_issues"_s,
                                      u"pr_closed"_s, u"pr_merged"_s}));
        QCOMPARE(ColumnType::all().first().title, QStringLiteral("Normal Column"));
        QCOMPARE(ColumnType::all().last().help,
                 QStringLiteral("Receives tasks automatically when their pull request is merged."));
        QCOMPARE(ColumnType::managed(),
                 QSet<QString>({u"pr_approved"_s, u"pr_merged"_s, u"pr_closed"_s, u"address_issues"_s}));
        QCOMPARE(ColumnType::colors(), QStringList({u"slate"_s, u"blue"_s, u"green"_s, u"amber"_s, u"red"_s,
                                                    u"purple"_s, u"indigo"_s, u"pink"_s, u"zinc"_s}));
    }

    void members()
    {
        const auto reply = decodeJson<MembersResponse>(R"({"members":[
            {"id":"u1","email":"a@x","name":"A","role":"admin","joinedAt":"2024-01-01T00:00:00Z"},
            {"id":"u2","role":null}]})");
        QCOMPARE(reply.members.size(), 2);
        QCOMPARE(reply.members[0].role, QStringLiteral("admin"));
        const BoardMember& bare = reply.members[1];
        QVERIFY(!bare.email && !bare.name && !bare.role && !bare.joinedAt);
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":"u1"},{"name":"B"}]})"),
                 u"members[1].id: required member is missing"_s);
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":5}]})"),
                 u"members[0].id: expected a text, found a number"_s);
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":"u","joinedAt":17}]})"),
                 u"members[0].joinedAt: expected a text, found a number"_s);
        // The member list may be a bare null: no list, not a failure.
        QVERIFY(!decodeJson<std::optional<MembersResponse>>("null"));
        QCOMPARE(decodeJson<std::optional<MembersResponse>>(R"({"members":[]})")->members.size(), 0);
        QCOMPARE(decodeFailure<MembersResponse>("null"), u"expected an object, found null"_s);
    }

    void bootstrap()
    {
        const auto board = decodeJson<BootstrapResponse>(SMALL_BOARD);
        // The model keeps the service's order; sorting is the board store's.
        QCOMPARE(board.columns[0].id, QStringLiteral("c3"));
        QCOMPARE(board.tasks.size(), 1);
        QCOMPARE(board.labels[0].color, QStringLiteral("#ef4444"));
        const auto empty = decodeJson<BootstrapResponse>(R"({"columns":[],"tasks":[],"labels":[]})");
        QVERIFY(empty.columns.isEmpty() && empty.tasks.isEmpty() && empty.labels.isEmpty());
        QCOMPARE(decodeFailure<BootstrapResponse>(R"({"columns":[],"tasks":[{"id":"t","title":"T"}]})"),
                 u"labels: required member is missing"_s);
        QCOMPARE(
            decodeFailure<BootstrapResponse>(R"({"columns":[],"labels":[],"tasks":[{"id":"t","title":"T"},
                 {"id":"u"}]})"),
            u"tasks[1].title: required member is missing"_s);
    }
};

QTEST_GUILESS_MAIN(TestBoardModel)
#include "tst_BoardModel.moc"
