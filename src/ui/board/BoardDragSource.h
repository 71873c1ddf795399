#pragma once

#include "core/board/BoardDrag.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>

class QDrag;

namespace zelvane {

class BoardStore;

// Starts the drag of a task card or a column. A teammate's change reloads
// the board while the drag's own event loop runs, and the reload may delete
// the column the drag began in, or the whole board screen; so nothing of
// the drag belongs to a widget. The drag is the application's, it keeps the
// board's store until it ends, and its loop runs from the event loop once
// the mouse event that began it is done, not from inside the widget that
// received that event.
namespace BoardDragSource {

void start(BoardStore& store, BoardDragPayload::Kind kind, const QString& id, const QPixmap& image,
           QPoint hotSpot);

// Runs a started drag instead of QDrag::exec. A Wayland compositor without a
// pointer (a headless one) has no seat to run a drag on, so tests put the
// drag's course here: what the compositor would send while it runs.
using DragRunner = std::function<void(QDrag&)>;
DragRunner& dragRunner();

} // namespace BoardDragSource

} // namespace zelvane
