/*
 * Checks how JSON replies about comments decode into TaskComment, CommentsResponse and
 * CanCommentResponse. The members inside a comment are read leniently: a value of the wrong type
 * becomes false, none or a newly made id. The comment list itself and the CanCommentResponse
 * members are read strictly, so a wrong type there fails the whole decode. Lenient cases pass
 * through commentWith, which wraps member text into a one-comment reply; strict ones compare the
 * error text returned by decodeFailure.
 */
#include "DecodeTesting.h"
#include "TestMain.h"
#include "core/model/TaskComment.h"

#include <QRegularExpression>
#include <QTest>

using namespace zelvane;

namespace tst_CommentModel {

namespace {

// The argument is the raw JSON between the braces of a single comment, so callers write their own
// quotes and commas. Empty bytes give {"comments":[{}]}, a comment with no members.
TaskComment commentWith(const QByteArray& members)
{
    return decodeJson<CommentsResponse>(R"({"comments":[{)" + members + "}]}").comments.first();
}

bool isFreshId(const QString& id)
{
    // Matches a version 4 UUID in upper case without braces: the third group starts with 4 and the
    // fourth with 8, 9, A or B. Lower-case digits or surrounding braces fail the match.
    static const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    return upperUuid.match(id).hasMatch();
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data fills the rows for the slot
// of the same name without that ending.
class TestCommentModel : public QObject {
    Q_OBJECT
private slots:
    // A flag is true for the boolean true, for a non-zero whole number that fits a signed 64-bit
    // integer, and for exactly the texts "true" and "1". Everything else reads as false without an
    // error.
    void reviewFlags_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("flag");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("2") << QByteArray("2") << true;
        QTest::newRow("-1") << QByteArray("-1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-0") << QByteArray("-0.0") << false;
        // Wholeness goes by value, not spelling: 3.0 counts as 3, while 0.5 is not whole and so
        // reads as false although it is not zero.
        QTest::newRow("whole with a fraction part") << QByteArray("3.0") << true;
        QTest::newRow("0.5") << QByteArray("0.5") << false;
        QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807") << true;
        QTest::newRow("smallest 64-bit") << QByteArray("-9223372036854775808") << true;
        // One more than the largest 64-bit row, and already out of range. As doubles the two are
        // the same number, so a decoder that went through double could not give both expected
        // results.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false;
        QTest::newRow("1e300") << QByteArray("1e300") << false;
        QTest::newRow("text true") << QByteArray(R"("true")") << true;
        QTest::newRow("text 1") << QByteArray(R"("1")") << true;
        QTest::newRow("text True") << QByteArray(R"("True")") << false;
        QTest::newRow("text with a space") << QByteArray(R"(" true")") << false;
        QTest::newRow("text false") << QByteArray(R"("false")") << false;
        QTest::newRow("text 0") << QByteArray(R"("0")") << false;
        QTest::newRow("empty text") << QByteArray(R"("")") << false;
        // Texts are matched by spelling and not parsed as numbers, so "2" is false where the
        // number 2 is true.
        QTest::newRow("text 2") << QByteArray(R"("2")") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("list") << QByteArray("[true]") << false;
        QTest::newRow("object") << QByteArray(R"({"v":true})") << false;
    }
    void reviewFlags()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, flag);
        // Each flag reads its own member and no other.
        const QByteArrayList keys{"prApproved", "prChangesRequested", "prClosed", "prMerged"};
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const TaskComment c = commentWith(R"("id":"c",")" + keys[k] + R"(":)" + value);
            // With k = 2 and the value 1, only prClosed is sent and the expected list is false,
            // false, true, false. The order of keys must therefore match the order of the fields
            // compared below.
            QList<bool> expected(keys.size(), false);
            expected[k] = flag;
            QCOMPARE(QList<bool>({c.prApproved, c.prChangesRequested, c.prClosed, c.prMerged}), expected);
        }
    }

    void missingFlagsAreFalse()
    {
        const TaskComment empty = commentWith({});
        QVERIFY(!empty.prApproved && !empty.prChangesRequested && !empty.prClosed && !empty.prMerged);
        QVERIFY(!empty.author && !empty.content && !empty.imageUrl && !empty.mergeCommitSha &&
                !empty.createdAt);
        QVERIFY(isFreshId(empty.id));
    }

    void unreadableIdsBecomeFresh_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::newRow("number") << QByteArray(R"("id":42)");
        QTest::newRow("null") << QByteArray(R"("id":null)");
        QTest::newRow("missing") << QByteArray(R"("content":"hi")");
        QTest::newRow("boolean") << QByteArray(R"("id":true)");
        QTest::newRow("object") << QByteArray(R"("id":{"v":"c"})");
    }
    void unreadableIdsBecomeFresh()
    {
        QFETCH(QByteArray, members);
        // The same bytes are decoded twice to show that the id is made anew on each decode, not
        // derived from the content. Such an id cannot match a comment across two replies.
        const QString first = commentWith(members).id;
        const QString second = commentWith(members).id;
        QVERIFY2(isFreshId(first), qPrintable(first));
        QVERIFY(isFreshId(second));
        QVERIFY(first != second);
    }

    void textsOfTheWrongTypeReadAsNone()
    {
        const TaskComment c = commentWith(
            R"("id":"c1","author":5,"content":["x"],"imageUrl":{"u":1},"mergeCommitSha":false,"createdAt":7)");
        QCOMPARE(c.id, QStringLiteral("c1"));
        QVERIFY(!c.author && !c.content && !c.imageUrl && !c.mergeCommitSha && !c.createdAt);
        // Texts are kept as sent, including the spaces around the author, and an unknown member
        // such as extra is ignored.
        const TaskComment full =
            commentWith(R"("id":"","author":" Ann ","content":"**hi**","imageUrl":"/i.png",
            "mergeCommitSha":"abc","createdAt":"2024-01-01T00:00:00Z","prMerged":true,"extra":1)");
        QCOMPARE(full.id, QString(QStringLiteral("")));
        QCOMPARE(full.author, QStringLiteral(" Ann "));
        QCOMPARE(full.imageUrl, QStringLiteral("/i.png"));
        QVERIFY(full.prMerged);
        TaskComment other = full;
        QVERIFY(other == full);
        // Equal comments must hash alike to work as keys in a QHash or QSet. Unequal ones may
        // collide, so no hash is compared after the change below.
        QCOMPARE(qHash(other), qHash(full));
        other.mergeCommitSha = QStringLiteral("abd");
        QVERIFY(other != full);
    }

    void commentListFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // One bad element rejects the whole reply, even after a good one. The index in the message
        // counts from zero.
        QTest::newRow("null element") << QByteArray(R"({"comments":[{"id":"a"},null]})")
                                      << "comments[1]: expected an object, found null";
        QTest::newRow("text element") << QByteArray(R"({"comments":["hi",{"id":"a"}]})")
                                      << "comments[0]: expected an object, found a text";
        QTest::newRow("no comments") << QByteArray(R"({})") << "comments: required member is missing";
        QTest::newRow("null comments")
            << QByteArray(R"({"comments":null})") << "comments: required member is null";
        QTest::newRow("object comments")
            << QByteArray(R"({"comments":{}})") << "comments: expected a list, found an object";
        QTest::newRow("bare list") << QByteArray(R"([{"id":"a"}])") << "expected an object, found a list";
        // The one row that succeeds: an empty list is valid, and "decoded" stands for no failure.
        QTest::newRow("empty list") << QByteArray(R"({"comments":[]})") << "decoded";
    }
    void commentListFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<CommentsResponse>(body), description);
    }

    void commentVerdict()
    {
        // An empty object still gives a value, with both members unset, whereas a bare null gives
        // no value at all. Unset canComment thus stays distinct from false.
        const auto empty = decodeJson<std::optional<CanCommentResponse>>("{}");
        QVERIFY(empty && !empty->canComment && !empty->reason);
        const auto readOnly = decodeJson<std::optional<CanCommentResponse>>(
            R"({"canComment":false,"reason":"read_only","extra":[]})");
        QCOMPARE(readOnly->canComment, std::optional<bool>(false));
        QCOMPARE(readOnly->reason, QStringLiteral("read_only"));
        QVERIFY(!decodeJson<std::optional<CanCommentResponse>>(" null "));
        QCOMPARE(decodeFailure<std::optional<CanCommentResponse>>(R"({"canComment":"false"})"),
                 QStringLiteral("canComment: expected a boolean, found a text"));
        QCOMPARE(decodeFailure<std::optional<CanCommentResponse>>(R"({"canComment":0})"),
                 QStringLiteral("canComment: expected a boolean, found a number"));
        QCOMPARE(decodeFailure<std::optional<CanCommentResponse>>(R"({"reason":3})"),
                 QStringLiteral("reason: expected a text, found a number"));
    }
};

} // namespace tst_CommentModel

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in the same file.
ZELVANE_GUILESS_TEST_MAIN(tst_CommentModel::TestCommentModel)
#include "tst_CommentModel.moc"
