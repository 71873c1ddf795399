#pragma once

// Turns files the user picks, drops or pastes into uploads ready to send.
//
// Only regular files are read (symbolic links are followed to their target;
// devices, pipes, sockets and folders are refused), each at most
// `maxFileBytes`. Reading happens off the GUI thread, so a slow disk or a
// large file never freezes the window. Addresses that are not local files
// (http and the like) are never fetched.
//
// The open panel that picks files is FileImportDialog (ui/kit).

#include "core/board/PendingUpload.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

class QThreadPool;

namespace zelvane {

// A file that could not be read: `message` is "<name>: <reason>".
class FileImportError : public std::runtime_error {
public:
    explicit FileImportError(QString message)
        : std::runtime_error(message.toStdString()), m_message(std::move(message))
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class FileImport {
public:
    static constexpr qint64 maxFileBytes = 100LL * 1024 * 1024;

    // What a batch of addresses gave: the files read, in the order given,
    // and one "<name>: <reason>" line for each file that could not be read.
    struct Result {
        QList<PendingUpload> files;
        QStringList errors;
    };

    // The MIME type of a file name by its extension; "application/octet-stream"
    // when there is no extension or it is unknown.
    static QString mimeType(const QString& fileName);

    // Reads one local file whole. Blocks: call it off the GUI thread (or use
    // loadAll). Throws FileImportError.
    static PendingUpload load(const QString& path);

    // Reads the local files among `urls` on a worker thread, in order.
    // Non-file addresses are left out silently (they are never fetched).
    static QCoro::Task<Result> loadAll(QList<QUrl> urls);

    // A quick check (no read): a regular file, readable, within the limit.
    // Lets a drop be refused at once when nothing in it can be uploaded.
    static bool isReadableFile(const QString& path);

    // The local files among `urls`, in order (nothing is read).
    static QList<QUrl> localFiles(const QList<QUrl>& urls);

    // The same, synchronously: for worker threads and tests.
    static Result loadAllBlocking(const QList<QUrl>& urls);

    // The threads that read files: a pool of their own, so that a slow disk
    // or a large file never holds up Qt's shared pool (which the raster
    // painter waits on).
    static QThreadPool& readers();
};

} // namespace zelvane
