#pragma once

// The uploads of a markdown editor: batches of files sent to the service one
// after another and in order, each file's markdown link handed back as it
// lands and each failure told, while the editor goes on being edited.
//
// Batches are not queued behind each other: each starts at once, and
// `running` reads true until the last running batch ends. Once the owner is
// gone, the upload under way ends and the files after it are not sent. A
// batch belongs to the session it began in: once that session has ended,
// the files after the one under way are refused unsent. Signing out asks
// about them as about the attachments (UploadsInFlight): the files not
// started yet are dropped, the one under way finishes.
//
//     auto* uploads = new MarkdownUploads(api, editor);
//     connect(uploads, &MarkdownUploads::uploaded, editor, &Editor::appendLink);
//     connect(uploads, &MarkdownUploads::failed, editor, &Editor::showError);
//     uploads->start(files);

#include "core/async/Requests.h"
#include "core/board/PendingUpload.h"
#include "ui/kit/UploadsInFlight.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zelvane {

class APIClient;

class MarkdownUploads : public QObject, public UploadsInFlight {
    Q_OBJECT

public:
    MarkdownUploads(APIClient& api, QObject* parent);

    // Sends `files` one after another; an empty list does nothing.
    void start(QList<PendingUpload> files);
    bool isRunning() const { return m_runningBatches > 0; }
    int sendingFiles() const override { return m_sending; }
    int waitingFiles() const override { return m_waiting; }
    int cancelWaitingFiles() override;

signals:
    // The markdown that shows or links one uploaded file.
    void uploaded(const QString& markdown);
    // One file that could not be uploaded: its name and why.
    void failed(const QString& error);
    // The first batch started, or the last running one ended.
    void runningChanged(bool running);

private:
    QCoro::Task<void> run(QList<PendingUpload> files);

    APIClient& m_api;
    int m_runningBatches = 0;
    int m_sending = 0;
    int m_waiting = 0;
    // Bumped by each cancel: a batch begun before it sends no further file.
    quint64 m_cancels = 0;
    Requests m_requests{this, lcMarkdown()};
};

} // namespace zelvane
