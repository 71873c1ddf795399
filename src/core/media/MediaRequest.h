#pragma once

// One GET of a media address, checked hop by hop. Each hop's host name is
// resolved first and every address it resolves to is held to the address
// rules (MediaAddress); the request then goes to the checked address itself
// (an IP-literal address with the original Host header, and TLS still
// verified against the name), so a name that answers differently the second
// time cannot lead anywhere unchecked. Redirects are followed here, each
// target checked the same way, at most `maxRedirects` of them, never from
// https down to http. When a host has several addresses, the next one is
// tried only when the previous could not be reached at all.
//
// Nothing of the service's session goes along: no token, no cookie, no cache,
// no stored credentials.
//
// The request lives in the thread it is made in and uses a network manager of
// that thread.

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace zelvane {

class MediaRequest : public QObject {
    Q_OBJECT
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    static constexpr int maxRedirects = 5;
    static constexpr int timeoutMs = 30'000; // without a byte, the hop fails

    MediaRequest(QNetworkAccessManager& network, const QUrl& url, const QUrl& serviceOrigin, Headers headers,
                 QObject* parent = nullptr);
    ~MediaRequest() override;

    // Sends the request; nothing is emitted before this call has returned.
    void start();
    // Stops the request: `finished(false)` follows unless it has finished.
    void abort();

    // The final hop's reply, once `responded` has been emitted (null before):
    // its status, headers and body. It lives as long as the request, unless
    // its network manager goes first.
    QNetworkReply* reply() const { return m_responded ? m_reply.data() : nullptr; }
    // The current hop's address as written, with its host name.
    const QUrl& url() const { return m_url; }

signals:
    // The final hop's status and headers are in (any status but a redirect).
    void responded();
    // The request is over: `ok` when the final hop answered and its body
    // arrived whole; false when a hop was refused or failed, or it was
    // aborted.
    void finished(bool ok);

private:
    void hop(const QUrl& url);
    void send(int addressIndex);
    void onMetaData();
    void onReplyFinished();
    void finish(bool ok);

    QNetworkAccessManager& m_network;
    QUrl m_origin;
    Headers m_headers;
    QUrl m_url;
    QList<QHostAddress> m_addresses;
    int m_addressIndex = 0;
    int m_hops = 0;
    QPointer<QNetworkReply> m_reply;
    QUrl m_redirect;
    bool m_responded = false;
    bool m_done = false;
    bool m_started = false;
};

} // namespace zelvane
