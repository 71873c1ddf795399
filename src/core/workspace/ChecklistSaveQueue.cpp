#include "core/workspace/ChecklistSaveQueue.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"

#include <QJsonObject>

namespace zelvane {

ChecklistSaveQueue::ChecklistSaveQueue(QObject* parent) : QObject(parent) {}

void ChecklistSaveQueue::save(BoardStore& store, const QString& taskId, QJsonArray list)
{
    m_waiting = std::move(list);
    if (m_saving)
        return;
    m_saving = true;
    m_requests.start(run(&store, taskId), [this](const std::exception_ptr& e) { fail(e); });
}

QCoro::Task<void> ChecklistSaveQueue::run(BoardStore* store, QString taskId)
{
    while (m_waiting) {
        const QJsonArray list = *m_waiting;
        m_waiting.reset();
        QJsonObject fields;
        fields.insert(QStringLiteral("checklist"), list);
        emit sending();
        co_await m_requests.settle(store->updateTask(taskId, fields));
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
