#include "ui/markdown/MarkdownUploads.h"

#include "core/files/UploadEndpoints.h"
#include "core/markdown/MarkdownSnippets.h"
#include "core/markdown/UploadResult.h"

#include <utility>

namespace zelvane {

MarkdownUploads::MarkdownUploads(APIClient& api, QObject* parent) : QObject(parent), m_api(api) {}

void MarkdownUploads::start(QList<PendingUpload> files)
{
    if (files.isEmpty())
        return;
    m_waiting += int(files.size());
    if (m_runningBatches++ == 0)
        emit runningChanged(true);
    m_requests.start(run(std::move(files)));
}

int MarkdownUploads::cancelWaitingFiles()
{
    const int cancelled = std::exchange(m_waiting, 0);
    if (cancelled > 0)
        ++m_cancels;
    return cancelled;
}

QCoro::Task<void> MarkdownUploads::run(QList<PendingUpload> files)
{
    // Taken now: every file of the batch goes out in the name of whoever
    // started it, or not at all.
    const UploadEndpoints uploads(m_api);
    const quint64 cancels = m_cancels;
    for (const PendingUpload& file : std::as_const(files)) {
        // The rest of the batch was cancelled (and counted) meanwhile.
        if (cancels != m_cancels)
            break;
        --m_waiting;
        ++m_sending;
        try {
            const UploadResult result = co_await m_requests.settle(uploads.upload(file));
            --m_sending;
            emit uploaded(MarkdownSnippets::uploadMarkdown(file.name, result));
        } catch (const std::exception&) {
            --m_sending;
            emit failed(file.name + QStringLiteral(": ") + Log::describe(std::current_exception()));
        }
    }
    if (--m_runningBatches == 0)
        emit runningChanged(false);
}

} // namespace zelvane
