#include "ui/markdown/MarkdownUploads.h"

#include "core/files/UploadEndpoints.h"
#include "core/markdown/MarkdownSnippets.h"
#include "core/markdown/UploadResult.h"

namespace zelvane {

MarkdownUploads::MarkdownUploads(APIClient& api, QObject* parent) : QObject(parent), m_api(api) {}

void MarkdownUploads::start(QList<PendingUpload> files)
{
    if (files.isEmpty())
        return;
    if (m_runningBatches++ == 0)
        emit runningChanged(true);
    m_requests.start(run(std::move(files)));
}

QCoro::Task<void> MarkdownUploads::run(QList<PendingUpload> files)
{
    // Taken now: every file of the batch goes out in the name of whoever
    // started it, or not at all.
    const UploadEndpoints uploads(m_api);
    for (const PendingUpload& file : std::as_const(files)) {
        try {
            const UploadResult result = co_await m_requests.settle(uploads.upload(file));
            emit uploaded(MarkdownSnippets::uploadMarkdown(file.name, result));
        } catch (const std::exception&) {
            emit failed(file.name + QStringLiteral(": ") + Log::describe(std::current_exception()));
        }
    }
    if (--m_runningBatches == 0)
        emit runningChanged(false);
}

} // namespace zelvane
