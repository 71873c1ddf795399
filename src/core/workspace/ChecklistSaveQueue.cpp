#include "core/workspace/ChecklistSaveQueue.h"

#include "core/async/Detached.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"

#include <QJsonObject>

namespace zelvane {

ChecklistSaveQueue::ChecklistSaveQueue(QObject* parent) : QObject(parent) {}

void ChecklistSaveQueue::save(BoardStore* store, const QString& taskId, QJsonArray list)
{
    m_waiting = std::move(list);
    if (!m_saving)
        runDetached(this, run(QPointer<BoardStore>(store), taskId), {}, lcBoard());
}

QCoro::Task<void> ChecklistSaveQueue::run(QPointer<BoardStore> store, QString taskId)
{
    QPointer<ChecklistSaveQueue> self(this);
    m_saving = true;
    while (m_waiting) {
        const QJsonArray list = *m_waiting;
        m_waiting.reset();
        if (!store)
            break;
        std::optional<QString> failure;
        QJsonObject fields;
        fields.insert(QStringLiteral("checklist"), list);
        emit sending();
        try {
            co_await store->updateTask(taskId, fields);
        } catch (const APIError& error) {
            failure = error.description();
        }
        if (!self)
            co_return;
        if (failure) {
            m_waiting.reset();
            m_saving = false;
            emit failed(*failure);
            co_return;
        }
    }
    m_saving = false;
    emit finished();
}

} // namespace zelvane
