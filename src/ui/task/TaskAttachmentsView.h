#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/PendingUpload.h"
#include "core/files/FileImport.h"
#include "core/model/Task.h"

#include <QList>
#include <QWidget>
#include <optional>

class QLabel;

namespace zelvane {

class AttachmentUploadQueue;
class BoardStore;
class ErrorLine;
class LazyRowList;
class UploadEndpoints;
class Spinner;

// The attachments of one task: each file's name opens it, its size shows
// when known; someone who may edit the task adds files (button or drop) and
// removes them. Uploads and removals go to the service directly; each
// success reloads the board, whose new copy of the task the owner hands back
// with setTask(). Uploads run in the app's queue (at most three at a time),
// so the files a user chose are sent to their end even when the list leaves
// the screen; the spinner shows while any upload of the task is unfinished.
class TaskAttachmentsView : public QWidget {
    Q_OBJECT

public:
    TaskAttachmentsView(Task task, BoardStore& store, bool canEdit, AttachmentUploadQueue& uploads,
                        QWidget* parent = nullptr);

    void setTask(const Task& task);
    void setCanEdit(bool canEdit);

    void upload(const QList<PendingUpload>& files);
    void remove(const TaskAttachment& attachment);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* makeRow(const TaskAttachment& attachment);
    // Uploads what a reading gives once it is done, and names the files it
    // could not read on the error line. Files the user chose are uploaded
    // even when the list has gone meanwhile.
    void uploadWhenRead(QCoro::Task<FileImport::Result> reading);
    QCoro::Task<void> readThenUpload(QCoro::Task<FileImport::Result> reading);
    // The removal, then a reload of the board while its store is still
    // there: both run to their end whatever happens to the list.
    static QCoro::Task<void> removeThenReload(QPointer<BoardStore> store, UploadEndpoints files,
                                              QString taskId, QString attachmentId);
    void setTargeted(bool targeted);
    void setError(std::optional<QString> text);
    void updateBusy();

    Task m_task;
    BoardStoreRef m_store;
    QString m_boardId;
    AttachmentUploadQueue& m_uploads;
    bool m_canEdit;
    std::optional<QString> m_errorText;
    bool m_targeted = false;

    LazyRowList* m_rows;
    QWidget* m_addRow;
    Spinner* m_spinner;
    QLabel* m_empty;
    ErrorLine* m_error;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
