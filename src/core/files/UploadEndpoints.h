#pragma once

#include "core/api/SessionClient.h"
#include "core/board/PendingUpload.h"
#include "core/markdown/UploadResult.h"
#include "core/model/TaskAttachment.h"

#include <QCoroTask>
#include <QString>

namespace zelvane {

// The service's file endpoints, paths and fields in one place: a file put
// into markdown text, and the attachments of a task. A small value holding
// the client as the session it was made in sees it; the calls it starts do
// not need it to outlive them. Every call throws APIError. The hosts the
// replies name are where the service keeps files: pictures from them load by
// themselves (PictureHosts).
class UploadEndpoints {
public:
    explicit UploadEndpoints(SessionClient api) : m_api(api) {}

    // The session the files are sent for.
    const SessionClient& session() const { return m_api; }

    // Stores a file for a link in markdown text.
    QCoro::Task<UploadResult> upload(const PendingUpload& file) const;

    QCoro::Task<AttachmentResponse> addAttachment(const QString& taskId, const PendingUpload& file) const;
    QCoro::Task<void> removeAttachment(const QString& taskId, const QString& attachmentId) const;

    static QString attachmentsPath(const QString& taskId);

private:
    SessionClient m_api;
};

} // namespace zelvane
