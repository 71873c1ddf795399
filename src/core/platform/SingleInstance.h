#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QFile;

namespace zelvane {

// Keeps one instance of the program per user. The first launch holds a lock
// file and listens on a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR, readable by the user alone); a later launch hands its
// "zelvane:" address (or nothing, to be brought forward) to that instance
// and exits.
//
// What arrives on the socket is checked: at most maxMessageBytes, one line of
// UTF-8 that parses as a "zelvane:" address, within a few seconds; anything
// else is dropped. The line may end in a tab and the later launch's
// activation token: on Wayland a window may come forward only with a token
// from the compositor, and the desktop gives it to the launch the user
// started (XDG_ACTIVATION_TOKEN), not to the instance that shows the link.
// A token that is not one word of printable ASCII is left out.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxMessageBytes = 4096;
    static constexpr int handOffTimeoutMs = 3000;

    // `key` names the lock and the socket; the program uses the default.
    explicit SingleInstance(QString key = QStringLiteral("zelvane"), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        primary,   // this process runs the program; urlReceived follows
        handedOff, // another instance took the address; this process exits
        failed     // neither: no runtime folder, or the other instance did not answer
    };
    // Becomes the running instance, or hands `url` (may be empty) and the
    // launch's activation token (may be empty) to it.
    Role start(const QUrl& url = {}, const QString& activationToken = {});

    // The first argument that is a "zelvane:" address, else an empty address.
    static QUrl linkFromArguments(const QStringList& arguments);
    // Whether `text` is a well-formed "zelvane:" address.
    static bool isAppLink(const QString& text);
    // Whether `text` may be passed on as an activation token: one word of
    // printable ASCII, at most maxTokenLength characters.
    static bool isActivationToken(const QString& text);
    static constexpr qsizetype maxTokenLength = 512;

    QString socketPath() const;

signals:
    // A later launch's address (valid), or an empty address when it only
    // asked for the window; with its activation token, or an empty one.
    void urlReceived(const QUrl& url, const QString& activationToken);

private:
    bool sendTo(const QUrl& url, const QString& activationToken);
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);
    void finish(QLocalSocket* socket);

    QString m_key;
    QString m_folder;
    std::unique_ptr<QFile> m_lock;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_buffers;
};

} // namespace zelvane
