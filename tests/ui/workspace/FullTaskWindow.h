#pragma once

// The full task view of one task, in a window of its own with an overlay
// host, as the app shows it over the board.

#include "core/board/BoardStore.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/OverlayHost.h"
#include "ui/workspace/FullTaskView.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace zelvane {

// What opens task `taskId` of `store` (no task when the store lacks it).
inline FullTaskRequest fullTaskRequest(BoardStore& store, const QString& taskId)
{
    FullTaskRequest request{BoardStoreRef(store), {}, QStringLiteral("Roadmap"), {}};
    for (const Task& task : store.tasks())
        if (task.id == taskId)
            request.task = task;
    return request;
}

// A new `window` of `size` with an overlay host, not shown yet: the layout
// a full task view goes into.
inline QVBoxLayout* hostWindow(std::unique_ptr<QWidget>& window, QSize size)
{
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* box = new QVBoxLayout(window.get());
    box->setContentsMargins(0, 0, 0, 0);
    new OverlayHost(window.get());
    return box;
}

// Shows the view of `request` as `view`, in a new `window` of `size`;
// `onClose` runs when the view asks to close.
inline void showFullTask(
    std::unique_ptr<QWidget>& window, QPointer<FullTaskView>& view, AppState& state,
    const ScreenMakers& makers, const FullTaskRequest& request, std::function<void()> onClose = [] {},
    QSize size = QSize(1300, 900))
{
    QVBoxLayout* box = hostWindow(window, size);
    view = new FullTaskView(state, makers, request, std::move(onClose));
    box->addWidget(view);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

} // namespace zelvane
