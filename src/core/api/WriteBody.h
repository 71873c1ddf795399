#pragma once

#include <QByteArray>
#include <QIODevice>

namespace zelvane {

// The body of a request that changes data, handed to Qt as a device that
// rewinds only until the request may have gone out.
//
// Qt's HTTP/1 layer sends a request again, silently, when its connection
// closes before any byte of the reply: it rewinds the body and starts over on
// a new connection. For a write the service may already have done, that makes
// one click two comments. Once Qt has taken a byte of the body this device
// refuses to rewind, and Qt fails the reply with ContentReSendError instead of
// sending it again. A body with no bytes never rewinds: Qt takes nothing from
// it, so nothing tells whether the request left. A body Qt has not read yet
// (its connection was found closing before the request went out) rewinds, and
// the request goes out once.
class WriteBody final : public QIODevice {
public:
    explicit WriteBody(QByteArray data);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_data.size(); }
    bool seek(qint64 pos) override;
    bool reset() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_data;
    bool m_taken = false; // Qt has read from it: the request may have gone out
};

} // namespace zelvane
