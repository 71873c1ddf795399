// Columns and labels of a board.

#include "FakeService.h"
#include "FakeServiceBody.h"

#include <cmath>

namespace zelvane {

namespace {

// checkedColumnType accepts just these values, for createColumn and updateColumn alike.
const QStringList kColumnTypes{QStringLiteral("pull_request"), QStringLiteral("pr_approved"),
                               QStringLiteral("address_issues"), QStringLiteral("pr_closed"),
                               QStringLiteral("pr_merged")};

// "" and null are a normal column.
std::optional<QString> checkedColumnType(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    // The comparison is exact, case included, so "PR_merged" is refused with 400 and the message
    // repeats the value that was sent.
    if (!kColumnTypes.contains(*value))
        FakeBody::refuse(400, QStringLiteral("Unknown column type: ") + *value);
    return value;
}

// "pull_request" is left out on purpose of the rule: it is the type the other four depend on, so
// checkManagedType lets it through on an empty board.
const QStringList kManagedTypes{QStringLiteral("pr_approved"), QStringLiteral("pr_merged"),
                                QStringLiteral("pr_closed"), QStringLiteral("address_issues")};

// The service fills managed columns from pull requests, so it refuses one on a
// board without another pull-request column, unless the column has that type
// already.
void checkManagedType(const FakeServiceState& state, const QString& boardId,
                      const std::optional<QString>& type, const QString& columnId,
                      const std::optional<QString>& currentType)
{
    // Comparing with the current type lets a column that is already managed be renamed or resized
    // after the board's last pull-request column is gone.
    if (!type || !kManagedTypes.contains(*type) || currentType == type)
        return;
    // The column being changed does not count for itself. Turning a board's sole "pull_request"
    // column into "pr_merged" therefore finds no other one and ends in the refusal below.
    for (const FakeColumn& c : state.columnsOf(boardId))
        if (c.id != columnId && c.columnType == QStringLiteral("pull_request"))
            return;
    FakeBody::refuse(400, QStringLiteral("Add a Pull Request column before adding automatic columns"));
}

} // namespace

ScriptedReply FakeService::createColumn(Call& call)
{
    const QJsonObject& body = call.body;
    const FakeBoard& board =
        boardFor(call, FakeBody::text(body, QStringLiteral("boardId")), ownerOnlyColumns);
    FakeColumn column;
    column.boardId = board.id;
    column.name = FakeBody::nonBlankText(body, QStringLiteral("name"));
    // The outer optional tells whether the member was sent, the inner one whether it holds text.
    // An absent color keeps the default of FakeColumn, while JSON null stores "no color".
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("color")))
        column.color = *v;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("columnType")))
        column.columnType = checkedColumnType(*v);
    column.requiresPr = FakeBody::boolean(body, QStringLiteral("requiresPr")).value_or(false);
    // Runs before addColumn, so a refused column never reaches the state. The column is not stored
    // yet and has neither an id nor an earlier type to pass.
    checkManagedType(state, board.id, column.columnType, QString(), std::nullopt);
    const QString id = addColumn(column);
    // The reply is built from the stored column, looked up again by its id, so it carries whatever
    // addColumn filled in.
    return jsonReply(state.column(id)->toJson(), 201);
}

// Changes the members that were sent and keeps the rest. All reading and checking is done on a
// copy, which replaces the stored column in one assignment at the end.
ScriptedReply FakeService::updateColumn(Call& call)
{
    const QJsonObject& body = call.body;
    const QString id = FakeBody::text(body, QStringLiteral("id"));
    FakeColumn* stored = state.column(id);
    if (!stored)
        return errorReply(404, QStringLiteral("Column not found"));
    boardFor(call, stored->boardId, ownerOnlyColumns);
    // FakeBody refuses by throwing, possibly after several members have been read. Working on a
    // copy means that a good name followed by a bad width changes nothing.
    FakeColumn c = *stored;
    if (body.contains(QStringLiteral("name")))
        c.name = FakeBody::nonBlankText(body, QStringLiteral("name"));
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("color")))
        c.color = *v;
    if (const auto v = FakeBody::nullableText(body, QStringLiteral("columnType")))
        c.columnType = checkedColumnType(*v);
    // Called even when columnType was not sent. The type then equals the stored one and passes at
    // once.
    checkManagedType(state, c.boardId, c.columnType, c.id, stored->columnType);
    // An absent requiresPr keeps its value, but JSON null turns it off, because boolean() gives
    // nullopt for null.
    if (body.contains(QStringLiteral("requiresPr")))
        c.requiresPr = FakeBody::boolean(body, QStringLiteral("requiresPr")).value_or(false);
    // Pairs each JSON key with a pointer to its field, so the four targets share one rule: absent
    // keeps, null clears, text sets. The text is stored without checking that such a column
    // exists.
    for (auto [key, field] :
         {std::pair{QStringLiteral("moveToColumnOnApproved"), &FakeColumn::moveToColumnOnApproved},
          std::pair{QStringLiteral("moveToColumnOnMerge"), &FakeColumn::moveToColumnOnMerge},
          std::pair{QStringLiteral("moveToColumnOnClosed"), &FakeColumn::moveToColumnOnClosed},
          std::pair{QStringLiteral("moveToColumnOnRequestChanges"),
                    &FakeColumn::moveToColumnOnRequestChanges}})
        if (const auto v = FakeBody::nullableText(body, key))
            c.*field = *v;
    if (body.contains(QStringLiteral("order"))) {
        const auto order = FakeBody::number(body, QStringLiteral("order"));
        // number() gives nullopt for JSON null, so null is refused here, unlike for width or x
        // below. 2.0 passes as 2, and 2.5 is refused.
        if (!order || *order != std::floor(*order))
            return errorReply(400, QStringLiteral("order must be a whole number"));
        c.order = static_cast<qint64>(*order);
    }
    // number() returns nullopt both for an absent member and for null. Asking contains() first
    // keeps the two apart: null clears the field and an absent member leaves it alone.
    for (auto [key, field] :
         {std::pair{QStringLiteral("width"), &FakeColumn::width},
          std::pair{QStringLiteral("height"), &FakeColumn::height},
          std::pair{QStringLiteral("x"), &FakeColumn::x}, std::pair{QStringLiteral("y"), &FakeColumn::y}})
        if (body.contains(key))
            c.*field = FakeBody::number(body, key);
    *stored = c;
    return jsonReply(stored->toJson());
}

ScriptedReply FakeService::deleteColumn(Call& call)
{
    const QString id = call.query(QStringLiteral("id"));
    const FakeColumn* column = state.column(id);
    if (!column)
        return errorReply(404, QStringLiteral("Column not found"));
    boardFor(call, column->boardId, ownerOnlyColumns);
    // Tasks still in the column go with it.
    QStringList taskIds;
    // Comments know their task by id alone, so the ids have to be collected while the tasks are
    // still in the state.
    for (const FakeTask& t : state.tasks)
        if (t.columnId == id)
            taskIds.append(t.id);
    state.comments.removeIf([&](const FakeComment& c) { return taskIds.contains(c.taskId); });
    state.tasks.removeIf([&](const FakeTask& t) { return t.columnId == id; });
    // The column pointer refers to an element of this list and must not be used once the element
    // is removed. The lambdas compare with the separate id string instead.
    state.columns.removeIf([&](const FakeColumn& c) { return c.id == id; });
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

ScriptedReply FakeService::createLabel(Call& call)
{
    const QJsonObject& body = call.body;
    // Passes false where the column handlers pass ownerOnlyColumns, so labels do not follow that
    // setting.
    const FakeBoard& board = boardFor(call, FakeBody::text(body, QStringLiteral("boardId")), false);
    const QString id = addLabel(board.id, FakeBody::nonBlankText(body, QStringLiteral("name")),
                                FakeBody::text(body, QStringLiteral("color")));
    return jsonReply(state.label(id)->toJson(), 201);
}

ScriptedReply FakeService::updateLabel(Call& call)
{
    const QJsonObject& body = call.body;
    FakeLabel* label = state.label(FakeBody::text(body, QStringLiteral("id")));
    if (!label)
        return errorReply(404, QStringLiteral("Label not found"));
    boardFor(call, label->boardId, false);
    // As in updateColumn, the edits go to a copy, so a bad color after a good name leaves the
    // label as it was. JSON null is refused for both members, since neither can be cleared.
    FakeLabel l = *label;
    if (body.contains(QStringLiteral("name")))
        l.name = FakeBody::nonBlankText(body, QStringLiteral("name"));
    if (body.contains(QStringLiteral("color")))
        l.color = FakeBody::text(body, QStringLiteral("color"));
    *label = l;
    return jsonReply(label->toJson());
}

ScriptedReply FakeService::deleteLabel(Call& call)
{
    const QString id = call.query(QStringLiteral("id"));
    const FakeLabel* label = state.label(id);
    if (!label)
        return errorReply(404, QStringLiteral("Label not found"));
    boardFor(call, label->boardId, false);
    // Tasks refer to labels by id, so the id is taken off every task too; otherwise they would go
    // on naming a label that no longer exists.
    for (FakeTask& t : state.tasks)
        t.labels.removeAll(id);
    state.labels.removeIf([&](const FakeLabel& l) { return l.id == id; });
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

} // namespace zelvane
