/*
 * Feeds JSON fixtures through decodeJson and decodeFailure, then checks both the decoded values
 * and what the model derives from them: labels, payloads, people, pull request numbers and editing
 * rights. Two helpers wrap fragments of JSON into whole documents, one for a task list with a
 * single fault deep inside, one for a task with chosen members. Most checks are table-driven, so a
 * new case is usually a new row. Throughout, a member that is absent is kept apart from one that
 * is present but empty, and many expectations rest on that difference.
 */
#include "DecodeTesting.h"
#include "TestMain.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/Task.h"

#include <QJsonDocument>
#include <QTest>

using namespace zelvane;

namespace tst_TaskModel {

namespace {

// Fixtures holding a quote followed by "#" stay out of the test class: moc
// loses its way in a class body that holds one.
const QByteArray LABELS = R"([
    {"id":"l1","name":5,"color":"#ef4444"},
    {"id":"l2","name":"Docs","color":{"r":1}},
    {"id":"l3"},
    {"id":"l4","name":"","color":null},
    {"id":"l5","name":["x"],"color":true}
])";

// Thirteen tasks; the last one's fourth checklist entry carries a number
// where a boolean belongs.
QByteArray bootstrapWithBadChecklist()
{
    // Each of the twelve good tasks ends in a comma, so the faulty one can be appended without a
    // separator. Ids run from t0 to t11, which puts t12 at index 12.
    QByteArray tasks;
    for (int i = 0; i < 12; ++i)
        tasks += QByteArray(R"({"id":"t)") + QByteArray::number(i) + R"(","title":"T","checklist":[]},)";
    // The first three entries show what is allowed: a missing flag, true and false. Only the
    // fourth may fail, so the reported index has to be 3.
    tasks +=
        R"({"id":"t12","title":"T","checklist":[{},{"completed":true},{"completed":false},{"completed":1}]})";
    return R"({"columns":[],"labels":[],"tasks":[)" + tasks + "]}";
}

// Decodes a task that has the required id and title plus the given members. Pass them as bare JSON
// members, without braces or a leading comma. The comma is added only when there is something to
// separate, because a trailing one would not be valid JSON.
Task taskWith(const QByteArray& members)
{
    return decodeJson<Task>(R"({"id":"t","title":"T")" +
                            (members.isEmpty() ? QByteArray() : QByteArray("," + members)) + "}");
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot named without that ending, which then runs once per row.
class TestTaskModel : public QObject {
    Q_OBJECT
private slots:
    // A name or colour of the wrong type is read as absent and does not fail the list. The number
    // 5, an object, an array and a boolean all take this way. The id gets no such leniency, as the
    // label rows in failures_data show.
    void labelsForgiveNameAndColour()
    {
        const auto labels = decodeJson<QList<TaskLabel>>(LABELS);
        QCOMPARE(labels.size(), 5);
        QVERIFY(!labels[0].name);
        QCOMPARE(labels[0].color, QStringLiteral("#ef4444"));
        QCOMPARE(labels[1].name, QStringLiteral("Docs"));
        QVERIFY(!labels[1].color);
        QVERIFY(!labels[2].name && !labels[2].color);
        // An empty optional never equals a QString, so this passes only if the empty name was kept
        // as a present, empty text.
        QCOMPARE(labels[3].name, QString(QStringLiteral("")));
        QVERIFY(!labels[3].color);
        QVERIFY(!labels[4].name && !labels[4].color);
        // Same id, different colour: different values.
        TaskLabel recoloured = labels[0];
        // Changes only the copy. Equality must look past the id, or a recoloured label would pass
        // for the old one.
        recoloured.color = QStringLiteral("#22c55e");
        QVERIFY(recoloured != labels[0]);
    }

    // Each row holds one task with a single fault and the full message expected for it. The task
    // becomes the only element of the list, so every path starts at tasks[0].
    void failures_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("description");
        QTest::newRow("no title") << QByteArray(R"({"id":"t"})")
                                  << "tasks[0].title: required member is missing";
        // Null and missing are reported differently for a required member, so the two rows need
        // separate wording.
        QTest::newRow("null title") << QByteArray(R"({"id":"t","title":null})")
                                    << "tasks[0].title: required member is null";
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"title":"T"})")
                                    << "tasks[0].id: expected a text, found a number";
        QTest::newRow("numeric lock") << QByteArray(R"({"id":"t","title":"T","isLocked":1})")
                                      << "tasks[0].isLocked: expected a boolean, found a number";
        QTest::newRow("text order") << QByteArray(R"({"id":"t","title":"T","order":"1"})")
                                    << "tasks[0].order: expected a number, found a text";
        // Indexes in a path count from zero: the faulty 2 is the second entry and is reported as
        // [1].
        QTest::newRow("numeric assignee in list")
            << QByteArray(R"({"id":"t","title":"T","assignees":["u",2]})")
            << "tasks[0].assignees[1]: expected a text, found a number";
        QTest::newRow("labels not a list") << QByteArray(R"({"id":"t","title":"T","labels":"l1"})")
                                           << "tasks[0].labels: expected a list, found a text";
        QTest::newRow("label with numeric id")
            << QByteArray(R"({"id":"t","title":"T","labelObjects":[{"id":3}]})")
            << "tasks[0].labelObjects[0].id: expected a text, found a number";
        // A null id counts as a present member with no value, so the message says null and not
        // missing, here inside a nested list.
        QTest::newRow("label with null id")
            << QByteArray(R"({"id":"t","title":"T","labelObjects":[{"id":null}]})")
            << "tasks[0].labelObjects[0].id: required member is null";
        // The text "true" is not converted to a boolean. Types are matched as they stand in the
        // JSON.
        QTest::newRow("checklist text flag")
            << QByteArray(R"({"id":"t","title":"T","checklist":[{"completed":"true"}]})")
            << "tasks[0].checklist[0].completed: expected a boolean, found a text";
        QTest::newRow("checklist numeric id")
            << QByteArray(R"({"id":"t","title":"T","checklist":[{"id":9}]})")
            << "tasks[0].checklist[0].id: expected a text, found a number";
        QTest::newRow("author numeric id") << QByteArray(R"({"id":"t","title":"T","createdBy":{"id":4}})")
                                           << "tasks[0].createdBy.id: expected a text, found a number";
        // The author may be left out, but when present it must be an object. A bare name is not
        // taken as a short form.
        QTest::newRow("author not an object") << QByteArray(R"({"id":"t","title":"T","createdBy":"me"})")
                                              << "tasks[0].createdBy: expected an object, found a text";
        QTest::newRow("attachment without fileUrl")
            << QByteArray(R"({"id":"t","title":"T","attachments":[{"id":"a","originalFilename":"f"}]})")
            << "tasks[0].attachments[0].fileUrl: required member is missing";
        QTest::newRow("attachment numeric id")
            << QByteArray(
                   R"({"id":"t","title":"T","attachments":[{"id":1,"originalFilename":"f","fileUrl":"/f"}]})")
            << "tasks[0].attachments[0].id: expected a text, found a number";
        QTest::newRow("attachment size in quotes")
            << QByteArray(R"({"id":"t","title":"T","attachments":[
                {"id":"a","originalFilename":"f","fileUrl":"/f","fileSize":"12"}]})")
            << "tasks[0].attachments[0].fileSize: expected an integer, found a text";
        // JSON has a single number type, so the message says "found a number" although an integer
        // was expected. The size is neither rounded nor cut to 1.
        QTest::newRow("attachment fractional size")
            << QByteArray(R"({"id":"t","title":"T","attachments":[
                {"id":"a","originalFilename":"f","fileUrl":"/f","fileSize":1.5}]})")
            << "tasks[0].attachments[0].fileSize: expected an integer, found a number";
    }
    void failures()
    {
        // The columns and labels around the task are empty lists, which leaves the task as the
        // only source of a failure. The whole message is compared, so a change of wording breaks
        // these rows too.
        QFETCH(QByteArray, task);
        QFETCH(QString, description);
        QCOMPARE(decodeFailure<BootstrapResponse>(R"({"columns":[],"labels":[],"tasks":[)" + task + "]}"),
                 description);
    }

    // Checks that the path is built through two lists with the index of each, including one with
    // two digits, and that the elements decoded before the fault leave no trace in it.
    void pathNamesTheDeepMember()
    {
        QCOMPARE(decodeFailure<BootstrapResponse>(bootstrapWithBadChecklist()),
                 QStringLiteral("tasks[12].checklist[3].completed: expected a boolean, found a number"));
    }

    void taskDecodes()
    {
        // One task with nearly every member set, mixing empty, null, unknown and legacy-style
        // values that must all decode without failing.
        const Task t = taskWith(R"("description":"**x**","columnId":"c","status":"someday","prUrl":"",
            "assignee":"u0","assignees":["u1","u2"],"reviewers":[],"labels":["l1"],
            "labelObjects":[{"id":"l1","name":"Bug"}],
            "checklist":[{"id":"k","text":"old","content":"new","completed":null,"createdAt":"c","updatedAt":"u"}],
            "createdBy":{"name":"Ann"},"createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"x","order":3,
            "boardId":"b","isLocked":null,"lockedBy":"u1","startDate":"2024-05-01","endDate":"2024-05-02",
            "attachments":[{"id":"a","originalFilename":"f.png","fileUrl":"/f.png","fileSize":null}],
            "unknown":{"deep":[1]})");
        // This status is not in TASK_STATUSES. Decoding keeps it as written and neither rejects
        // nor replaces it.
        QCOMPARE(t.status, QStringLiteral("someday"));
        QCOMPARE(t.prUrl, QString(QStringLiteral("")));
        // Decoding leaves the single assignee "u0" out of the list. The two forms are brought
        // together only by assigneeIds().
        QCOMPARE(t.assignees, QStringList({QStringLiteral("u1"), QStringLiteral("u2")}));
        // An empty list in the JSON stays a present, empty list. The bare task below shows the
        // other case, where the list is absent.
        QCOMPARE(t.reviewers, QStringList());
        QCOMPARE(t.order, 3.0);
        QVERIFY(!t.isLocked);
        QCOMPARE(t.createdAt, QStringLiteral("2024-05-01T10:00:00.000Z"));
        // A null flag is read as unset, not as false. The payload is where an unset flag turns
        // into false.
        QCOMPARE(t.checklist->first().completed, std::nullopt);
        QCOMPARE(t.checklist->first().content, QStringLiteral("new"));
        QCOMPARE(t.createdBy->name, QStringLiteral("Ann"));
        // An author needs no member in particular: a name alone is enough, and the id and e-mail
        // stay absent.
        QVERIFY(!t.createdBy->id && !t.createdBy->email);
        const TaskAttachment& a = t.attachments->first();
        // Covers both ways to be absent: the size is null in the fixture, while the type and time
        // are missing from it.
        QVERIFY(!a.fileSize && !a.mimeType && !a.createdAt);

        // With only the id and title given, every other member checked here must be absent, not
        // filled with an empty list or a zero.
        const Task bare = taskWith({});
        QVERIFY(!bare.assignees && !bare.labelObjects && !bare.checklist && !bare.createdBy && !bare.order &&
                !bare.attachments);
        QVERIFY(bare != t);
        Task copy = t;
        QVERIFY(copy == t);
        // Equal tasks must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(copy), qHash(t));
        // The order is a floating-point number, so moving from 3 to 3.5 is a real change that
        // equality has to notice.
        copy.order = 3.5;
        QVERIFY(copy != t);
    }

    // A task's own texts (id, title, description, address) and those of its
    // checklist entries and attachments are read into one block; each still
    // lands on its own field (entries with and without an id or old text
    // among them), and reads, changes and outlives the others as a text of
    // its own. Read whole, and step by step (a byte-order mark in a text).
    void ownTextsStandAlone_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("expected");
        // In the raw literal the escapes reach the JSON decoder untouched, while the compiler
        // resolves those on the expected side. Both arrive at the same text: an a, one backslash,
        // a b, a space and an a with two dots.
        QTest::newRow("whole") << QByteArray(R"(a\\b \u00e4)") << QStringLiteral(u"a\\b \u00e4");
        QTest::newRow("step by step")
            << QByteArray(R"(\ufeffa\\b \u00e4)") << QStringLiteral(u"\ufeffa\\b \u00e4");
    }

    void ownTextsStandAlone()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, expected);
        // Held in an optional so that the task can be destroyed halfway through the test while
        // copies of its texts live on.
        std::optional<Task> t =
            decodeJson<Task>(R"({"id":"t-1","title":"Ünïcode title","description":")" + description +
                             R"(","prUrl":"",)"
                             R"("checklist":[{"id":"k","content":"first"},{"text":"","content":"second"},)"
                             R"({"id":"k3","text":"\u00e9l\u00e8ve","completed":true}],)"
                             R"("labels":["l"],"labelObjects":[{"id":"l","name":"Bug"}],)"
                             R"("attachments":[{"id":"a","originalFilename":"f.png","fileUrl":"/f.png"},)"
                             R"({"id":"a2","originalFilename":"g","fileUrl":"/d\u00e9j\u00e0.txt"}]})");
        QCOMPARE(t->id, QStringLiteral("t-1"));
        QCOMPARE(t->title, QStringLiteral(u"Ünïcode title"));
        QCOMPARE(t->description, expected);
        QCOMPARE(t->prUrl, QString(QStringLiteral("")));
        QCOMPARE(t->checklist->size(), 3);
        QCOMPARE(t->checklist->at(0).id, QStringLiteral("k"));
        // The first entry has no old text and the second has an empty one. Reading them into the
        // same block must not blur the two: one stays absent, the other is present and empty.
        QCOMPARE(t->checklist->at(0).text, std::nullopt);
        QCOMPARE(t->checklist->at(0).content, QStringLiteral("first"));
        QCOMPARE(t->checklist->at(1).id, std::nullopt);
        QCOMPARE(t->checklist->at(1).text, QString(QStringLiteral("")));
        QCOMPARE(t->checklist->at(1).content, QStringLiteral("second"));
        QCOMPARE(t->checklist->at(2).id, QStringLiteral("k3"));
        // Escaped and therefore longer in the JSON than once decoded. A length taken from the raw
        // bytes would cut or shift this text and those after it.
        QCOMPARE(t->checklist->at(2).text, QStringLiteral(u"élève"));
        QCOMPARE(t->checklist->at(2).content, std::nullopt);
        QCOMPARE(t->labelObjects->first().name, QStringLiteral("Bug"));
        QCOMPARE(t->attachments->size(), 2);
        QCOMPARE(t->attachments->first().id, QStringLiteral("a"));
        QCOMPARE(t->attachments->first().fileUrl, QStringLiteral("/f.png"));
        QCOMPARE(t->attachments->at(1).id, QStringLiteral("a2"));
        QCOMPARE(t->attachments->at(1).originalFilename, QStringLiteral("g"));
        QCOMPARE(t->attachments->at(1).fileUrl, QStringLiteral(u"/déjà.txt"));

        // These copies are taken before the task changes. They must keep their values through the
        // edits below and through the task's end.
        QString id = t->id;
        QString content = t->checklist->first().content.value();
        // Growing the title must not spill into the description, which is compared again right
        // after.
        t->title.append(QStringLiteral(" and more"));
        // Writes a single character in place. The copy taken above must still read "t-1", so the
        // write has to go to storage the copy does not share.
        t->id[0] = u'T';
        QCOMPARE(t->title, QStringLiteral(u"Ünïcode title and more"));
        QCOMPARE(t->description, expected);
        QCOMPARE(id, QStringLiteral("t-1"));
        // Destroys the task and its lists. The copies are changed only afterwards, at the end and
        // at the front, which would fail if their characters had gone with the task.
        t.reset();
        id.append(QStringLiteral("-kept"));
        content.prepend(QStringLiteral("the "));
        QCOMPARE(id, QStringLiteral("t-1-kept"));
        QCOMPARE(content, QStringLiteral("the first"));

        // A checklist or attachment list read alone keeps its texts in a
        // block of each record's own.
        const auto alone = decodeJson<QList<ChecklistItem>>(R"([{"id":"k","text":"old","content":"new"}])");
        QCOMPARE(alone.first().id, QStringLiteral("k"));
        QCOMPARE(alone.first().text, QStringLiteral("old"));
        QCOMPARE(alone.first().content, QStringLiteral("new"));
    }

    // The reply wraps one attachment. Unknown members beside it, such as "ok", are ignored, while
    // a missing or null attachment fails, and faults inside it carry "attachment" as the start of
    // their path.
    void attachmentReply()
    {
        const auto reply = decodeJson<AttachmentResponse>(
            R"({"attachment":{"id":"a","originalFilename":"r.pdf","fileUrl":"/files/r.pdf","fileSize":2048,
                "mimeType":"application/pdf","createdAt":"t"},"ok":true})");
        QCOMPARE(reply.attachment.fileSize, 2048);
        QCOMPARE(reply.attachment.mimeType, QStringLiteral("application/pdf"));
        QCOMPARE(decodeFailure<AttachmentResponse>(R"({"attachment":null})"),
                 QStringLiteral("attachment: required member is null"));
        QCOMPARE(decodeFailure<AttachmentResponse>(R"({"ok":true})"),
                 QStringLiteral("attachment: required member is missing"));
        QCOMPARE(decodeFailure<AttachmentResponse>(R"({"attachment":{"id":"a","fileUrl":"/f"}})"),
                 QStringLiteral("attachment.originalFilename: required member is missing"));
    }

    // Each row gives an entry, the text to show for it and the exact JSON to send back.
    // QJsonObject keeps its keys sorted, hence the order completed, content, id in every payload.
    void checklistLabelAndPayload_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("content wins")
            << QByteArray(R"({"id":"k","text":"old","content":"new","completed":true})") << "new"
            << QByteArray(R"({"completed":true,"content":"new","id":"k"})");
        // Content wins as soon as it is present, even when empty. The old text is used only when
        // content is absent.
        QTest::newRow("empty content beats text") << QByteArray(R"({"text":"old","content":""})") << ""
                                                  << QByteArray(R"({"completed":false,"content":""})");
        // The old text is sent back under "content", and the creation time is dropped from the
        // payload.
        QTest::newRow("text only") << QByteArray(R"({"text":"old","completed":false,"createdAt":"c"})")
                                   << "old" << QByteArray(R"({"completed":false,"content":"old"})");
        QTest::newRow("neither") << QByteArray(R"({})") << ""
                                 << QByteArray(R"({"completed":false,"content":""})");
        // An empty id is still an id and is sent. The rows without one show that an absent id
        // leaves the key out altogether.
        QTest::newRow("empty id kept") << QByteArray(R"({"id":"","content":"c"})") << "c"
                                       << QByteArray(R"({"completed":false,"content":"c","id":""})");
    }
    void checklistLabelAndPayload()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, label);
        QFETCH(QByteArray, payload);
        const auto item = decodeJson<ChecklistItem>(entry);
        QCOMPARE(item.label(), label);
        // The compact form has no blanks or line breaks, so the payload can be compared byte for
        // byte.
        QCOMPARE(QJsonDocument(item.payload()).toJson(QJsonDocument::Compact), payload);
    }

    void checklistBuiltInTheClient()
    {
        // An entry that has not been saved has no id, and the payload must not invent an empty
        // one.
        const ChecklistItem item{.content = QStringLiteral("Write docs"), .completed = false};
        QCOMPARE(item.payload().keys(),
                 QStringList({QStringLiteral("completed"), QStringLiteral("content")}));
        QVERIFY(item != ChecklistItem{});
    }

    void assigneeAndReviewerIds_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QStringList>("assigneeIds");
        QTest::addColumn<QStringList>("reviewerIds");
        // The list is returned as it stands: order and the repeated "b" are kept, and the single
        // assignee "z" is not added.
        QTest::newRow("list wins")
            << QByteArray(R"("assignees":["b","a","b"],"assignee":"z","reviewers":["r"])")
            << QStringList({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")})
            << QStringList({QStringLiteral("r")});
        // An empty list of assignees counts as none and gives way to the single form. Reviewers
        // have no single form, so their empty list stays empty.
        QTest::newRow("empty list falls back")
            << QByteArray(R"("assignees":[],"assignee":"z","reviewers":[])")
            << QStringList({QStringLiteral("z")}) << QStringList();
        QTest::newRow("single form") << QByteArray(R"("assignee":"z")") << QStringList({QStringLiteral("z")})
                                     << QStringList();
        // The single form is taken whenever it is present, so an empty text yields a list with one
        // empty id, not an empty list.
        QTest::newRow("empty single")
            << QByteArray(R"("assignee":"")") << QStringList({QStringLiteral("")}) << QStringList();
        QTest::newRow("none") << QByteArray() << QStringList() << QStringList();
    }
    void assigneeAndReviewerIds()
    {
        QFETCH(QByteArray, members);
        const Task t = taskWith(members);
        QTEST(t.assigneeIds(), "assigneeIds");
        QTEST(t.reviewerIds(), "reviewerIds");
    }

    // The number is returned as the text found in the address, never converted. Each row pairs an
    // address with that text, or with an empty optional when there is none.
    void prNumber_data()
    {
        QTest::addColumn<std::optional<QString>>("prUrl");
        QTest::addColumn<std::optional<QString>>("number");
        using S = std::optional<QString>;
        const S none;
        QTest::newRow("no address") << none << none;
        QTest::newRow("empty") << S(QStringLiteral("")) << none;
        QTest::newRow("pull") << S(QStringLiteral("https://github.com/o/r/pull/123/files"))
                              << S(QStringLiteral("123"));
        QTest::newRow("merge request")
            << S(QStringLiteral("https://gitlab.com/g/p/-/merge_requests/45/diffs"))
            << S(QStringLiteral("45"));
        QTest::newRow("letters after pull") << S(QStringLiteral("https://github.com/o/r/pull/abc")) << none;
        // The pull marker is there but no digits follow it, so the merge request marker gets its
        // turn and yields 7.
        QTest::newRow("letters after pull, digits after merge request")
            << S(QStringLiteral("https://x/pull/abc/-/merge_requests/7")) << S(QStringLiteral("7"));
        // Pull is preferred by kind, not by position: 8 is returned although 7 comes first in the
        // address.
        QTest::newRow("pull wins wherever it stands")
            << S(QStringLiteral("https://x/-/merge_requests/7/pull/8")) << S(QStringLiteral("8"));
        // Only the first pull marker is looked at. Since "a" follows it, the 9 behind the second
        // one is not found.
        QTest::newRow("first pull only") << S(QStringLiteral("https://x/pull/a/pull/9")) << none;
        QTest::newRow("leading digits only")
            << S(QStringLiteral("https://x/pull/12a3")) << S(QStringLiteral("12"));
        QTest::newRow("marker in capitals") << S(QStringLiteral("https://x/PULL/12")) << none;
        // Digits of other scripts count and are returned as written, not turned into 123.
        QTest::newRow("Arabic-Indic digits") << S(QStringLiteral("https://x/pull/\u0661\u0662\u0663/files"))
                                             << S(QStringLiteral("\u0661\u0662\u0663"));
        QTest::newRow("Han numerals") << S(QStringLiteral("https://x/pull/\u4e09\u5341\u4e8c?x"))
                                      << S(QStringLiteral("\u4e09\u5341\u4e8c"));
        // Superscripts and fractions count as numeric characters too. The run ends at the
        // exclamation mark.
        QTest::newRow("superscript and fraction")
            << S(QStringLiteral("https://x/pull/1\u00b2\u00bd!")) << S(QStringLiteral("1\u00b2\u00bd"));
        // The combining accent belongs to the digit before it and stays in the result. The blank
        // ends the run, so the 2 is left out.
        QTest::newRow("digit with combining mark")
            << S(QStringLiteral("https://x/pull/1\u0301 2")) << S(QStringLiteral("1\u0301"));
        // Each of these digits takes two UTF-16 units. A scan by single QChar would see surrogates
        // and find no digit.
        QTest::newRow("digit outside the BMP") << S(QStringLiteral("https://x/pull/\U0001D7CF\U0001D7D0x"))
                                               << S(QStringLiteral("\U0001D7CF\U0001D7D0"));
        // Being a Han character is not enough, it must have a numeric value. The 1 after it does
        // not help, because the run must begin right behind the marker.
        QTest::newRow("Han letter is not numeric") << S(QStringLiteral("https://x/pull/\u4e2d1")) << none;
    }
    void prNumber()
    {
        QFETCH(std::optional<QString>, prUrl);
        // Built directly, without JSON, so that only the address varies and the decoder plays no
        // part.
        Task t{.id = QStringLiteral("t"), .title = QStringLiteral("T")};
        t.prUrl = prUrl;
        QTEST(t.prNumber(), "number");
    }

    void canEdit_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<std::optional<QString>>("userId");
        QTest::addColumn<bool>("isBoardOwner");
        QTest::addColumn<bool>("allowed");
        using S = std::optional<QString>;
        // Locked, with one assignee and a known creator, so that a stranger is refused while the
        // owner, creator and assignee are let in.
        const QByteArray lockedWithOthers = R"("isLocked":true,"assignees":["a1"],"createdBy":{"id":"c"})";
        QTest::newRow("owner without id") << lockedWithOthers << S() << true << true;
        // Without a user id only a board owner may edit. This task is open and has no assignees,
        // so any user with an id could edit it.
        QTest::newRow("no id") << QByteArray() << S() << false << false;
        QTest::newRow("creator of locked task")
            << lockedWithOthers << S(QStringLiteral("c")) << false << true;
        QTest::newRow("assignee of locked task")
            << lockedWithOthers << S(QStringLiteral("a1")) << false << true;
        // The single form grants the same right as the list, so the check has to go by both.
        QTest::newRow("single-form assignee")
            << QByteArray(R"("isLocked":true,"assignee":"a2")") << S(QStringLiteral("a2")) << false << true;
        QTest::newRow("other on locked task") << lockedWithOthers << S(QStringLiteral("x")) << false << false;
        QTest::newRow("other on open task without assignees")
            << QByteArray(R"("isLocked":false)") << S(QStringLiteral("x")) << false << true;
        QTest::newRow("other on locked task without assignees")
            << QByteArray(R"("isLocked":true)") << S(QStringLiteral("x")) << false << false;
        // An unlocked task is open to everyone only while nobody is assigned. Here "a1" is, so "x"
        // is refused even without a lock.
        QTest::newRow("other on open task with assignees")
            << QByteArray(R"("assignees":["a1"])") << S(QStringLiteral("x")) << false << false;
        // The creator has no id and the user's id is empty. Treating the absent id as an empty
        // text would make them match and open a locked task.
        QTest::newRow("creator without id matches nobody")
            << QByteArray(R"("isLocked":true,"createdBy":{"name":"C"})") << S(QStringLiteral("")) << false
            << false;
        // "é" precomposed against "e" and a combining acute accent.
        QTest::newRow("canonically equivalent creator")
            << QByteArray(R"("isLocked":true,"assignees":["a1"],"createdBy":{"id":"Jos\u00e9"})")
            << S(QStringLiteral("Jose\u0301")) << false << true;
        // The reverse of the row above: now the stored id is the decomposed one, so both sides
        // must be treated alike.
        QTest::newRow("canonically equivalent assignee")
            << QByteArray(R"("isLocked":true,"assignees":["Jose\u0301"])") << S(QStringLiteral("Jos\u00e9"))
            << false << true;
        // The fi ligature equals the letters "fi" only under compatibility normalization. Ids are
        // matched by canonical equivalence, which keeps the two apart.
        QTest::newRow("compatibility forms differ") << QByteArray(R"("isLocked":true,"assignees":["\ufb01"])")
                                                    << S(QStringLiteral("fi")) << false << false;
    }
    void canEdit()
    {
        QFETCH(QByteArray, members);
        QFETCH(std::optional<QString>, userId);
        QFETCH(bool, isBoardOwner);
        QTEST(taskWith(members).canEdit(userId, isBoardOwner), "allowed");
    }

    // Fixes both the spelling of the values and their order in the list.
    void statuses()
    {
        QCOMPARE(TASK_STATUSES, QStringList({QStringLiteral("pending"), QStringLiteral("in_progress"),
                                             QStringLiteral("completed"), QStringLiteral("blocked"),
                                             QStringLiteral("approved"), QStringLiteral("merged"),
                                             QStringLiteral("changes_requested"), QStringLiteral("closed")}));
    }
};

} // namespace tst_TaskModel

// The test class is declared in a source file, so the moc output included below is needed for its
// Q_OBJECT parts to link.
ZELVANE_GUILESS_TEST_MAIN(tst_TaskModel::TestTaskModel)
#include "tst_TaskModel.moc"
