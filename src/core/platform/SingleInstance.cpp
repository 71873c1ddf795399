#include "core/platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <sys/file.h>

namespace zelvane {

namespace {

constexpr int CONNECTION_TIMEOUT_MS = 5000;

} // namespace

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), m_key(std::move(key))
{
    // $XDG_RUNTIME_DIR, or a private fallback Qt creates with mode 0700; Qt
    // refuses a folder owned by someone else or open to others.
    m_folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::socketPath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(m_key + QStringLiteral(".socket"));
}

bool SingleInstance::isAppLink(const QString& text)
{
    // Scheme and host are compared as written: QUrl lowers their case, so
    // "ZELVANE://BOARD/b" would otherwise pass for "zelvane://board/b".
    static const QLatin1String prefix("zelvane:");
    if (!text.startsWith(prefix))
        return false;
    if (text.mid(prefix.size()).startsWith(QLatin1String("//"))) {
        const QString rest = text.mid(prefix.size() + 2);
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != QLatin1Char('/') && rest[end] != QLatin1Char('?') &&
               rest[end] != QLatin1Char('#'))
            ++end;
        const QString host = rest.left(end);
        if (host != host.toLower())
            return false;
    }
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("zelvane");
}

bool SingleInstance::isActivationToken(const QString& text)
{
    return !text.isEmpty() && text.size() <= maxTokenLength &&
           std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

QUrl SingleInstance::linkFromArguments(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (isAppLink(argument))
            return QUrl(argument, QUrl::StrictMode);
    }
    return {};
}

SingleInstance::Role SingleInstance::start(const QUrl& url, const QString& activationToken)
{
    if (m_folder.isEmpty())
        return Role::failed;
    // An advisory lock on the file, held for the whole run: the system lets go
    // of it when the process ends, however it ends, so a crashed run leaves
    // nothing stale behind. QLockFile would also write the holder's details
    // and wait for the disk to store them, milliseconds of every start that
    // nobody reads.
    m_lock = std::make_unique<QFile>(QDir(m_folder).filePath(m_key + QStringLiteral(".lock")));
    if (!m_lock->open(QIODevice::ReadWrite) || ::flock(m_lock->handle(), LOCK_EX | LOCK_NB) != 0) {
        m_lock.reset();
        // Another instance runs; it may still be starting its server.
        const QDeadlineTimer deadline(handOffTimeoutMs);
        while (!deadline.hasExpired()) {
            if (sendTo(url, activationToken))
                return Role::handedOff;
            QThread::msleep(50);
        }
        return Role::failed;
    }

    const QString path = socketPath();
    QLocalServer::removeServer(path); // left behind by a crashed run; we hold the lock
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return Role::failed;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Role::primary;
}

bool SingleInstance::sendTo(const QUrl& url, const QString& activationToken)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(500))
        return false;
    QByteArray line = url.toString(QUrl::FullyEncoded).toUtf8();
    if (isActivationToken(activationToken))
        line += '\t' + activationToken.toLatin1();
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(1000))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        // A peer that never finishes its line is dropped.
        QTimer::singleShot(CONNECTION_TIMEOUT_MS, socket, [this, socket] {
            m_buffers.remove(socket);
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->read(maxMessageBytes + 1 - it->size()));
    if (it->size() > maxMessageBytes) {
        m_buffers.erase(it);
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (it->contains('\n'))
        finish(socket);
}

void SingleInstance::finish(QLocalSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    const QByteArray message = *it;
    m_buffers.erase(it);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();

    const qsizetype end = message.indexOf('\n');
    if (end < 0)
        return; // cut short
    QByteArray line = message.left(end);
    QString token;
    if (const qsizetype tab = line.indexOf('\t'); tab >= 0) {
        token = QString::fromLatin1(line.mid(tab + 1));
        if (!isActivationToken(token))
            token.clear();
        line.truncate(tab);
    }
    if (line.isEmpty()) {
        emit urlReceived(QUrl(), token);
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(line);
    if (decoder.hasError() || !isAppLink(text))
        return;
    emit urlReceived(QUrl(text, QUrl::StrictMode), token);
}

} // namespace zelvane
