/*
 * Checks how boards, columns, members and the bootstrap reply decode from JSON, and pins the fixed
 * lists of panes, column types and colours. Failure tables pass bodies through decodeFailure and
 * compare the exact description, including the path to the bad member; the other slots use
 * decodeJson and inspect the result. A slot ending in _data supplies the rows for the slot of the
 * same name. Columns are also built directly to test the rules that sort them into managed and
 * pull request columns.
 */
#include "DecodeTesting.h"
#include "TestMain.h"
#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/BoardPane.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/Column.h"
#include "core/model/ColumnType.h"

#include <QTest>

using namespace zelvane;

namespace tst_BoardModel {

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
        // The first board is good, so boards[1] shows that the path names the failing element and
        // not just the list.
        QTest::newRow("null name") << QByteArray(
                                          R"({"boards":[{"id":"a","name":"A"},{"id":"b","name":null}]})")
                                   << "boards[1].name: required member is null";
        QTest::newRow("missing name")
            << QByteArray(R"({"boards":[{"id":"a"}]})") << "boards[0].name: required member is missing";
        QTest::newRow("numeric id") << QByteArray(R"({"boards":[{"id":7,"name":"A"}]})")
                                    << "boards[0].id: expected a text, found a number";
        // Switches take only true and false. Neither the number 1 here nor the text "true" in the
        // next row is converted.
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
        // Missing and null are both failures for a required member, but the description tells them
        // apart.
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
        // The first board carries an unknown member with nested content, which must be skipped
        // without disturbing the rest. The second has little more than the required members.
        const auto reply = decodeJson<BoardsResponse>(R"({"boards":[
            {"id":"b1","name":"Roadmap","description":"Q3","viewMode":"kanban","ownerUserId":"u1",
             "githubRepo":"gitlab:g/p","visibility":"semi_public","slug":"roadmap","shareToken":"tok",
             "requireMergeVerification":false,"autoCreateTasksFromPRs":true,"currentMemberRole":"owner",
             "extra":{"nested":[1,2]}},
            {"id":"b2","name":"","description":null}
        ]})");
        // QCOMPARE leaves the slot when the count is wrong, so the indexing below stays in range.
        QCOMPARE(reply.boards.size(), 2);
        const Board& full = reply.boards[0];
        QCOMPARE(full.viewMode, QStringLiteral("kanban"));
        QCOMPARE(full.githubRepo, QStringLiteral("gitlab:g/p"));
        QCOMPARE(full.visibility, QStringLiteral("semi_public"));
        // Compared with an optional holding false, so a switch that was sent as false cannot be
        // confused with one that was not sent.
        QCOMPARE(full.requireMergeVerification, std::optional<bool>(false));
        QCOMPARE(full.autoCreateTasksFromPRs, std::optional<bool>(true));
        QCOMPARE(full.currentMemberRole, QStringLiteral("owner"));
        const Board& bare = reply.boards[1];
        // A required name may be empty; only a missing, null or non-text name fails.
        QCOMPARE(bare.name, QString(QStringLiteral("")));
        // The null description and the members left out altogether both end up without a value.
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
        // Equal boards must hash alike, or a QSet or QHash keyed by them would lose entries.
        QCOMPARE(qHash(a), qHash(b));
        b.shareToken.reset();
        QVERIFY(a != b);
        // Starts again from an equal copy, so the next difference comes from the one switch alone.
        b = a;
        // Unset and false are different values for equality, although both may look like "off" to
        // a reader.
        b.requireMergeVerification = false;
        QVERIFY(a != b);
    }

    void panes()
    {
        const QList<BoardPane> all = BoardPane::allCases();
        QCOMPARE(all.size(), 9);
        // The three lists are filled in step, so position i in each belongs to the same pane; the
        // comparisons below also pin the order of allCases(). A new or moved pane needs all three
        // lists changed.
        QStringList raw, titles, symbols;
        for (BoardPane p : all) {
            raw << p.rawValue();
            titles << p.title();
            symbols << p.symbol();
            QCOMPARE(p.id(), p.rawValue());
            // Each raw value must lead back to the pane it came from, so two panes cannot share
            // one.
            QCOMPARE(BoardPane::fromRawValue(p.rawValue()), std::optional<BoardPane>(p));
        }
        QCOMPARE(raw, QStringList({QStringLiteral("workspace"), QStringLiteral("openPR"),
                                   QStringLiteral("members"), QStringLiteral("boardSettings"),
                                   QStringLiteral("gitConnect"), QStringLiteral("profile"),
                                   QStringLiteral("labels"), QStringLiteral("security"),
                                   QStringLiteral("legal")}));
        QCOMPARE(titles, QStringList({QStringLiteral("Workspace"), QStringLiteral("Open Pull Request"),
                                      QStringLiteral("Members"), QStringLiteral("Board Settings"),
                                      QStringLiteral("Git Connect"), QStringLiteral("Profile"),
                                      QStringLiteral("Labels"), QStringLiteral("Passkeys & Security"),
                                      QStringLiteral("Legal & Privacy")}));
        QCOMPARE(symbols,
                 QStringList({QStringLiteral("rectangle.split.3x1"), QStringLiteral("arrow.triangle.pull"),
                              QStringLiteral("person.2"), QStringLiteral("gearshape"), QStringLiteral("link"),
                              QStringLiteral("person.crop.circle"), QStringLiteral("tag"),
                              QStringLiteral("key"), QStringLiteral("doc.text")}));
        // Lookup is exact: it ignores neither case nor a trailing blank, and takes no title.
        // "Labels" is the title of the pane whose raw value is "labels".
        for (const char* text : {"Workspace", "openpr", "boardSettings ", "", "Labels"})
            QVERIFY2(!BoardPane::fromRawValue(QString::fromUtf8(text)), text);
        // A pane made without a value is the workspace.
        QVERIFY(BoardPane() == BoardPane::workspace);
        QVERIFY(BoardPane(BoardPane::labels) != BoardPane::legal);
    }

    void columnFailures_data()
    {
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<QString>("description");
        // The type found is still "a number", because 2.5 is a valid number that just is not
        // whole. It is neither rounded nor cut to 2.
        QTest::newRow("fractional order") << QByteArray(R"({"id":"c","name":"C","order":2.5,"boardId":"b"})")
                                          << "columns[0].order: expected an integer, found a number";
        // 1e19 is whole but larger than the 64-bit maximum of about 9.22e18, so it is refused
        // instead of wrapping or being clamped.
        QTest::newRow("order beyond 64 bits")
            << QByteArray(R"({"id":"c","name":"C","order":1e19,"boardId":"b"})")
            << "columns[0].order: expected an integer, found a number";
        QTest::newRow("text order") << QByteArray(R"({"id":"c","name":"C","order":"1","boardId":"b"})")
                                    << "columns[0].order: expected an integer, found a text";
        QTest::newRow("missing order") << QByteArray(R"({"id":"c","name":"C","boardId":"b"})")
                                       << "columns[0].order: required member is missing";
        QTest::newRow("missing boardId") << QByteArray(R"({"id":"c","name":"C","order":1})")
                                         << "columns[0].boardId: required member is missing";
        // An optional switch is as strict as a required member: 0 is not read as false.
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
        // Each row holds a single column, wrapped here into a full reply. The path therefore
        // starts at columns[0], and the empty tasks and labels keep those required lists from
        // failing instead.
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
        // The colour is kept as sent, blanks and capitals included; decoding does not normalise
        // it.
        QCOMPARE(c.color, QStringLiteral(" Blue "));
        QCOMPARE(c.moveToColumnOnApproved, QStringLiteral("c2"));
        // One of these was sent as null: both were, in fact, and null leaves an optional member
        // without a value.
        QVERIFY(!c.moveToColumnOnMerge && !c.height);
        QCOMPARE(c.x, 1.5);
        // Sizes are floating-point, so the whole number 400 in the body is accepted as 400.0,
        // while `order` above accepts only whole values.
        QCOMPARE(c.width, 400.0);
        // The largest 64-bit value has to arrive exactly. A double holds 53 significant bits and
        // would round it up to 9223372036854775808, one past the range.
        const auto big =
            decodeJson<Column>(R"({"id":"c","name":"C","order":9223372036854775807,"boardId":"b"})");
        QCOMPARE(big.order, std::numeric_limits<qint64>::max());
        // A negative order is valid, and a width that was not sent stays unset instead of becoming
        // 0.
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
        QTest::newRow("empty type") << std::optional<QString>(QStringLiteral("")) << unset << false << false;
        // The switch alone makes a pull request column; no type is needed.
        QTest::newRow("normal requiring a PR") << none << std::optional<bool>(true) << false << true;
        // The type alone is enough too: requiresPr false does not cancel it.
        QTest::newRow("pull_request not requiring") << std::optional<QString>(QStringLiteral("pull_request"))
                                                    << std::optional<bool>(false) << false << true;
        // The two answers are independent, so a column can be managed and a pull request column at
        // once. The type gives the first and the switch the second.
        QTest::newRow("merged requiring a PR") << std::optional<QString>(QStringLiteral("pr_merged"))
                                               << std::optional<bool>(true) << true << true;
        QTest::newRow("approved") << std::optional<QString>(QStringLiteral("pr_approved")) << unset << true
                                  << false;
        QTest::newRow("closed") << std::optional<QString>(QStringLiteral("pr_closed")) << unset << true
                                << false;
        QTest::newRow("address issues")
            << std::optional<QString>(QStringLiteral("address_issues")) << unset << true << false;
        // Types are matched exactly. Capitals here and the leading blank in the next row make the
        // type unknown, and the column then counts as an ordinary one.
        QTest::newRow("capitals") << std::optional<QString>(QStringLiteral("PR_MERGED")) << unset << false
                                  << false;
        QTest::newRow("leading blank")
            << std::optional<QString>(QStringLiteral(" pr_closed")) << unset << false << false;
        QTest::newRow("pull_request in capitals")
            << std::optional<QString>(QStringLiteral("Pull_Request")) << unset << false << false;
    }
    void columnKinds()
    {
        // The type given to QFETCH must be the one the column was added with, or Qt Test stops
        // with a type mismatch.
        QFETCH(std::optional<QString>, columnType);
        QFETCH(std::optional<bool>, requiresPr);
        // Built directly instead of decoded, so the two members set below are all that differs
        // between rows.
        Column c{.id = QStringLiteral("c"), .name = QStringLiteral("C"), .boardId = QStringLiteral("b")};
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
        // The order is part of the check, as the values are compared as a list. The first one is
        // the empty text, which stands for the normal column.
        QCOMPARE(values, QStringList({QStringLiteral(""), QStringLiteral("pull_request"),
                                      QStringLiteral("pr_approved"), QStringLiteral("address_issues"),
                                      QStringLiteral("pr_closed"), QStringLiteral("pr_merged")}));
        QCOMPARE(ColumnType::all().first().title, QStringLiteral("Normal Column"));
        QCOMPARE(ColumnType::all().last().help,
                 QStringLiteral("Receives tasks automatically when their pull request is merged."));
        // A set, so order does not matter here. Of the six values above, the empty one and
        // pull_request are left out, which agrees with the rows of columnKinds_data.
        QCOMPARE(ColumnType::managed(),
                 QSet<QString>({QStringLiteral("pr_approved"), QStringLiteral("pr_merged"),
                                QStringLiteral("pr_closed"), QStringLiteral("address_issues")}));
        QCOMPARE(ColumnType::colors(),
                 QStringList({QStringLiteral("slate"), QStringLiteral("blue"), QStringLiteral("green"),
                              QStringLiteral("amber"), QStringLiteral("red"), QStringLiteral("purple"),
                              QStringLiteral("indigo"), QStringLiteral("pink"), QStringLiteral("zinc")}));
    }

    void members()
    {
        const auto reply = decodeJson<MembersResponse>(R"({"members":[
            {"id":"u1","email":"a@x","name":"A","role":"admin","joinedAt":"2024-01-01T00:00:00Z"},
            {"id":"u2","role":null}]})");
        QCOMPARE(reply.members.size(), 2);
        QCOMPARE(reply.members[0].role, QStringLiteral("admin"));
        const BoardMember& bare = reply.members[1];
        // Only the id is required of a member. The null role and the members left out all read as
        // no value.
        QVERIFY(!bare.email && !bare.name && !bare.role && !bare.joinedAt);
        // The first member has nothing but an id and passes, so the failure is reported for the
        // second.
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":"u1"},{"name":"B"}]})"),
                 QStringLiteral("members[1].id: required member is missing"));
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":5}]})"),
                 QStringLiteral("members[0].id: expected a text, found a number"));
        QCOMPARE(decodeFailure<MembersResponse>(R"({"members":[{"id":"u","joinedAt":17}]})"),
                 QStringLiteral("members[0].joinedAt: expected a text, found a number"));
        // The member list may be a bare null: no list, not a failure.
        QVERIFY(!decodeJson<std::optional<MembersResponse>>("null"));
        // An empty list is a reply with no members, distinct from the null above, which is no
        // reply value at all.
        QCOMPARE(decodeJson<std::optional<MembersResponse>>(R"({"members":[]})")->members.size(), 0);
        // Null is accepted only when the caller asks for an optional; the plain type expects an
        // object.
        QCOMPARE(decodeFailure<MembersResponse>("null"), QStringLiteral("expected an object, found null"));
    }

    void bootstrap()
    {
        // The columns arrive with order 3 before order 1, so finding c3 first shows that nothing
        // was sorted by `order`.
        const auto board = decodeJson<BootstrapResponse>(SMALL_BOARD);
        // The model keeps the service's order; sorting is the board store's.
        QCOMPARE(board.columns[0].id, QStringLiteral("c3"));
        QCOMPARE(board.tasks.size(), 1);
        QCOMPARE(board.labels[0].color, QStringLiteral("#ef4444"));
        const auto empty = decodeJson<BootstrapResponse>(R"({"columns":[],"tasks":[],"labels":[]})");
        QVERIFY(empty.columns.isEmpty() && empty.tasks.isEmpty() && empty.labels.isEmpty());
        // All three lists are required even though each may be empty; a missing one is not filled
        // in as an empty list.
        QCOMPARE(decodeFailure<BootstrapResponse>(R"({"columns":[],"tasks":[{"id":"t","title":"T"}]})"),
                 QStringLiteral("labels: required member is missing"));
        // The first task is complete, so the path points at the second, which lacks its title.
        QCOMPARE(
            decodeFailure<BootstrapResponse>(R"({"columns":[],"labels":[],"tasks":[{"id":"t","title":"T"},
                 {"id":"u"}]})"),
            QStringLiteral("tasks[1].title: required member is missing"));
    }
};

} // namespace tst_BoardModel

// As the class sits in a .cpp file, the moc output included below has to follow its definition.
ZELVANE_GUILESS_TEST_MAIN(tst_BoardModel::TestBoardModel)
#include "tst_BoardModel.moc"
