#pragma once

#include "core/board/PendingUpload.h"
#include "core/files/FileImport.h"
#include "core/files/UploadEndpoints.h"
#include "core/model/Task.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zelvane {

class APIClient;
class BoardStore;
class ZVSpinner;

// The attachments of one task: each file's name opens it, its size shows
// when known; someone who may edit the task adds files (button or drop) and
// removes them. Uploads and removals go to the service directly, at most
// three uploads at a time; each success reloads the board, whose new copy
// of the task the owner hands back with setTask().
class TaskAttachmentsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxConcurrentUploads = 3;

    TaskAttachmentsView(Task task, BoardStore& store, bool canEdit, QWidget* parent = nullptr,
                        APIClient* api = nullptr);

    void setTask(const Task& task);
    void setCanEdit(bool canEdit);
    // Uploads not finished yet (queued or sending).
    int uploading() const { return int(m_queue.size()) + m_sending; }

    void upload(const QList<PendingUpload>& files);
    void remove(const TaskAttachment& attachment);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void startUploads();
    static QCoro::Task<void> send(QPointer<TaskAttachmentsView> self, QPointer<BoardStore> store,
                                  UploadEndpoints files, QString taskId, PendingUpload file);
    // Uploads what a reading gives once it is done, and names the files it
    // could not read on the error line.
    void uploadWhenRead(QCoro::Task<FileImport::Result> reading);
    void setTargeted(bool targeted);
    void setError(std::optional<QString> text);
    void updateBusy();

    Task m_task;
    QPointer<BoardStore> m_store;
    APIClient& m_api;
    bool m_canEdit;
    QList<PendingUpload> m_queue;
    int m_sending = 0;
    std::optional<QString> m_errorText;
    bool m_targeted = false;

    QVBoxLayout* m_rows;
    QWidget* m_addRow;
    ZVSpinner* m_spinner;
    QLabel* m_empty;
    QLabel* m_error;
};

} // namespace zelvane
