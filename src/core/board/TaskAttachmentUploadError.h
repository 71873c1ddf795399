#pragma once

#include "core/api/APIError.h"
#include "core/board/PendingUpload.h"

#include <QString>

namespace zelvane {

// Task creation failed at one of its file uploads after the task itself was
// created. It reads as the upload's own error; callers that can tell it apart
// learn the new task's id and the file that failed, so a retry uploads the
// remaining files instead of creating the task again.
class TaskAttachmentUploadError : public APIError {
public:
    TaskAttachmentUploadError(const APIError& cause, QString taskId, PendingUpload failedUpload,
                              int uploadedCount)
        : APIError(cause), m_taskId(std::move(taskId)), m_failedUpload(std::move(failedUpload)),
          m_uploadedCount(uploadedCount)
    {
    }

    const QString& taskId() const { return m_taskId; }
    const PendingUpload& failedUpload() const { return m_failedUpload; }
    // The files before the failed one, which are stored with the task.
    int uploadedCount() const { return m_uploadedCount; }

private:
    QString m_taskId;
    PendingUpload m_failedUpload;
    int m_uploadedCount;
};

} // namespace zelvane
