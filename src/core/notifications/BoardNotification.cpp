/*
 * Converts board events from and to JSON and derives what the activity list shows about them.
 * kind() is the centre of the derived part: it combines type and reason into one outcome, which
 * headline() turns into a verb and isChangesRequested() tests for detail(). date() reads createdAt
 * on demand, so the text stays as received and is written back unaltered by toJson(). Nothing is
 * cached, and the derived values follow the members at each call.
 */
#include "core/notifications/BoardNotification.h"

#include "core/api/FlexibleDate.h"
#include "core/model/ModelHash.h"
#include "core/platform/Tr.h"

#include <QTimeZone>

namespace zelvane {

namespace {

const QString movedType = QStringLiteral("task.moved");
const QString changesRequestedKind = QStringLiteral("task.changes_requested");

void putOptional(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

} // namespace

BoardNotification::Actor BoardNotification::Actor::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return Actor{.id = o.required<QString>(u"id"), .name = o.required<QString>(u"name")};
}

QJsonObject BoardNotification::Actor::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}

BoardNotification BoardNotification::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return BoardNotification{
        .id = o.required<QString>(u"id"),
        .type = o.required<QString>(u"type"),
        .boardId = o.required<QString>(u"boardId"),
        .boardName = o.optional<QString>(u"boardName"),
        .taskId = o.optional<QString>(u"taskId"),
        .taskTitle = o.required<QString>(u"taskTitle"),
        .actor = o.optional<Actor>(u"actor"),
        .fromColumn = o.optional<QString>(u"fromColumn"),
        .toColumn = o.optional<QString>(u"toColumn"),
        .reason = o.optional<QString>(u"reason"),
        .createdAt = o.required<QString>(u"createdAt"),
    };
}

QJsonObject BoardNotification::toJson() const
{
    // These are the members fromJson() requires, so they are written unconditionally and the
    // object can be decoded again.
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("type"), type},
                  {QStringLiteral("boardId"), boardId},
                  {QStringLiteral("taskTitle"), taskTitle},
                  {QStringLiteral("createdAt"), createdAt}};
    putOptional(o, "boardName", boardName);
    putOptional(o, "taskId", taskId);
    if (actor)
        o.insert(QLatin1String("actor"), actor->toJson());
    putOptional(o, "fromColumn", fromColumn);
    putOptional(o, "toColumn", toColumn);
    putOptional(o, "reason", reason);
    return o;
}

QDateTime BoardNotification::distantPast()
{
    // Lies before 1970, the earliest last look that the store reads from its settings, so the
    // strict "newer than" test in isUnread() fails for an undated event.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime BoardNotification::date() const
{
    return flexibleDate(createdAt).value_or(distantPast());
}

QString BoardNotification::kind() const
{
    // Only a move is refined; a type that already names an outcome, or one unknown here, comes
    // back unchanged.
    if (type != movedType)
        return type;
    if (!reason)
        return movedType;
    // Whole, case-sensitive matches only: the service's own wording.
    static const std::pair<QString, QString> outcomes[] = {
        {QStringLiteral("PR approved"), QStringLiteral("task.approved")},
        {QStringLiteral("PR merged"), QStringLiteral("task.merged")},
        {QStringLiteral("PR closed without merging"), QStringLiteral("task.closed")},
        {QStringLiteral("Changes requested on PR"), changesRequestedKind},
    };
    // "PR merged" gives "task.merged"; "pr merged" or an unknown reason falls through to
    // "task.moved".
    for (const auto& [text, outcome] : outcomes)
        if (*reason == text)
            return outcome;
    return movedType;
}

bool BoardNotification::isChangesRequested() const
{
    // Also true for an event whose type is itself "task.changes_requested", since kind() passes
    // such a type through.
    return kind() == changesRequestedKind;
}

QString BoardNotification::headline() const
{
    QString who;
    // A named actor wins over the reason: with actor "Ada" and reason "PR merged" the untranslated
    // line reads "Ada merged", and without the actor "GitHub sync merged".
    if (actor)
        who = actor->name;
    else if (!reason)
        who = Tr::tr("Someone");
    else // a move with a cause and nobody behind it came from the pull-request sync
        who = Tr::tr("GitHub sync");

    const QString k = kind();
    // Stays in place for a plain move and for every kind not listed below.
    QString verb = QStringLiteral("moved");
    if (k == QLatin1String("task.approved"))
        verb = Tr::tr("approved");
    else if (k == changesRequestedKind)
        verb = Tr::tr("requested changes to");
    else if (k == QLatin1String("task.merged"))
        verb = Tr::tr("merged");
    else if (k == QLatin1String("task.closed"))
        verb = Tr::tr("closed");
    return who + QLatin1Char(' ') + verb;
}

std::optional<QString> BoardNotification::detail() const
{
    // A change of column wins over the review outcome. An absent fromColumn counts as different,
    // so toColumn "Done" alone gives "Task moved to Done column", while "Done" to "Done" goes on
    // to the next test.
    if (toColumn && toColumn != fromColumn)
        return Tr::tr("Task moved to ") + *toColumn + Tr::tr(" column");
    if (isChangesRequested())
        return Tr::tr("Changes requested");
    return std::nullopt;
}

size_t qHash(const BoardNotification::Actor& actor, size_t seed)
{
    return hashFields(seed, actor.id, actor.name);
}

size_t qHash(const BoardNotification& n, size_t seed)
{
    return hashFields(seed, n.id, n.type, n.boardId, n.boardName, n.taskId, n.taskTitle, n.actor,
                      n.fromColumn, n.toColumn, n.reason, n.createdAt);
}

} // namespace zelvane
