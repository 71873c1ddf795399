/*
 * Turns a board drag into JSON text and back, and lets a drop through only when that text equals
 * the store's own active drag. A drop runs in two steps: the check and the copying of the text
 * happen during the drop event, and a queued call then parses the text again, compares it again
 * and runs the action. The store holds the state both steps share: the active drag and the set of
 * sessions being completed.
 */
#include "core/board/BoardDrag.h"

#include "core/board/BoardStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPointer>

namespace zelvane {

QString BoardDragPayload::kindName(Kind kind)
{
    return kind == Kind::column ? QStringLiteral("column") : QStringLiteral("task");
}

QByteArray BoardDragPayload::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), kindName(kind));
    object.insert(QStringLiteral("boardId"), boardId);
    object.insert(QStringLiteral("id"), id);
    // Upper case is only the written form: fromJson() parses the text to a QUuid, so letter case
    // plays no part when payloads are compared.
    object.insert(QStringLiteral("session"), session.toString(QUuid::WithoutBraces).toUpper());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<BoardDragPayload> BoardDragPayload::fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue kind = object.value(QLatin1String("kind"));
    const QJsonValue boardId = object.value(QLatin1String("boardId"));
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue session = object.value(QLatin1String("session"));
    // A missing member reads as undefined, which is not a string, so this one test covers absent
    // and wrongly typed members; an empty id still passes.
    if (!kind.isString() || !boardId.isString() || !id.isString() || !session.isString())
        return std::nullopt;
    BoardDragPayload payload;
    if (kind.toString() == QLatin1String("task"))
        payload.kind = Kind::task;
    else if (kind.toString() == QLatin1String("column"))
        payload.kind = Kind::column;
    else
        return std::nullopt;
    // Exactly the 36-character form: QUuid would also take braces. QUuid
    // reads unreadable text as the nil UUID, which is itself a valid text.
    const QString sessionText = session.toString();
    payload.session = QUuid::fromString(sessionText);
    if (sessionText.size() != 36 ||
        (payload.session.isNull() && sessionText != QLatin1String("00000000-0000-0000-0000-000000000000")))
        return std::nullopt;
    payload.boardId = boardId.toString();
    payload.id = id.toString();
    return payload;
}

const QStringList& BoardDrag::types()
{
    static const QStringList formats{QStringLiteral("text/plain")};
    return formats;
}

namespace {

std::optional<BoardDragPayload> payloadOf(const QMimeData* data)
{
    if (!data || !data->hasText())
        return std::nullopt;
    return BoardDragPayload::fromJson(data->text().toUtf8());
}

} // namespace

bool BoardDrag::accepts(const QMimeData* data, const BoardStore* store)
{
    // The test for an active drag has to come before the comparison below, which dereferences it.
    if (!store || store->pendingWrites() != 0 || !store->activeDrag())
        return false;
    const std::optional<BoardDragPayload> payload = payloadOf(data);
    return payload && *payload == *store->activeDrag();
}

bool BoardDrag::performDrop(const QMimeData* data, BoardStore* store, Action action)
{
    if (!accepts(data, store))
        return false;
    // Copied by value, because the store's active drag may be cleared or replaced before the
    // queued call runs.
    const BoardDragPayload expected = *store->activeDrag();
    const QByteArray text = data->text().toUtf8();
    // Completed from the event loop, after the drop event (and the drag's
    // nested loop) are done, as a separate step that re-checks the drag.
    store->m_completingDrops.insert(expected.session);
    QPointer<BoardStore> guard(store);
    QMetaObject::invokeMethod(
        store,
        [guard, text, expected, action = std::move(action)] {
            if (guard)
                completeDrop(text, expected, guard.data(), action);
        },
        Qt::QueuedConnection);
    return true;
}

bool BoardDrag::completeDrop(const QByteArray& text, const BoardDragPayload& expected, BoardStore* store,
                             const Action& action)
{
    // The action is the caller's code and could destroy the store, so after it has run the store
    // is reached only through this guard.
    QPointer<BoardStore> guard(store);
    store->m_completingDrops.remove(expected.session);
    bool result = false;
    const std::optional<BoardDragPayload> payload = BoardDragPayload::fromJson(text);
    if (payload && *payload == expected && store->activeDrag() == expected && action)
        result = action(payload->kind);
    // A new gesture started meanwhile has another session, compares unequal here and stays active.
    if (guard && guard->activeDrag() == expected)
        guard->setActiveDrag(std::nullopt);
    return result;
}

} // namespace zelvane
