/*
 * Sends files to the service and lets PictureHosts learn where the service put them. The two
 * uploads follow one path: copy the client, await the reply, hand the base URL and the returned
 * address to the shared PictureHosts, then return the reply. Removal only forwards to the client.
 */
#include "core/files/UploadEndpoints.h"

#include "core/api/APIClient.h"
#include "core/media/PictureHosts.h"

namespace zelvane {

namespace {

const QString fileField = QStringLiteral("file");

} // namespace

QString UploadEndpoints::attachmentsPath(const QString& taskId)
{
    return QStringLiteral("/api/brevant/tasks/") + APIClient::segment(taskId) +
           QStringLiteral("/attachments");
}

// Each call copies what it needs before its first suspension: the endpoints
// value need not outlive it.
QCoro::Task<UploadResult> UploadEndpoints::upload(const PendingUpload& file) const
{
    // This copy lives in the coroutine frame, so it can still be used after the co_await. Past
    // that point m_api and file may be gone, and only api and the reply may be touched.
    const SessionClient api = m_api;
    UploadResult result = co_await api.upload<UploadResult>(QStringLiteral("/api/uploads"), fileField,
                                                            file.name, file.mimeType, file.data);
    // A failed upload throws out of the co_await above, so a host is learned only from a reply
    // that arrived.
    PictureHosts::shared().learnUpload(api.client().baseURL(), result.url);
    co_return result;
}

QCoro::Task<AttachmentResponse> UploadEndpoints::addAttachment(const QString& taskId,
                                                               const PendingUpload& file) const
{
    const SessionClient api = m_api;
    AttachmentResponse reply = co_await api.upload<AttachmentResponse>(attachmentsPath(taskId), fileField,
                                                                       file.name, file.mimeType, file.data);
    PictureHosts::shared().learnUpload(api.client().baseURL(), reply.attachment.fileUrl);
    co_return reply;
}

QCoro::Task<void> UploadEndpoints::removeAttachment(const QString& taskId, const QString& attachmentId) const
{
    APIClient::Query query;
    query.insert(QStringLiteral("attachmentId"), attachmentId);
    // Not a coroutine: the path and query are built at the call, and the caller gets the client's
    // own task.
    return m_api.deleteRequest(attachmentsPath(taskId), query);
}

} // namespace zelvane
