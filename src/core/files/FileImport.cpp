#include "core/files/FileImport.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvane {

namespace {

[[noreturn]] void fail(const QString& name, const QString& reason)
{
    throw FileImportError(name + QStringLiteral(": ") + reason);
}

} // namespace

QString FileImport::mimeType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("application/octet-stream");
    static const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("x.") + suffix);
    if (types.isEmpty() || types.first().isDefault())
        return QStringLiteral("application/octet-stream");
    return types.first().name();
}

PendingUpload FileImport::load(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // A device or a pipe is never opened at all: opening some has effects.
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0)
        fail(name, QString::fromLocal8Bit(strerror(errno)));
    if (!S_ISREG(target.st_mode))
        fail(name, S_ISDIR(target.st_mode) ? QStringLiteral("is a folder")
                                           : QStringLiteral("is not a regular file"));
    // Open first and check what was opened, so that the file cannot be
    // swapped for something else between the check and the read. O_NONBLOCK
    // keeps a FIFO from blocking the open itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        fail(name, QString::fromLocal8Bit(strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        fail(name, QString::fromLocal8Bit(strerror(error)));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(name,
             S_ISDIR(info.st_mode) ? QStringLiteral("is a folder") : QStringLiteral("is not a regular file"));
    }
    if (info.st_size > maxFileBytes) {
        ::close(fd);
        fail(name, QStringLiteral("is larger than 100 MB"));
    }
    // Back to blocking reads for a regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(name, file.errorString());
    }
    // Read at most one byte past the limit: a file that grew since the check
    // is still refused.
    QByteArray data = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        fail(name, file.errorString());
    if (data.size() > maxFileBytes)
        fail(name, QStringLiteral("is larger than 100 MB"));
    return PendingUpload::make(name, mimeType(name), std::move(data));
}

bool FileImport::isReadableFile(const QString& path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxFileBytes &&
           ::access(native.constData(), R_OK) == 0;
}

QList<QUrl> FileImport::localFiles(const QList<QUrl>& urls)
{
    QList<QUrl> local;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            local.append(url);
    }
    return local;
}

FileImport::Result FileImport::loadAllBlocking(const QList<QUrl>& urls)
{
    Result result;
    for (const QUrl& url : localFiles(urls)) {
        try {
            result.files.append(load(url.toLocalFile()));
        } catch (const FileImportError& error) {
            result.errors.append(error.message());
        }
    }
    return result;
}

QThreadPool& FileImport::readers()
{
    static QThreadPool pool;
    return pool;
}

QCoro::Task<FileImport::Result> FileImport::loadAll(QList<QUrl> urls)
{
    QList<QUrl> local = localFiles(urls);
    if (local.isEmpty())
        co_return Result{};
    // (Awaited apart from the return: GCC 12 mis-compiles temporaries in a
    // co_return co_await.)
    QFuture<Result> reading = QtConcurrent::run(&readers(), &FileImport::loadAllBlocking, std::move(local));
    Result result = co_await reading;
    co_return result;
}

} // namespace zelvane
