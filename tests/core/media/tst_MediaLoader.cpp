/*
 * Loads pictures through MediaLoader from scripted local servers and checks which server was
 * asked, with which headers, and whether an image or a null one came back. m_service supplies the
 * origin most loads are made for, m_other must stay unasked, and m_outside answers for addresses
 * that a MediaOutsideNetwork routes to it. A typical test sets names and routes, builds a loader,
 * waits in load() and then compares the image size and the servers' recorded requests. The servers
 * and the name table live as long as the test object, so init() empties them before each test and
 * data row. The resolver is installed once for the whole run and taken out at the end.
 */
#include "ClientNetwork.h"
#include "GzipBomb.h"
#include "MediaTestNetwork.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/media/MediaAddress.h"
#include "core/media/MediaLoader.h"
#include "core/media/MediaRequest.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <optional>

using namespace zelvane;

namespace tst_MediaLoader {

namespace {

// Callers give pictures that could be mixed up different sizes, so the size of the loaded image
// tells which route or server answered.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size starts with uninitialised pixels, so the fill is what gives the
    // file defined content.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG header that announces a picture of the given size, followed by a
// tiny image body: what a hostile server sends to make a client allocate.
QByteArray lyingPng(quint32 width, quint32 height)
{
    // The offsets below follow from the PNG layout: 8 signature bytes, 4 for the chunk length and
    // 4 for the chunk type put the width at 16 and the height at 20.
    QByteArray bytes = png({1, 1});
    // IHDR's width and height sit at bytes 16..23.
    for (int i = 0; i < 4; ++i) {
        // PNG stores these numbers with the high byte first. For 10000, which is 0x2710, the
        // shifts by 24, 16, 8 and 0 write 00 00 27 10.
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xFF);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

// A self-signed certificate for one DNS name, and its key, both PEM.
std::pair<QByteArray, QByteArray> selfSignedCertificate(const QByteArray& name)
{
    // The key and the certificate are both owned here until the two frees at the end.
    // X509_set_pubkey takes its own reference and does not take this one over.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that may carry the
    // extensions added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Both offsets are seconds from now. Validity starts an hour back, so a certificate used right
    // after it is made is already valid, and it ends a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.constData()), -1, -1, 0);
    // Using the subject as issuer is what makes the certificate self-signed. The name is copied,
    // so the CN entry has to be in place before this call.
    X509_set_issuer_name(cert, subject);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    const QByteArray san = "DNS:" + name;
    // The alternative name is what a client compares with the host it wanted. CA:TRUE lets the
    // same certificate be added as a trusted authority, so that it can vouch for itself.
    for (const auto& [nid, value] : {std::pair<int, QByteArray>(NID_subject_alt_name, san),
                                     std::pair<int, QByteArray>(NID_basic_constraints, "critical,CA:TRUE")}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
        // X509_add_ext stores a copy, at the end because of the -1, so the local extension still
        // has to be freed here.
        X509_add_ext(cert, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // The signature covers the fields and extensions set above, so signing has to come after all
    // of them.
    X509_sign(cert, key, EVP_sha256());
    // Runs one PEM writer against a memory BIO. BIO_get_mem_data only points into the BIO's own
    // buffer, so the bytes are copied into the QByteArray before BIO_free releases it.
    const auto pem = [](auto write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        QByteArray bytes(data, int(size));
        BIO_free(bio);
        return bytes;
    };
    const QByteArray certPem = pem([cert](BIO* bio) { PEM_write_bio_X509(bio, cert); });
    // With no cipher and no passphrase callback the key is written unencrypted, which lets QSslKey
    // read it later without a passphrase.
    const QByteArray keyPem =
        pem([key](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(cert);
    EVP_PKEY_free(key);
    return {certPem, keyPem};
}

// An https server on loopback that answers every request with one picture,
// presenting a certificate for one name, and records each Host header.
class TlsPictureServer : public QTcpServer {
public:
    // Set the certificate, key and picture before a client connects: the first two are read when a
    // connection arrives, the picture when its request does.
    QSslCertificate certificate;
    QSslKey key;
    QByteArray picture;
    QList<QByteArray> hosts;

protected:
    // Replaces QTcpServer's own handling, which would wrap the descriptor in a plain QTcpSocket
    // and queue it. These sockets never show up in nextPendingConnection(); they are children of
    // the server and delete themselves once disconnected.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // During encryption readyRead reports decrypted bytes, so the handler sees plain HTTP
        // text. A client that rejects the certificate sends no request, and hosts stays empty.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            const QByteArray request = socket->readAll();
            // Splitting at the line feed leaves the carriage return on each line. "Host:
            // secure.example\r" loses its first 5 characters and is then trimmed to
            // "secure.example".
            for (const QByteArray& line : request.split('\n')) {
                if (line.toLower().startsWith("host:"))
                    hosts.append(line.mid(5).trimmed());
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                          QByteArray::number(picture.size()) + "\r\nConnection: close\r\n\r\n" + picture);
            // disconnectFromHost() lets pending writes go out before it closes, so the picture
            // queued just above is not cut off.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // The handshake starts last, when the certificate and key are set and the handlers are
        // connected.
        socket->startServerEncryption();
    }
};

// Waits for one load to finish; none when it never does.
std::optional<QImage> load(MediaLoader& loader, const QUrl& url, const QUrl& origin,
                           QObject* context = nullptr)
{
    // The default context dies with this call. As the loader hands nothing to a context that is
    // gone, an answer arriving after the wait has run out cannot write into the local result.
    QObject own;
    // Keeps two outcomes apart: it stays empty while the callback has not run, and holds a null
    // QImage when the load ended without a picture. That is why callers check the optional first
    // and the image second.
    std::optional<QImage> result;
    loader.loadPicture(url, origin, context ? context : &own,
                       [&](const MediaPicture& picture) { result = picture.decode(); });
    if (!waitFor([&] { return result.has_value(); }, 5000))
        return std::nullopt;
    return result;
}

} // namespace

// QTest calls init() before each test function and again before each data row, so no row sees the
// routes, requests or names of the one before it.
class TestMediaLoader : public QObject {
    Q_OBJECT

    TestServer m_service; // the service's own origin
    TestServer m_other;   // another local server, which media must never reach
    TestServer m_outside; // stands for a server out on the internet
    // One table is given both to MediaResolver and to each outside network, so a name set in a
    // test holds for both. For that reason it is cleared between tests and never replaced.
    std::shared_ptr<MediaNameTable> m_names = std::make_shared<MediaNameTable>();

    QUrl origin() const { return m_service.baseUrl(); }

    // A loader whose requests for the addresses the test routes reach the
    // local servers; every name resolves through the table.
    MediaLoader* outsideLoader(QObject* parent, MediaOutsideNetwork** network = nullptr)
    {
        // The optional out pointer gives the test the very network its loader uses, so routes can
        // still be added after construction and sent() shows that loader's requests.
        auto* outside = new MediaOutsideNetwork(*m_names);
        if (network)
            *network = outside;
        return new MediaLoader(parent, outside);
    }

private slots:
    void initTestCase()
    {
        // The servers have to listen before a test asks for a base URL or port, since both depend
        // on the port they got.
        QVERIFY(m_service.listen());
        QVERIFY(m_other.listen());
        QVERIFY(m_outside.listen());
        MediaResolver::install(m_names);
    }

    // The installed table is global to the process, so it is taken out again rather than left
    // behind after the tests.
    void cleanupTestCase() { MediaResolver::install(nullptr); }

    void init()
    {
        // The request lists would otherwise add up over the rows, and checks such as
        // requests().isEmpty() would count what earlier rows sent.
        for (TestServer* server : {&m_service, &m_other, &m_outside}) {
            server->clearRoutes();
            server->clearRequests();
        }
        m_names->clear();
    }

    void mayFetch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // The name is not in the table, which init() has just emptied, yet it is allowed.
        // mayFetch() therefore does not rule on where a name leads; namesAreResolved() covers that
        // part during the load.
        QTest::newRow("https") << "https://cdn.example.org/a.png" << true;
        QTest::newRow("http") << "http://cdn.example.org/a.png" << true;
        QTest::newRow("public address") << "http://93.184.216.34/a.png" << true;
        QTest::newRow("ftp") << "ftp://cdn.example.org/a.png" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("loopback") << "http://127.0.0.1:9/admin?x.png" << false;
        QTest::newRow("loopback, other form") << "http://127.1/x.png" << false;
        QTest::newRow("loopback as a number") << "http://2130706433/x.png" << false;
        QTest::newRow("localhost") << "http://localhost/x.png" << false;
        QTest::newRow("private 10") << "http://10.1.2.3/x.png" << false;
        QTest::newRow("private 172.16") << "http://172.20.0.1/x.png" << false;
        QTest::newRow("private 192.168") << "http://192.168.1.1/x.png" << false;
        QTest::newRow("link-local") << "http://169.254.169.254/latest/meta-data" << false;
        QTest::newRow("unspecified") << "http://0.0.0.0/x.png" << false;
        QTest::newRow("IPv6 loopback") << "http://[::1]/x.png" << false;
        QTest::newRow("IPv6 link-local") << "http://[fe80::1]/x.png" << false;
        QTest::newRow("IPv6 unique local") << "http://[fd00::1]/x.png" << false;
        // This IPv6 form carries an IPv4 address in its last 32 bits and has to be judged as that
        // address.
        QTest::newRow("IPv4-mapped loopback") << "http://[::ffff:127.0.0.1]/x.png" << false;
        QTest::newRow("public IPv6") << "http://[2606:4700::1111]/x.png" << true;
    }
    void mayFetch()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        // The origin matches none of the rows, so each verdict comes from the general rule and not
        // from the exception for the service's own origin.
        QCOMPARE(MediaAddress::mayFetch(QUrl(url), QUrl(QStringLiteral("https://service.example"))), allowed);
    }

    void serviceOriginMayBeLocal()
    {
        // m_other is just as local as m_service. One being allowed and the other refused shows
        // that the exception is tied to the exact origin and not to loopback as a whole.
        QVERIFY(
            MediaAddress::mayFetch(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png"))), origin()));
        QVERIFY(
            !MediaAddress::mayFetch(m_other.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png"))), origin()));
    }

    // A host name is held to the address rule through every address it
    // resolves to, whether it is the picture's own address or a redirect's
    // target; the request then goes to the checked address, with the name
    // in its Host header.
    void namesAreResolved_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("viaRedirect");
        QTest::addColumn<bool>("allowed");
        const QList<std::tuple<const char*, QStringList, bool>> names = {
            {"loopback", {QStringLiteral("127.0.0.1")}, false},
            {"loopback, other", {QStringLiteral("127.0.1.1")}, false},
            {"IPv6 loopback", {QStringLiteral("::1")}, false},
            {"private 10", {QStringLiteral("10.0.0.5")}, false},
            {"private 172.16", {QStringLiteral("172.16.4.4")}, false},
            {"private 192.168", {QStringLiteral("192.168.1.20")}, false},
            {"link-local", {QStringLiteral("169.254.169.254")}, false},
            {"IPv6 link-local", {QStringLiteral("fe80::1")}, false},
            {"IPv6 unique local", {QStringLiteral("fd12::7")}, false},
            {"IPv4-mapped private", {QStringLiteral("::ffff:10.0.0.5")}, false},
            {"public and private", {QStringLiteral("203.0.113.10"), QStringLiteral("10.0.0.5")}, false},
            {"no address", {}, false},
            {"public", {QStringLiteral("203.0.113.10")}, true},
            {"public IPv6", {QStringLiteral("2001:db8::10")}, true},
        };
        // Each name yields two rows, one asked for directly and one reached through a redirect
        // from the service, so the 14 names make 28 rows. In "public and private" a single private
        // address is enough to refuse the whole name.
        for (const auto& [row, addresses, allowed] : names) {
            QTest::addRow("%s, direct", row) << addresses << false << allowed;
            QTest::addRow("%s, redirect", row) << addresses << true << allowed;
        }
    }
    void namesAreResolved()
    {
        QFETCH(QStringList, addresses);
        QFETCH(bool, viaRedirect);
        QFETCH(bool, allowed);
        m_names->set(QStringLiteral("media.example"), MediaNameTable::addresses(addresses));
        const QUrl target(QStringLiteral("http://media.example:8080/admin/reboot?x.png"));
        // The redirect is set up for the direct rows too; they simply never ask for /start.png.
        ScriptedReply redirect = ScriptedReply::text({}, "text/plain", 302);
        redirect.headers.append({"Location", target.toEncoded()});
        m_service.route("GET", QStringLiteral("/start.png"), redirect);
        m_outside.route("GET", QStringLiteral("/admin/reboot"),
                        ScriptedReply::text(png({6, 5}), "image/png", 200));
        QObject owner;
        MediaOutsideNetwork* network = nullptr;
        MediaLoader* loader = outsideLoader(&owner, &network);
        // Every address of the name leads to the one server.
        for (const QString& address : addresses)
            network->route(address, m_outside.port(), 8080);

        const QUrl url =
            viaRedirect ? m_service.baseUrl().resolved(QUrl(QStringLiteral("/start.png"))) : target;
        const std::optional<QImage> image = load(*loader, url, origin());
        QVERIFY(image);
        // A null image alone could also come from a request that was sent and failed. Since even
        // the refused addresses are routed to m_outside, its empty request list is what proves
        // that nothing was sent.
        if (!allowed) {
            QVERIFY(image->isNull());
            QVERIFY(m_outside.requests().isEmpty());
            return;
        }
        QCOMPARE(image->size(), QSize(6, 5));
        QCOMPARE(m_outside.requests().size(), 1);
        QCOMPARE(m_outside.requests().at(0).header("Host"), QByteArray("media.example:8080"));
        // What was asked for is the checked address itself, not the name.
        const MediaOutsideNetwork::Sent sent = network->sent().constLast();
        // Comparing as QHostAddress keeps a different spelling of the same IPv6 address from
        // failing the test.
        QCOMPARE(QHostAddress(sent.url.host()), QHostAddress(addresses.at(0)));
        QCOMPARE(sent.url.port(), 8080);
        QCOMPARE(sent.host, QByteArray("media.example:8080"));
    }

    // A name that answers with a public address when checked and with a
    // local one a moment later: the request goes where the check looked.
    void nameAnswersDifferentlyLater()
    {
        m_names->setSequence(QStringLiteral("rebind.example"),
                             {MediaNameTable::addresses({QStringLiteral("203.0.113.20")}),
                              MediaNameTable::addresses({QStringLiteral("127.0.0.1")})});
        m_outside.route("GET", QStringLiteral("/a.png"), ScriptedReply::text(png({3, 3}), "image/png", 200));
        m_other.route("GET", QStringLiteral("/a.png"), ScriptedReply::text(png({4, 4}), "image/png", 200));
        QObject owner;
        MediaOutsideNetwork* network = nullptr;
        MediaLoader* loader = outsideLoader(&owner, &network);
        // Both answers lead to a working server, so using the later one would show up as a 4x4
        // picture and a request on m_other, not merely as a failed load.
        network->route(QStringLiteral("203.0.113.20"), m_outside.port());
        network->route(QStringLiteral("127.0.0.1"), m_other.port());
        const std::optional<QImage> image =
            load(*loader, QUrl(QStringLiteral("http://rebind.example/a.png")), origin());
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(3, 3));
        QVERIFY(m_other.requests().isEmpty());
        // A single lookup means that the address which was checked is the one used; a second one
        // would have returned 127.0.0.1.
        QCOMPARE(m_names->lookups(QStringLiteral("rebind.example")), 1);
    }

    // A relative redirect on a server reached by name stays with the name.
    void relativeRedirectKeepsTheName()
    {
        m_names->set(QStringLiteral("cdn.example"),
                     MediaNameTable::addresses({QStringLiteral("203.0.113.30")}));
        ScriptedReply moved = ScriptedReply::text({}, "text/plain", 302);
        // The target has no host, so it has to be resolved against the address with the name in
        // it. Resolved against the numeric address the request went to, it would give a second
        // Host header of 203.0.113.30.
        moved.headers.append(std::pair<QByteArray, QByteArray>("Location", "/u/b.png"));
        m_outside.route("GET", QStringLiteral("/u/a.png"), moved);
        m_outside.route("GET", QStringLiteral("/u/b.png"),
                        ScriptedReply::text(png({2, 7}), "image/png", 200));
        QObject owner;
        MediaOutsideNetwork* network = nullptr;
        MediaLoader* loader = outsideLoader(&owner, &network);
        network->route(QStringLiteral("203.0.113.30"), m_outside.port());
        const std::optional<QImage> image =
            load(*loader, QUrl(QStringLiteral("http://cdn.example/u/a.png")), origin());
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(2, 7));
        QCOMPARE(m_outside.requests().size(), 2);
        QCOMPARE(m_outside.requests().at(1).header("Host"), QByteArray("cdn.example"));
    }

    // When the first address of a name cannot be reached, the next is tried.
    void nextAddressWhenUnreachable()
    {
        m_names->set(
            QStringLiteral("two.example"),
            MediaNameTable::addresses({QStringLiteral("203.0.113.40"), QStringLiteral("203.0.113.41")}));
        m_outside.route("GET", QStringLiteral("/a.png"), ScriptedReply::text(png({5, 5}), "image/png", 200));
        QObject owner;
        MediaOutsideNetwork* network = nullptr;
        MediaLoader* loader = outsideLoader(&owner, &network);
        network->route(QStringLiteral("203.0.113.41"), m_outside.port());
        const std::optional<QImage> image =
            load(*loader, QUrl(QStringLiteral("http://two.example/a.png")), origin());
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(5, 5));
        QCOMPARE(network->sent().size(), 2);
    }

    // Over https the request goes to the checked address, and the server's
    // certificate is still checked against the name in the picture's address.
    void tlsChecksTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("the certificate's name") << "secure.example" << true;
        QTest::newRow("another name") << "other.example" << false;
    }
    void tlsChecksTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        // The certificate is for secure.example in both rows and only the name in the URL changes,
        // so the name is all that can make the second row fail.
        const auto [certPem, keyPem] = selfSignedCertificate("secure.example");
        TlsPictureServer server;
        server.certificate = QSslCertificate(certPem, QSsl::Pem);
        server.key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        QVERIFY(!server.certificate.isNull() && !server.key.isNull());
        server.picture = png({9, 4});
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The test's certificate is trusted, as a public one would be.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = saved;
        trusting.addCaCertificate(server.certificate);
        // This default is shared by the whole process and has to be in place before the loader
        // opens its connection. The guard below puts the old one back even when a QVERIFY or
        // QCOMPARE returns early.
        QSslConfiguration::setDefaultConfiguration(trusting);
        const auto restore = qScopeGuard([&saved] { QSslConfiguration::setDefaultConfiguration(saved); });

        m_names->set(name, MediaNameTable::addresses({QStringLiteral("203.0.113.50")}));
        QObject owner;
        MediaOutsideNetwork* network = nullptr;
        MediaLoader* loader = outsideLoader(&owner, &network);
        network->route(QStringLiteral("203.0.113.50"), server.serverPort());
        const std::optional<QImage> image =
            load(*loader, QUrl(QStringLiteral("https://%1/a.png").arg(name)), origin());
        QVERIFY(image);
        QCOMPARE(!image->isNull(), loads);
        if (loads) {
            // The name and the address end up in different places: the name in the Host header and
            // in the name checked against the certificate, the numeric address in the URL that is
            // connected to.
            QCOMPARE(server.hosts, QList<QByteArray>{name.toUtf8()});
            QCOMPARE(network->sent().constLast().peerVerifyName, name);
            QCOMPARE(network->sent().constLast().url.host(), QStringLiteral("203.0.113.50"));
        }
    }

    // What reaches the service: the address alone, no token, no cookie, even
    // after the server has set one.
    void loadsWithoutCredentials()
    {
        ScriptedReply reply = ScriptedReply::text(png({40, 30}), "image/png", 200);
        reply.headers.append(std::pair<QByteArray, QByteArray>("Set-Cookie", "session=secret; Path=/"));
        m_service.route("GET", QStringLiteral("/u/a.png"), reply);
        MediaLoader loader;
        const QUrl url = m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/a.png")));
        // The first reply sets the cookie, so only the second load could send it back; one round
        // would prove nothing about cookies. The request count of 2 also shows that the second
        // load really reached the server.
        for (int i = 0; i < 2; ++i) {
            const std::optional<QImage> image = load(loader, url, origin());
            QVERIFY(image);
            QCOMPARE(image->size(), QSize(40, 30));
        }
        QCOMPARE(m_service.requests().size(), 2);
        for (const RecordedRequest& request : m_service.requests()) {
            QVERIFY(request.header("Authorization").isNull());
            QVERIFY(request.header("Cookie").isNull());
        }
    }

    // Every way a load can go wrong ends in a null image; the other local
    // server is never reached.
    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedReply>("reply");
        const auto redirect = [](const QByteArray& target) {
            ScriptedReply reply = ScriptedReply::text({}, "text/plain", 302);
            reply.headers.append(std::pair<QByteArray, QByteArray>("Location", target));
            return reply;
        };
        QTest::newRow("missing") << "/u/missing.png" << ScriptedReply::text("no", "text/plain", 404);
        QTest::newRow("not a picture") << "/u/a.png" << ScriptedReply::text("<html>", "text/html", 200);
        QTest::newRow("redirect to file") << "/u/a.png" << redirect("file:///etc/passwd");
        QTest::newRow("redirect to ftp") << "/u/a.png" << redirect("ftp://example.org/a.png");
        QTest::newRow("redirect to another local server") << "/u/a.png" << redirect("OTHER/u/a.png");
        // Here the HTTP transfer is complete and the picture data inside it is short, while
        // cutOffTransfer() covers a transfer that itself ends early.
        QTest::newRow("truncated picture")
            << "/u/a.png" << ScriptedReply::text(png({400, 300}).left(200), "image/png", 200);
        // 10000 x 10000 is 100 million pixels, or about 400 MB at 4 bytes each, announced by a
        // file made from a single pixel.
        QTest::newRow("too many pixels")
            << "/u/a.png" << ScriptedReply::text(lyingPng(10000, 10000), "image/png", 200);
        // The LL suffix makes the product 64-bit: 10 GiB is 10737418240, which does not fit a
        // 32-bit int.
        ScriptedReply bomb =
            ScriptedReply::text(endlessGzipOfZeros(10LL * 1024 * 1024 * 1024), "image/png", 200);
        bomb.headers.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
        QTest::newRow("compressed without end") << "/u/a.png" << bomb;
        // One byte over the limit is the smallest body that is too big, and the row follows the
        // constant if it changes.
        QTest::newRow("too many bytes")
            << "/u/a.png"
            << ScriptedReply::text(QByteArray(MediaLoader::maxImageBytes + 1, 'x'), "image/png", 200);
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedReply, reply);
        // Puts m_other's real base URL in place of the OTHER mark, so "OTHER/u/a.png" points at
        // the route set below. That route holds a good picture, so a followed redirect would give
        // a real image and a recorded request. Targets without the mark stay as they are.
        for (auto& [name, value] : reply.headers) {
            if (name == "Location")
                value.replace("OTHER", m_other.baseUrl().toString().toUtf8());
        }
        m_service.route("GET", path, reply);
        m_other.route("GET", QStringLiteral("/u/a.png"), ScriptedReply::text(png({4, 4}), "image/png", 200));
        MediaLoader loader;
        const std::optional<QImage> image = load(loader, m_service.baseUrl().resolved(QUrl(path)), origin());
        QVERIFY(image);
        QVERIFY(image->isNull());
        QVERIFY(m_other.requests().isEmpty());
    }

    // A picture cut off on the wire: the server announces more than it sends.
    void cutOffTransfer()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // A bare socket server is used so that the reply can contradict itself: it announces 5000
        // bytes, sends at most 100 and closes.
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5000\r\n\r\n" +
                              png({40, 40}).left(100));
                socket->flush();
                socket->disconnectFromHost();
            });
        });
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        MediaLoader loader;
        // The server's own base is passed as the origin, so its loopback address is allowed and
        // the null image comes from the broken transfer, not from a refusal.
        const std::optional<QImage> image = load(loader, base.resolved(QUrl(QStringLiteral("/a.png"))), base);
        QVERIFY(image);
        QVERIFY(image->isNull());
    }

    // Redirects are followed hop by hop, each by the same rules as the
    // first address, at most a few of them. Hops are "path status" or
    // "path status location".
    void redirectChains_data()
    {
        QTest::addColumn<QStringList>("hops");
        QTest::addColumn<bool>("loads");
        QTest::newRow("no redirect") << QStringList{QStringLiteral("/v/a.png 200")} << true;
        // Covers a relative and an absolute target and two status codes in one chain; SERVICE is
        // replaced with m_service's base URL when the hops are set up.
        QTest::newRow("good chain") << QStringList{QStringLiteral("/v/a.png 302 /v/b.png"),
                                                   QStringLiteral("/v/b.png 301 SERVICE/v/c.png"),
                                                   QStringLiteral("/v/c.png 200")}
                                    << true;
        QTest::newRow("to another local server")
            << QStringList{QStringLiteral("/v/a.png 302 OTHER/v/a.png")} << false;
        QTest::newRow("to another scheme")
            << QStringList{QStringLiteral("/v/a.png 302 ftp://example.org/a.png")} << false;
        QTest::newRow("to a file") << QStringList{QStringLiteral("/v/a.png 307 file:///etc/passwd")} << false;
        QTest::newRow("to a private address")
            << QStringList{QStringLiteral("/v/a.png 302 http://10.0.0.7/a.png")} << false;
        // The path redirects to itself, so the load only ends because the number of hops is
        // limited.
        QTest::newRow("endless") << QStringList{QStringLiteral("/v/a.png 302 /v/a.png")} << false;
        QTest::newRow("missing") << QStringList{QStringLiteral("/v/a.png 404")} << false;
    }
    void redirectChains()
    {
        QFETCH(QStringList, hops);
        QFETCH(bool, loads);
        for (const QString& hop : hops) {
            const QStringList parts = hop.split(QLatin1Char(' '));
            // Redirects and the 404 carry a good picture as their body as well. A loader that
            // decoded it regardless of the status would return an image and fail the rows that
            // must not load.
            ScriptedReply reply = ScriptedReply::text(png({3, 2}), "image/png", parts.at(1).toInt());
            if (parts.size() > 2) {
                QString target = parts.at(2);
                target.replace(QLatin1String("SERVICE"), m_service.baseUrl().toString());
                target.replace(QLatin1String("OTHER"), m_other.baseUrl().toString());
                reply.headers.append({"Location", target.toUtf8()});
            }
            m_service.route("GET", parts.at(0), reply);
        }
        m_other.route("GET", QStringLiteral("/v/a.png"), ScriptedReply::text(png({3, 2}), "image/png", 200));
        MediaLoader loader;
        const std::optional<QImage> image =
            load(loader, m_service.baseUrl().resolved(QUrl(QStringLiteral("/v/a.png"))), origin());
        QVERIFY(image);
        QCOMPARE(!image->isNull(), loads);
        QVERIFY(m_other.requests().isEmpty());
        // The bound is the first request plus one for each redirect allowed. The endless row is
        // the one that would break it.
        QVERIFY(m_service.requests().size() <= MediaRequest::maxRedirects + 1);
    }

    void privateAddressIsNeverAsked()
    {
        // The route holds a good picture, so a request let through would be answered and recorded;
        // the null image cannot be blamed on a missing page.
        m_other.route("GET", QStringLiteral("/admin"), ScriptedReply::text(png({4, 4}), "image/png", 200));
        MediaLoader loader;
        const std::optional<QImage> image =
            load(loader, QUrl(m_other.baseUrl().toString() + QStringLiteral("/admin?x.png")), origin());
        QVERIFY(image && image->isNull());
        QVERIFY(m_other.requests().isEmpty());
    }

    // A few at a time; a load whose view went away before its turn is never
    // sent, and nothing is handed to it.
    void aFewAtATime()
    {
        // Each held reply shares this gate, so the answers wait until it opens and the loads
        // already sent keep their places until then.
        auto gate = std::make_shared<ReplyGate>();
        ScriptedReply held = ScriptedReply::text(png({2, 2}), "image/png", 200);
        held.gate = gate;
        m_service.routePrefix("GET", QStringLiteral("/u/"), [&](const RecordedRequest&) { return held; });
        auto* network = new ClientNetwork;
        MediaLoader loader(nullptr, network);
        QObject keep;
        auto* gone = new QObject;
        int done = 0;
        int wrongly = 0;
        // Two loads more than may run at once leave two waiting, and the one for gone queues up
        // behind them, so it cannot have been sent by the time its context is deleted.
        for (int i = 0; i < MediaLoader::maxConcurrent + 2; ++i)
            loader.loadPicture(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/%1.png").arg(i))),
                               origin(), &keep,
                               [&](const MediaPicture& picture) { done += picture.isNull() ? 0 : 1; });
        loader.loadPicture(m_service.baseUrl().resolved(QUrl(QStringLiteral("/u/gone.png"))), origin(), gone,
                           [&](const MediaPicture&) { ++wrongly; });
        // This wait only shows that enough requests came in. Settling the network and then
        // comparing the exact count shows that no further one was sent.
        QVERIFY(m_service.waitForRequests(MediaLoader::maxConcurrent));
        // A load sent beyond the few would be on its way, never answered.
        QVERIFY(network->settle(m_service));
        QCOMPARE(m_service.requests().size(), MediaLoader::maxConcurrent);
        // The context has to go before the gate opens, because opening it frees places and the
        // queued load could then get its turn.
        delete gone;
        gate->open();
        QTRY_COMPARE(done, MediaLoader::maxConcurrent + 2);
        // Gives a stray request for gone.png the time to arrive before the final count, which
        // would then be one higher.
        QVERIFY(network->settle(m_service));
        QCOMPARE(m_service.requests().size(), MediaLoader::maxConcurrent + 2);
        QCOMPARE(wrongly, 0);
    }
};

} // namespace tst_MediaLoader

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp, so its
// generated code has to be compiled together with it.
ZELVANE_TEST_MAIN(tst_MediaLoader::TestMediaLoader)
#include "tst_MediaLoader.moc"
