#include "core/api/ReplyReader.h"

#include "core/api/BodyJoiner.h"
#include "core/model/JsonDecoder.h"

#include <QNetworkReply>

namespace zelvane {

ReplyReader::ReplyReader(QNetworkReply* reply, int deadlineMs, qsizetype maxBytes,
                         qsizetype joinOffThreadBytes)
    : QObject(reply), m_reply(reply), m_maxBytes(maxBytes), m_joinOffThreadBytes(joinOffThreadBytes)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    m_deadline.setInterval(deadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply->isFinished())
            cutOff(Cut::deadline);
    });
    m_deadline.start();
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (total > 0 && sent == total && m_cut == Cut::none)
            m_deadline.start();
    });
    // Qt's network thread reads ahead without bound by default, and while
    // bytes keep coming the reply holds back readyRead (it waits for the
    // last of its queued pieces): a fast endless reply filled the memory
    // before a byte of it could be counted. A bounded read-ahead makes the
    // network thread wait for the reader. Set once the reply has started its
    // request (queued after its start): set before, it never reaches the
    // network thread.
    QMetaObject::invokeMethod(
        this, [this] { m_reply->setReadBufferSize(readAheadBytes); }, Qt::QueuedConnection);
    m_waitForJoiner.setSingleShot(true);
    m_waitForJoiner.setInterval(2);
    connect(&m_waitForJoiner, &QTimer::timeout, this, &ReplyReader::readAvailable);
    // Looked at once the error's own turn is over: a body Qt gave up
    // unpacking leaves its reply open. Qt reports a refusing status (a 422,
    // a 429) with the same error, and its body may still be coming on a busy
    // machine: only a reply whose status said it succeeded is cut.
    connect(
        reply, &QNetworkReply::errorOccurred, this,
        [this] {
            const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (m_cut == Cut::none && !m_reply->isFinished() &&
                m_reply->error() == QNetworkReply::UnknownContentError && status < 400)
                cutOff(Cut::unreadable);
        },
        Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyReader::takeHeaders);
    connect(reply, &QIODevice::readyRead, this, &ReplyReader::readAvailable);
}

ReplyReader::~ReplyReader() = default;

void ReplyReader::takeHeaders()
{
    // A compressed body unpacks to more than it declares, never much less;
    // what it unpacks to is counted as it is read.
    bool known = false;
    const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && declared > m_maxBytes)
        cutOff(Cut::tooLarge);
}

void ReplyReader::readAvailable()
{
    if (m_cut != Cut::none || m_taken)
        return;
    // While the joiner is far behind, Qt keeps what comes and its read-ahead
    // holds the network back.
    if (m_joiner && m_joiner->waiting() > joinAheadBytes) {
        m_waitForJoiner.start();
        return;
    }
    takePiece();
}

void ReplyReader::takePiece()
{
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    if (available > m_maxBytes - m_size) {
        cutOff(Cut::tooLarge);
        return;
    }
    // Qt's own piece, without a copy: read() hands over the piece Qt holds
    // when asked for exactly its size, and between two readyReads Qt mostly
    // holds one. readAll() always copies, into a fresh block the size of the
    // read-ahead: on the GUI thread that was a page fault for every 4 KB of a
    // large board's reply, on every poll. Whatever is left (several pieces
    // came at once, or a compressed body that unpacks as it is read) is read
    // as before.
    QByteArray piece = m_reply->read(available);
    if (m_reply->bytesAvailable() > 0)
        piece += m_reply->readAll();
    m_size += piece.size();
    if (!m_joiner && m_size < m_joinOffThreadBytes) {
        m_pieces.append(std::move(piece));
        return;
    }
    if (!m_joiner) {
        bool known = false;
        const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        m_joiner = BodyJoiner::create(known ? qsizetype(declared) : 0);
        for (QByteArray& earlier : m_pieces)
            m_joiner->add(std::exchange(earlier, QByteArray()));
        m_pieces.clear();
    }
    m_joiner->add(std::move(piece));
}

void ReplyReader::cutOff(Cut why)
{
    m_cut = why;
    m_deadline.stop();
    m_waitForJoiner.stop();
    m_pieces.clear();
    m_joiner.reset();
    m_reply->abort();
}

QFuture<QByteArray> ReplyReader::takeBody()
{
    if (m_cut == Cut::none && !m_taken)
        takePiece();
    m_taken = true;
    m_waitForJoiner.stop();
    if (m_cut != Cut::none)
        return QtFuture::makeReadyFuture(QByteArray());
    if (m_joiner)
        return std::exchange(m_joiner, nullptr)->finish();
    QByteArray body;
    if (m_pieces.size() == 1 && m_pieces.first().capacity() - m_size >= JsonReply::readPadding) {
        body = m_pieces.takeFirst();
    } else {
        body.reserve(m_size + JsonReply::readPadding);
        for (const QByteArray& piece : std::as_const(m_pieces))
            body.append(piece);
        m_pieces.clear();
    }
    return QtFuture::makeReadyFuture(std::move(body));
}

} // namespace zelvane
