/*
 * Checks how three versions of a task's list field are merged: the user's copy, the one that copy
 * started from, and the one the service holds now. A row gives the user's list, the service's list
 * and the expected result in short text, and one helper turns all three into JSON. The starting
 * list is not in the rows but fixed in the test body, so a row can be read only against it.
 * Besides the merged list, the sentence that tells the user what was overruled or left out is
 * compared. A separate test covers a field that is no list and a merge without the board's known
 * ids.
 */
#include "TestMain.h"
#include "core/task/TaskListMerge.h"

#include <QJsonArray>
#include <QTest>

using namespace zelvane;

namespace tst_TaskListMerge {

namespace {

// A list written short: checklist entries as "id=text", "*" after a ticked
// one and no id before "=" for one not saved yet ("a=Alpha*,=New"); ids as
// they are ("x,y").
QJsonArray listOf(const QString& key, const QString& text)
{
    QJsonArray list;
    // Skipping empty parts makes "" an empty list, as "remove / remove" expects, and not a list
    // with one empty id.
    for (const QString& token : text.split(u',', Qt::SkipEmptyParts)) {
        if (key != QLatin1String("checklist")) {
            list.append(token);
            continue;
        }
        QString body = token;
        // The tick mark goes before the split, so "c=C*" gives id c, text C and completed true.
        const bool ticked = body.endsWith(u'*');
        if (ticked)
            body.chop(1);
        // For "=N" the sign is at 0: the text is N and there is no id. Without a sign the position
        // is -1, and mid(0) takes the whole token as text.
        const qsizetype at = body.indexOf(u'=');
        QJsonObject item{{QStringLiteral("content"), body.mid(at + 1)},
                         {QStringLiteral("completed"), ticked}};
        // An unsaved entry lacks the key altogether. Whole objects are compared later, so an empty
        // id in its place would not be equal.
        if (at > 0)
            item.insert(QStringLiteral("id"), body.left(at));
        list.append(item);
    }
    return list;
}

} // namespace

// Qt Test pairs merge_data() with merge() by name and runs merge() once for each row.
class TestTaskListMerge : public QObject {
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
    void otherFieldsPassAndUnknownBoardKeepsIds();
};

// Values must be streamed in the order of these columns, and merge() fetches them by the same
// names.
void TestTaskListMerge::merge_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("line");

    // The checklist the screen took: "a=A,b=B,c=C*". The teammate changes b
    // or c, the user a: both changes stay.
    struct Row {
        // In names with a slash the teammate's change comes first, then the user's: in "add /
        // delete" fresh has gained t and mine has lost a.
        const char* name;
        const char* mine;
        const char* fresh;
        // Order counts, since arrays are compared: in "add / add" the user's N stands before the
        // teammate's t, both after c.
        const char* expected;
        // Empty when nobody was overruled. The sentence quotes the user's text, or the starting
        // text if the user deleted the entry: "A", not "Theirs".
        const char* line;
    };
    const QString checklist = QStringLiteral("checklist");
    // Each side is read as its difference from the starting list. In "delete / tick" the user
    // ticked a, which the teammate left alone, so a=A* stays; b is unchanged in mine but missing
    // from fresh, so it goes, leaving "a=A*,c=C*". When both changed one entry, it is won whole
    // and not field by field: the user's tick on a also brings back the text A over "Theirs".
    const Row checklistRows[] = {
        {"nobody", "a=A,b=B,c=C*", "a=A,b=B,c=C*", "a=A,b=B,c=C*", ""},
        {"teammate only adds", "a=A,b=B,c=C*", "a=A,b=B,c=C*,t=T", "a=A,b=B,c=C*,t=T", ""},
        {"add / add", "a=A,b=B,c=C*,=N", "a=A,b=B,c=C*,t=T", "a=A,b=B,c=C*,=N,t=T", ""},
        {"add / delete", "b=B,c=C*", "a=A,b=B,c=C*,t=T", "b=B,c=C*,t=T", ""},
        {"add / reword", "a=A2,b=B,c=C*", "a=A,b=B,c=C*,t=T", "a=A2,b=B,c=C*,t=T", ""},
        {"add / tick", "a=A*,b=B,c=C*", "a=A,b=B,c=C*,t=T", "a=A*,b=B,c=C*,t=T", ""},
        {"delete / add", "a=A,b=B,c=C*,=N", "a=A,c=C*", "a=A,c=C*,=N", ""},
        {"delete / delete", "b=B,c=C*", "a=A,c=C*", "c=C*", ""},
        {"delete / reword", "a=A2,b=B,c=C*", "a=A,c=C*", "a=A2,c=C*", ""},
        {"delete / tick", "a=A*,b=B,c=C*", "a=A,c=C*", "a=A*,c=C*", ""},
        {"reword / add", "a=A,b=B,c=C*,=N", "a=A,b=B2,c=C*", "a=A,b=B2,c=C*,=N", ""},
        {"reword / delete", "b=B,c=C*", "a=A,b=B2,c=C*", "b=B2,c=C*", ""},
        {"reword / reword", "a=A2,b=B,c=C*", "a=A,b=B2,c=C*", "a=A2,b=B2,c=C*", ""},
        {"reword / tick", "a=A*,b=B,c=C*", "a=A,b=B2,c=C*", "a=A*,b=B2,c=C*", ""},
        {"tick / add", "a=A,b=B,c=C*,=N", "a=A,b=B*,c=C*", "a=A,b=B*,c=C*,=N", ""},
        {"tick / delete", "b=B,c=C*", "a=A,b=B*,c=C*", "b=B*,c=C*", ""},
        {"tick / reword", "a=A2,b=B,c=C*", "a=A,b=B*,c=C*", "a=A2,b=B*,c=C*", ""},
        {"tick / tick", "a=A*,b=B,c=C*", "a=A,b=B*,c=C*", "a=A*,b=B*,c=C*", ""},
        {"untick / tick", "a=A*,b=B,c=C*", "a=A,b=B,c=C", "a=A*,b=B,c=C", ""},
        // Both on the same entry: the user's version wins, and says so.
        {"same entry reworded by both", "a=Mine,b=B,c=C*", "a=Theirs,b=B,c=C*", "a=Mine,b=B,c=C*",
         "A teammate changed \"Mine\" too; your version was kept."},
        {"same entry reworded, ticked by the user", "a=A*,b=B,c=C*", "a=Theirs,b=B,c=C*", "a=A*,b=B,c=C*",
         "A teammate changed \"A\" too; your version was kept."},
        {"same entry ticked by both", "a=A*,b=B,c=C*", "a=A*,b=B,c=C*", "a=A*,b=B,c=C*", ""},
        {"deleted by the teammate, ticked by the user", "a=A*,b=B,c=C*", "b=B,c=C*", "a=A*,b=B,c=C*",
         "A teammate changed \"A\" too; your version was kept."},
        {"reworded by the teammate, deleted by the user", "b=B,c=C*", "a=Theirs,b=B,c=C*", "b=B,c=C*",
         "A teammate changed \"A\" too; your version was kept."},
        {"two entries overruled", "a=A2,b=B2,c=C*", "a=A3,b=B3,c=C*", "a=A2,b=B2,c=C*",
         "A teammate changed \"A2\", \"B2\" too; your versions were kept."},
        // An entry added by an earlier save of the same edit came back with
        // an id; the user's copy still has none and is not added twice.
        {"earlier add saved meanwhile", "a=A,b=B,c=C*,=N,=M", "a=A,b=B,c=C*,n=N", "a=A,b=B,c=C*,n=N,=M", ""},
        {"two entries of one text", "a=A,b=B,c=C*,=N,=N", "a=A,b=B,c=C*", "a=A,b=B,c=C*,=N,=N", ""},
    };
    // The prefix keeps these rows apart from the id rows, which reuse names such as "add / add".
    for (const Row& row : checklistRows)
        QTest::newRow(qPrintable(QStringLiteral("checklist: ") + QLatin1String(row.name)))
            << checklist << QString::fromUtf8(row.mine) << QString::fromUtf8(row.fresh)
            << QString::fromUtf8(row.expected) << QString::fromUtf8(row.line);

    // The id lists the screen took: "x,y". "gone" is no longer known to the
    // board.
    const Row idRows[] = {
        {"nobody", "x,y", "x,y", "x,y", ""},
        {"add / add", "x,y,u", "x,y,t", "x,y,u,t", ""},
        {"add / remove", "y", "x,y,t", "y,t", ""},
        {"remove / add", "x,y,u", "x", "x,u", ""},
        {"remove / remove", "y", "x", "", ""},
        {"user empties, teammate adds", "", "x,y,t", "t", ""},
        {"all new on both sides", "x,y,u", "t", "t,u", ""},
        {"both add one id", "x,y,t", "x,y,t", "x,y,t", ""},
        {"both remove one id", "x", "x", "x", ""},
    };
    const struct {
        const char* key;
        const char* gone;
    } idLists[] = {
        {"labels", "A label that was deleted was left out."},
        {"assignees", "Someone who is no longer a member of this board was left out."},
        {"reviewers", "Someone who is no longer a member of this board was left out."},
    };
    for (const auto& list : idLists) {
        const QString key = QString::fromLatin1(list.key);
        // No line is expected here, as these rows use known ids only. In "all new on both sides"
        // the user left x and y as they were and the teammate removed them, so they go; t and u
        // were each added by one side and both stay.
        for (const Row& row : idRows)
            QTest::newRow(qPrintable(key + QStringLiteral(": ") + QLatin1String(row.name)))
                << key << QString::fromUtf8(row.mine) << QString::fromUtf8(row.fresh)
                << QString::fromUtf8(row.expected) << QString();
        // The unknown id comes in with the service's list and is dropped, while u, added by the
        // user, stays.
        QTest::newRow(qPrintable(key + QStringLiteral(": unknown id on the service's list")))
            << key << QStringLiteral("x,y,u") << QStringLiteral("x,y,gone") << QStringLiteral("x,y,u")
            << QString::fromUtf8(list.gone);
        // Both sides hold "gone" and both removed y. Agreement does not save an id the board does
        // not know, so x alone is left.
        QTest::newRow(qPrintable(key + QStringLiteral(": unknown id the user kept")))
            << key << QStringLiteral("x,gone") << QStringLiteral("x,gone") << QStringLiteral("x")
            << QString::fromUtf8(list.gone);
    }
}

void TestTaskListMerge::merge()
{
    QFETCH(QString, key);
    QFETCH(QString, mine);
    QFETCH(QString, fresh);
    QFETCH(QString, expected);
    QFETCH(QString, line);

    // Must stay equal to the lists the rows were written against; another base would turn
    // untouched entries into additions or deletions.
    const QString base =
        key == QLatin1String("checklist") ? QStringLiteral("a=A,b=B,c=C*") : QStringLiteral("x,y");
    // "gone" has to stay out of this set, or the rows about unknown ids would test nothing.
    const QSet<QString> known{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("t"),
                              QStringLiteral("u")};
    // The order is user, start, service. All three are plain JSON objects, so a swap would still
    // compile.
    const TaskListMerge merged =
        TaskListMerge::merge(QJsonObject{{key, listOf(key, mine)}}, QJsonObject{{key, listOf(key, base)}},
                             QJsonObject{{key, listOf(key, fresh)}}, {known, known});
    QCOMPARE(merged.fields().value(key).toArray(), listOf(key, expected));
    // A missing key also reads as an empty array, so the size is what shows that an emptied list
    // is still in the result.
    QCOMPARE(merged.fields().size(), 1);
    QCOMPARE(merged.line(), line);
}

// Keys that are no lists go as given; without the board's lists (not read,
// not loaded) no id is taken out.
void TestTaskListMerge::otherFieldsPassAndUnknownBoardKeepsIds()
{
    const QJsonObject fields{{QStringLiteral("title"), QStringLiteral("New title")},
                             {QStringLiteral("assignees"), QJsonArray{QStringLiteral("gone")}}};
    // The starting list is empty, so "gone" counts as the user's addition and "t" as the
    // teammate's; both are expected.
    const TaskListMerge merged =
        TaskListMerge::merge(fields, QJsonObject{{QStringLiteral("assignees"), QJsonArray{}}},
                             QJsonObject{{QStringLiteral("assignees"), QJsonArray{QStringLiteral("t")}}}, {});
    QCOMPARE(merged.fields().value(QStringLiteral("title")).toString(), QStringLiteral("New title"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(merged.fields().value(QStringLiteral("assignees")).toArray(),
             (QJsonArray{QStringLiteral("t"), QStringLiteral("gone")}));
    // A list the user's fields did not hold is not added to the result.
    QVERIFY(!merged.fields().contains(QStringLiteral("labels")));
    QCOMPARE(merged.line(), QString());
}

} // namespace tst_TaskListMerge

ZELVANE_TEST_MAIN(tst_TaskListMerge::TestTaskListMerge)
#include "tst_TaskListMerge.moc"
