#include "core/files/UploadEndpoints.h"

#include "core/api/APIClient.h"

namespace zelvane {

namespace {

const QString fileField = QStringLiteral("file");

} // namespace

QString UploadEndpoints::attachmentsPath(const QString& taskId)
{
    return QStringLiteral("/api/brevant/tasks/") + APIClient::segment(taskId) +
           QStringLiteral("/attachments");
}

QCoro::Task<UploadResult> UploadEndpoints::upload(const PendingUpload& file) const
{
    return m_api.upload<UploadResult>(QStringLiteral("/api/uploads"), fileField, file.name, file.mimeType,
                                      file.data);
}

QCoro::Task<AttachmentResponse> UploadEndpoints::addAttachment(const QString& taskId,
                                                               const PendingUpload& file) const
{
    return m_api.upload<AttachmentResponse>(attachmentsPath(taskId), fileField, file.name, file.mimeType,
                                            file.data);
}

QCoro::Task<void> UploadEndpoints::removeAttachment(const QString& taskId, const QString& attachmentId) const
{
    APIClient::Query query;
    query.insert(QStringLiteral("attachmentId"), attachmentId);
    return m_api.deleteRequest(attachmentsPath(taskId), query);
}

} // namespace zelvane
