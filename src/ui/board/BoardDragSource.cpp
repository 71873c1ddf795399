#include "ui/board/BoardDragSource.h"

#include "core/board/BoardStore.h"

#include <QDrag>
#include <QGuiApplication>
#include <QTimer>

namespace zelvane {

BoardDragSource::DragRunner& BoardDragSource::dragRunner()
{
    static DragRunner runner;
    return runner;
}

void BoardDragSource::start(BoardStore& store, BoardDragPayload::Kind kind, const QString& id,
                            const QPixmap& image, QPoint hotSpot)
{
    auto* drag = new QDrag(qApp);
    drag->setMimeData(store.beginDrag(kind, id));
    drag->setPixmap(image);
    drag->setHotSpot(hotSpot);
    const std::optional<BoardDragPayload> payload = store.activeDrag();
    QTimer::singleShot(0, drag, [drag, store = BoardStoreRef(store), payload] {
        // A button let go before this pass began ended the gesture: a drag
        // started now would wait for a release that already came.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            if (const DragRunner& runner = dragRunner())
                runner(*drag);
            else
                drag->exec(Qt::MoveAction);
        }
        if (payload)
            store->finishDrag(*payload);
        drag->deleteLater();
    });
}

} // namespace zelvane
