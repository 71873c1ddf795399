#include "core/files/FileImport.h"

#include "core/platform/Tr.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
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

// read() that goes on after a signal.
qsizetype fileImportRead(int fd, char* into, qsizetype room, const QString& name)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, size_t(room));
        if (got >= 0)
            return qsizetype(got);
        if (errno != EINTR)
            fail(name, QString::fromLocal8Bit(strerror(errno)));
    }
}

// Reads to the end of the file, reserving only what the file's size asks for:
// a batch of small files must not each hold the limit's worth of memory. A
// file may still grow (or, like the files of /proc, report no size at all),
// so the read goes on to the end of the file and stops once past the limit.
QByteArray fileImportReadWhole(int fd, const QString& name, qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < size) {
        const qsizetype got = fileImportRead(fd, data.data() + filled, size - filled, name);
        if (got == 0) {
            data.truncate(filled); // shrank since it was measured
            data.squeeze();
            return data;
        }
        filled += got;
    }
    std::array<char, 16 * 1024> more;
    for (;;) {
        const qsizetype got = fileImportRead(fd, more.data(), qsizetype(more.size()), name);
        if (got == 0)
            return data;
        if (data.size() + got > FileImport::maxFileBytes)
            fail(name, Tr::tr("is larger than 100 MB"));
        data.append(more.data(), got);
    }
}

// Closes a file descriptor when the read is over, however it ends.
struct FileImportDescriptor {
    int fd;
    ~FileImportDescriptor() { ::close(fd); }
};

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
        fail(name, S_ISDIR(target.st_mode) ? Tr::tr("is a folder") : Tr::tr("is not a regular file"));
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
        fail(name, S_ISDIR(info.st_mode) ? Tr::tr("is a folder") : Tr::tr("is not a regular file"));
    }
    if (info.st_size > maxFileBytes) {
        ::close(fd);
        fail(name, Tr::tr("is larger than 100 MB"));
    }
    // Back to blocking reads for a regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const FileImportDescriptor closer{fd};
    QByteArray data = fileImportReadWhole(fd, name, qsizetype(info.st_size));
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
