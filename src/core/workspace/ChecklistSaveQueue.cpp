#include "core/workspace/ChecklistSaveQueue.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"

#include <QJsonObject>

namespace zelvane {

ChecklistSaveQueue::ChecklistSaveQueue(QObject* parent) : QObject(parent) {}

void ChecklistSaveQueue::save(BoardStore& store, const QString& taskId, QJsonArray list, QJsonArray base)
{
    m_waiting = std::move(list);
    // While a list is on its way, the view's copy is older than it.
    if (!m_saving)
        m_base = std::move(base);
    if (m_saving)
        return;
    m_saving = true;
    m_requests.start(run(&store, taskId), [this](const std::exception_ptr& e) { fail(e); });
}

QCoro::Task<void> ChecklistSaveQueue::run(BoardStore* store, QString taskId)
{
    while (m_waiting) {
        const QString key = QStringLiteral("checklist");
        // (Built apart: GCC 12 cannot take a braced list inside a co_await.)
        QJsonObject fields, base;
        fields.insert(key, *m_waiting);
        base.insert(key, m_base);
        m_waiting.reset();
        emit sending();
        const TaskListMerge merged =
            co_await m_requests.settle(store->updateTaskLists(taskId, std::move(fields), std::move(base)));
        m_base = merged.fields().value(key).toArray();
        emit saved(m_base, merged.line());
    }
    m_saving = false;
    emit finished();
}

void ChecklistSaveQueue::fail(const std::exception_ptr& error)
{
    m_waiting.reset();
    m_saving = false;
    emit failed(Log::describe(error));
}

} // namespace zelvane
