#pragma once

#include "core/async/Requests.h"
#include "core/board/PendingUpload.h"
#include "core/files/UploadEndpoints.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

namespace zelvane {

class APIClient;
class BoardStore;

// The attachment uploads the user started, sent at most three at a time.
// It lives as long as the app, so a file the user chose is sent to its end
// even when the attachments list that took it has left the screen, or its
// board has been switched away from.
//
// After each success the board is reloaded (the store the file was added
// with, or else the board's store if that board is open again), and only then
// does the upload count as finished. What became of a file goes to whoever
// added it while they exist; a failure nobody is left to hear of is named on
// the board's error line when that board is open, and logged otherwise.
//
// A file belongs to the session that queued it: it is sent with that
// session's token or not at all. When the session ends, the files still
// waiting are cancelled (cancelWaiting), and those already sending end
// without touching any board, which may be the next user's by then.
class AttachmentUploadQueue : public QObject {
    Q_OBJECT

public:
    static constexpr int maxConcurrentUploads = 3;

    // The store of the board open at the moment, if any.
    using OpenBoard = std::function<BoardStore*()>;
    // One file's end: no failure means it is attached. The failure text is
    // the error's description.
    using Done = std::function<void(const PendingUpload& file, const std::optional<QString>& failure)>;

    explicit AttachmentUploadQueue(APIClient& api, OpenBoard openBoard = {}, QObject* parent = nullptr);
    ~AttachmentUploadQueue() override;

    APIClient& api() const { return m_api; }

    // Queues `files` as attachments of task `taskId` on board `boardId`, whose
    // store (when still there) is `store`. `done` runs for each file while
    // `context` exists.
    void add(const QString& boardId, BoardStore* store, const QString& taskId, QList<PendingUpload> files,
             QObject* context = nullptr, Done done = {});

    // Uploads of the task not finished yet (waiting or sending).
    int pending(const QString& taskId) const { return m_pending.value(taskId); }
    // All uploads not finished yet.
    int pending() const { return int(m_waiting.size()) + m_sending; }
    // Uploads not sending yet.
    int waiting() const { return int(m_waiting.size()); }

    // Drops every file not sending yet, telling whoever added it, and
    // returns how many there were. The session's end calls it.
    int cancelWaiting();

signals:
    void pendingChanged(const QString& taskId);

private:
    struct Job {
        QPointer<BoardStore> store;
        QString boardId;
        QString taskId;
        PendingUpload file;
        QPointer<QObject> context;
        Done done;
        // Bound to the session that queued the file.
        UploadEndpoints files;
    };

    void startWaiting();
    QCoro::Task<void> send(Job job);
    void finish(const Job& job, std::optional<QString> failure);
    // Counts the job as ended; the caller tells of it.
    void forget(const Job& job);
    BoardStore* boardOf(const Job& job) const;

    APIClient& m_api;
    OpenBoard m_openBoard;
    QList<Job> m_waiting;
    int m_sending = 0;
    QHash<QString, int> m_pending;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
