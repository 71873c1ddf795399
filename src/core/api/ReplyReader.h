#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFuture>
#include <QObject>
#include <QTimer>
#include <memory>

class QNetworkReply;

namespace zelvane {

class BodyJoiner;

// Reads one reply of the service as its bytes arrive and cuts it off when it
// runs too long or grows too large.
//
// Qt's pieces of the body are taken as they come, without a copy, and a
// large body is joined off the GUI thread (BodyJoiner): read whole at its
// end, a 100 MB reply held the GUI thread for seconds. A reply that says it
// is larger than the limit is refused before its body, one that grows past
// it as soon as it does, and what it had sent is let go.
//
// A body Qt refuses to unpack (broken, or out of all proportion to its
// size) is cut at once too: Qt reports it but leaves the reply open until
// the idle time-out, half a minute with the connection still reading.
//
// The deadline counts from the moment the request's body has gone out: a
// reply that sends a byte now and then never trips the idle time-out, and a
// large upload on a slow line may take longer than the deadline to send.
class ReplyReader final : public QObject {
public:
    // unreadable: the body failed part way (Qt would not unpack it) while
    // the reply went on.
    enum class Cut { none, deadline, tooLarge, unreadable };

    // Becomes a child of the reply and reads from it until it finishes.
    // Bodies of at least `joinOffThreadBytes` are joined on a worker.
    ReplyReader(QNetworkReply* reply, int deadlineMs, qsizetype maxBytes, qsizetype joinOffThreadBytes);
    ~ReplyReader() override;

    // Why the reply was cut off, if it was.
    Cut cut() const { return m_cut; }

    // The body, once the reply has finished; empty when it was cut off. Its
    // buffer has room for the padding the JSON reader reads past the end, so
    // the reply is decoded in place.
    QFuture<QByteArray> takeBody();

private:
    // How far Qt's network thread may read ahead of the reader.
    static constexpr qint64 readAheadBytes = 256 * 1024;
    // How far the reader may run ahead of the joiner.
    static constexpr qsizetype joinAheadBytes = 4 * 1024 * 1024;

    void takeHeaders();
    void readAvailable();
    void takePiece();
    void cutOff(Cut why);

    QNetworkReply* m_reply;
    QTimer m_deadline;
    QTimer m_waitForJoiner;
    qsizetype m_maxBytes;
    qsizetype m_joinOffThreadBytes;
    qsizetype m_size = 0;
    QByteArrayList m_pieces; // a small body's, until it grows large
    std::shared_ptr<BodyJoiner> m_joiner;
    Cut m_cut = Cut::none;
    bool m_taken = false;
};

} // namespace zelvane
