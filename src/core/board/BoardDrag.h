#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class QMimeData;

namespace zelvane {

class BoardStore;

// What one drag of a task card or a column carries: the dragged item and a
// fresh session per gesture, so that two drags of the same item differ.
// It travels as compact JSON in the drag's plain text.
struct BoardDragPayload {
    enum class Kind { task, column };

    Kind kind = Kind::task;
    QString boardId;
    QString id;
    QUuid session = QUuid::createUuid();

    // {"kind","boardId","id","session"}, compact; the session in upper case.
    QByteArray toJson() const;
    // All four members required, "kind" one of the two names, "session" a
    // UUID in either case; other members are ignored. Anything else is none.
    static std::optional<BoardDragPayload> fromJson(const QByteArray& json);

    static QString kindName(Kind kind);

    friend bool operator==(const BoardDragPayload&, const BoardDragPayload&) = default;
};

// The drop rules of board drags. A drop target asks accepts() while the drag
// hovers and hands the drop to performDrop(); the action runs later, on the
// event loop, and only for the store's own current drag.
class BoardDrag {
public:
    BoardDrag() = delete;

    using Action = std::function<bool(BoardDragPayload::Kind)>;

    // The drag's data formats: plain text only.
    static const QStringList& types();

    // True while no write is pending, the store has an active drag, and the
    // dragged text is that drag's payload. Text from other applications (or
    // an earlier gesture) is never accepted: accepting it could make its
    // source delete it.
    static bool accepts(const QMimeData* data, const BoardStore* store);

    // Takes the drop when accepts() holds: reads the text now (the data does
    // not outlive the drop event) and completes it from the event loop.
    static bool performDrop(const QMimeData* data, BoardStore* store, Action action);

    // Runs `action` when `text` is the payload `expected` and the store's
    // active drag is still `expected`; returns the action's result, else
    // false. Always clears the active drag when it is still `expected`.
    static bool completeDrop(const QByteArray& text, const BoardDragPayload& expected, BoardStore* store,
                             const Action& action);
};

} // namespace zelvane
