// One event of the activity feed: how it decodes, how its kind, headline and
// detail read, and the list's scope values.

#include "TestMain.h"
#include "core/notifications/BoardNotification.h"
#include "core/notifications/ElapsedTime.h"
#include "core/notifications/NotificationScope.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

using namespace zelvane;

namespace tst_BoardNotification {

namespace {

// An absent optional text is passed as a null QString in the tables.
std::optional<QString> opt(const QString& text)
{
    // Tells null from empty: a default-made QString becomes an absent value, while "" stays a
    // present, empty text. Several rows depend on this.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Makes an event with fixed required members. A null reason or actor name leaves that member
// absent, whereas an empty one sets it.
BoardNotification makeEvent(const QString& type, const QString& reason, const QString& actorName)
{
    BoardNotification n{.id = QStringLiteral("e1"),
                        .type = type,
                        .boardId = QStringLiteral("b1"),
                        .taskTitle = QStringLiteral("Fix login"),
                        .createdAt = QStringLiteral("2024-05-01T10:00:00Z")};
    n.reason = opt(reason);
    if (!actorName.isNull())
        n.actor = BoardNotification::Actor{.id = QStringLiteral("u1"), .name = actorName};
    return n;
}

// Throws DecodingError on malformed input, which malformedEventsFail relies on.
BoardNotification decode(const QByteArray& json)
{
    return decodeJson<BoardNotification>(json);
}

} // namespace

// Builds most events directly to check the derived texts, and decodes JSON only where decoding
// itself is the subject. Times are measured against a fixed moment, so results do not depend on
// the clock.
class TestBoardNotification : public QObject {
    Q_OBJECT

private slots:
    // The kind comes from the type, refined by the reason only for a plain move. The headline
    // joins who acted with a verb for that kind. Who acted is the actor's name if there is an
    // actor, else "GitHub sync" if there is a reason, else "Someone".
    void kindAndHeadline_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<bool>("changesRequested");

        const QString moved = QStringLiteral("task.moved");
        const QString none;
        QTest::newRow("plain move, nobody") << moved << none << none << moved << "Someone moved" << false;
        QTest::newRow("plain move by a member") << moved << none << "Ada" << moved << "Ada moved" << false;
        QTest::newRow("approved by the sync") << moved << "PR approved" << none << "task.approved"
                                              << "GitHub sync approved" << false;
        // A named actor takes precedence over the sync, though the reason still decides the kind
        // and the verb.
        QTest::newRow("approved by a member") << moved << "PR approved"
                                              << "Ada"
                                              << "task.approved"
                                              << "Ada approved" << false;
        QTest::newRow("merged by the sync") << moved << "PR merged" << none << "task.merged"
                                            << "GitHub sync merged" << false;
        QTest::newRow("merged by a member") << moved << "PR merged"
                                            << "Ada"
                                            << "task.merged"
                                            << "Ada merged" << false;
        QTest::newRow("closed") << moved << "PR closed without merging" << none << "task.closed"
                                << "GitHub sync closed" << false;
        QTest::newRow("changes requested") << moved << "Changes requested on PR"
                                           << "Ada"
                                           << "task.changes_requested"
                                           << "Ada requested changes to" << true;
        // An unknown reason leaves the kind at a plain move, yet its presence alone changes
        // "Someone" to "GitHub sync".
        QTest::newRow("other reason, nobody")
            << moved << "Moved by automation" << none << moved << "GitHub sync moved" << false;
        // Reasons are compared exactly, with their case and blanks. The near misses here and in
        // the next row stay plain moves.
        QTest::newRow("reason in other case")
            << moved << "PR Merged" << none << moved << "GitHub sync moved" << false;
        QTest::newRow("reason with a trailing blank")
            << moved << "PR merged " << none << moved << "GitHub sync moved" << false;
        // An empty reason is present all the same, so the headline names the sync and not
        // "Someone".
        QTest::newRow("empty reason is a reason")
            << moved << "" << none << moved << "GitHub sync moved" << false;
        QTest::newRow("empty actor name kept") << moved << none << "" << moved << " moved" << false;
        // Only a move is refined by its reason, so the kind stays "task.created". The reason still
        // picks the sync as the one who acted, and the verb for a kind without its own is "moved".
        QTest::newRow("other type ignores the reason") << "task.created"
                                                       << "PR approved" << none << "task.created"
                                                       << "GitHub sync moved" << false;
        // The type can also name the kind outright. No reason is needed for the verb or for the
        // changes-requested flag.
        QTest::newRow("changes-requested type") << "task.changes_requested" << none << "Lee"
                                                << "task.changes_requested"
                                                << "Lee requested changes to" << true;
        QTest::newRow("type matched exactly") << "Task.Moved"
                                              << "PR merged" << none << "Task.Moved"
                                              << "GitHub sync moved" << false;
    }

    void kindAndHeadline()
    {
        QFETCH(QString, type);
        QFETCH(QString, reason);
        QFETCH(QString, actor);
        const BoardNotification n = makeEvent(type, reason, actor);
        QTEST(n.kind(), "kind");
        QTEST(n.headline(), "headline");
        QTEST(n.isChangesRequested(), "changesRequested");
    }

    // The detail tells of a move when there is a destination that differs from the origin. Failing
    // that, only a request for changes has a text of its own, and every other event has no detail.
    void detail_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("detail"); // null: no detail

        const QString none;
        QTest::newRow("moved between columns") << "Review"
                                               << "Done" << none << "Task moved to Done column";
        // An absent origin counts as different from any destination, so this still reads as a
        // move.
        QTest::newRow("entered without a known origin")
            << none << "Done" << none << "Task moved to Done column";
        QTest::newRow("stayed") << "Review"
                                << "Review" << none << none;
        QTest::newRow("left without a destination") << "Review" << none << none << none;
        QTest::newRow("changes requested in place") << "Review"
                                                    << "Review"
                                                    << "Changes requested on PR"
                                                    << "Changes requested";
        QTest::newRow("changes requested without columns") << none << none << "Changes requested on PR"
                                                           << "Changes requested";
        // The move wins over the request for changes, so the detail names the new column.
        QTest::newRow("changes requested with a move") << "Review"
                                                       << "Fixes"
                                                       << "Changes requested on PR"
                                                       << "Task moved to Fixes column";
        // Staying in place gives no detail here, although the reason is a known one: the fallback
        // text belongs to requested changes alone.
        QTest::newRow("merged in place") << "Review"
                                         << "Review"
                                         << "PR merged" << none;
    }

    void detail()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, reason);
        QFETCH(QString, detail);
        BoardNotification n = makeEvent(QStringLiteral("task.moved"), reason, QString());
        n.fromColumn = opt(from);
        n.toColumn = opt(to);
        // Turns the null of the table into an absent value, so a row without detail demands no
        // value at all and would fail on an empty text.
        QCOMPARE(n.detail(), opt(detail));
    }

    // Readable times must carry both a time and a zone, in ISO form with a "T". Whatever else is
    // given becomes the distant past, so date() has a value in each row.
    void date_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QDateTime>("date");

        const QDateTime ten(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
        const QDateTime past = BoardNotification::distantPast();
        // The fraction is kept: .123 adds 123 milliseconds to ten o'clock.
        QTest::newRow("fraction") << "2024-05-01T10:00:00.123Z" << ten.addMSecs(123);
        QTest::newRow("whole seconds") << "2024-05-01T10:00:00Z" << ten;
        // Noon at two hours ahead of UTC is ten o'clock UTC, the same moment as in the row above.
        QTest::newRow("offset") << "2024-05-01T12:00:00+02:00" << ten;
        QTest::newRow("date only") << "2024-05-01" << past;
        QTest::newRow("words") << "yesterday" << past;
        // Without a zone the moment would depend on the local setting of the machine, and the text
        // is treated as unreadable.
        QTest::newRow("no zone") << "2024-05-01T10:00:00" << past;
        QTest::newRow("space for T") << "2024-05-01 10:00:00Z" << past;
        QTest::newRow("empty") << "" << past;
    }

    void date()
    {
        QFETCH(QString, createdAt);
        BoardNotification n = makeEvent(QStringLiteral("task.moved"), QString(), QString());
        n.createdAt = createdAt;
        QTEST(n.date(), "date");
        // Pins the fallback to the first day of year 1, which elapsedTimeInCalendarYears counts
        // from.
        QCOMPARE(BoardNotification::distantPast().date(), QDate(1, 1, 1));
    }

    void decodesEveryMember()
    {
        // Holds every member, plus an e-mail in the actor and an "extra" key that decoding must
        // ignore.
        const BoardNotification n =
            decode(R"({"id":"e1","type":"task.moved","boardId":"b1","boardName":"Roadmap",
            "taskId":"t1","taskTitle":"Fix login","actor":{"id":"u1","name":"Ada","email":"x"},
            "fromColumn":"Review","toColumn":"Done","reason":"PR merged","createdAt":"2024-05-01T10:00:00Z",
            "extra":1})");
        const BoardNotification expected{
            .id = QStringLiteral("e1"),
            .type = QStringLiteral("task.moved"),
            .boardId = QStringLiteral("b1"),
            .boardName = QStringLiteral("Roadmap"),
            .taskId = QStringLiteral("t1"),
            .taskTitle = QStringLiteral("Fix login"),
            .actor = BoardNotification::Actor{QStringLiteral("u1"), QStringLiteral("Ada")},
            .fromColumn = QStringLiteral("Review"),
            .toColumn = QStringLiteral("Done"),
            .reason = QStringLiteral("PR merged"),
            .createdAt = QStringLiteral("2024-05-01T10:00:00Z")};
        QCOMPARE(n, expected);
        // The two records were made in different ways, one decoded and one built by hand, and must
        // still hash alike because they are equal.
        QCOMPARE(qHash(n), qHash(expected));
        // Encoding writes the same keys and decodes to the same record.
        QCOMPARE(decode(QJsonDocument(n.toJson()).toJson()), n);
    }

    void optionalMembersMayBeNullOrMissing()
    {
        // Mixes null members with missing ones, since both must end up absent. The time "x" is
        // accepted as well: decoding takes it as a text, and only date() tries to read it.
        const BoardNotification n = decode(R"({"id":"e1","type":"task.moved","boardId":"b1","boardName":null,
            "actor":null,"reason":null,"taskTitle":"T","createdAt":"x"})");
        QVERIFY(!n.boardName && !n.taskId && !n.actor && !n.fromColumn && !n.toColumn && !n.reason);
        // Absent members are left out, not written as null.
        const QJsonObject json = n.toJson();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
        // order of the members.
        QCOMPARE(json.keys(),
                 QStringList({QStringLiteral("boardId"), QStringLiteral("createdAt"), QStringLiteral("id"),
                              QStringLiteral("taskTitle"), QStringLiteral("type")}));
        // The other event leaves out the members that are null above. That makes no difference to
        // equality, so only the time, "y" against "x", sets the two apart.
        QVERIFY(n !=
                decode(R"({"id":"e1","type":"task.moved","boardId":"b1","taskTitle":"T","createdAt":"y"})"));
    }

    void malformedEventsFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no title") << QByteArray(R"({"id":"e","type":"t","boardId":"b","createdAt":"c"})");
        QTest::newRow("null title") << QByteArray(
            R"({"id":"e","type":"t","boardId":"b","taskTitle":null,"createdAt":"c"})");
        // The actor as a whole is optional, but once present it needs both its name and its id.
        QTest::newRow("actor without name") << QByteArray(
            R"({"id":"e","type":"t","boardId":"b","taskTitle":"T","createdAt":"c","actor":{"id":"u"}})");
        QTest::newRow("actor without id") << QByteArray(
            R"({"id":"e","type":"t","boardId":"b","taskTitle":"T","createdAt":"c","actor":{"name":"A"}})");
        QTest::newRow("numeric board id")
            << QByteArray(R"({"id":"e","type":"t","boardId":7,"taskTitle":"T","createdAt":"c"})");
        QTest::newRow("no time") << QByteArray(R"({"id":"e","type":"t","boardId":"b","taskTitle":"T"})");
        // The task id may be missing or null, but a value of the wrong type is an error and is not
        // read as absent.
        QTest::newRow("task id not a text") << QByteArray(
            R"({"id":"e","type":"t","boardId":"b","taskTitle":"T","createdAt":"c","taskId":3})");
    }

    void malformedEventsFail()
    {
        QFETCH(QByteArray, json);
        // Passes only if this very kind of exception arrives. Decoding without an error fails the
        // row.
        QVERIFY_THROWS_EXCEPTION(DecodingError, decode(json));
    }

    // Each unit is counted in whole steps and rounded down, and the largest unit that fits is
    // shown.
    void elapsedTime_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // The LL suffixes are needed: the column is declared as qint64, and Qt Test rejects row
        // data of another type such as int.
        QTest::newRow("same moment") << 0LL << "now";
        // A negative age puts the event an hour after the present. It reads as "now" and not as a
        // negative count.
        QTest::newRow("clock ahead") << -3600LL << "now";
        QTest::newRow("one second") << 1LL << "1 sec ago";
        QTest::newRow("under a minute") << 59LL << "59 sec ago";
        QTest::newRow("a minute") << 60LL << "1 min ago";
        // One second short of an hour: 3599 seconds hold 59 whole minutes, with 59 seconds
        // dropped.
        QTest::newRow("under an hour") << 3599LL << "59 min ago";
        QTest::newRow("hours") << 3 * 3600LL + 59 << "3 hr ago";
        // One day and several days are worded differently. The other units use a short form that
        // is the same for any count.
        QTest::newRow("a day") << 86400LL << "1 day ago";
        QTest::newRow("days") << 6 * 86400LL << "6 days ago";
        // Fifteen days are two full weeks and a day, and the day is dropped.
        QTest::newRow("weeks") << 15 * 86400LL << "2 wk ago";
        QTest::newRow("months") << 100 * 86400LL << "3 mo ago";
        QTest::newRow("years") << 800 * 86400LL << "2 yr ago";
        // 364 days hold twelve whole months of thirty days, 360 in all, but the calendar has not
        // completed a year. So "12 mo" can appear before "1 yr".
        QTest::newRow("almost a year") << 364 * 86400LL << "12 mo ago";
    }

    void elapsedTime()
    {
        QFETCH(qint64, secondsAgo);
        const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());
        // Subtracting the age gives the time of the event, so the negative row lands after the
        // fixed present.
        QTEST(elapsedText(now.addSecs(-secondsAgo), now), "text");
    }

    void elapsedTimeInCalendarYears()
    {
        const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());
        QCOMPARE(elapsedText(now.addYears(-4), now), QStringLiteral("4 yr ago"));
        // One second short of four calendar years. The span has a leap day, 1461 days in all, so a
        // count in years of 365 days would still say 4 here.
        QCOMPARE(elapsedText(now.addYears(-4).addSecs(1), now), QStringLiteral("3 yr ago"));
        // Going back 365 days lands on 14 December 2025, exactly one calendar year. One day less
        // gives the "12 mo" of the table above.
        QCOMPARE(elapsedText(now.addDays(-365), now), QStringLiteral("1 yr ago"));
        // A time that does not read is the distant past, told as such.
        QCOMPARE(elapsedText(BoardNotification::distantPast(), now), QStringLiteral("2025 yr ago"));
    }

    void scopes()
    {
        using namespace NotificationScopes;
        // The order matters as well as the contents: the single board comes first.
        QCOMPARE(allCases(), QList<NotificationScope>({NotificationScope::board, NotificationScope::all}));
        QCOMPARE(rawValue(NotificationScope::board), QStringLiteral("board"));
        QCOMPARE(rawValue(NotificationScope::all), QStringLiteral("all"));
        QCOMPARE(label(NotificationScope::board), QStringLiteral("This board"));
        QCOMPARE(label(NotificationScope::all), QStringLiteral("All boards"));
        // fromRaw must undo rawValue for both scopes. It takes the exact text only, so a capital,
        // a blank or an empty text gives no scope and no default is put in its place.
        QCOMPARE(fromRaw(QStringLiteral("board")), NotificationScope::board);
        QCOMPARE(fromRaw(QStringLiteral("all")), NotificationScope::all);
        QCOMPARE(fromRaw(QStringLiteral("All")), std::nullopt);
        QCOMPARE(fromRaw(QStringLiteral("")), std::nullopt);
        QCOMPARE(fromRaw(QStringLiteral(" all")), std::nullopt);
    }
};

} // namespace tst_BoardNotification

// As the Q_OBJECT class lives in this source file, the moc output has to be included after it,
// below.
ZELVANE_GUILESS_TEST_MAIN(tst_BoardNotification::TestBoardNotification)
#include "tst_BoardNotification.moc"
