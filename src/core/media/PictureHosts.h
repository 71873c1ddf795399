#pragma once

// Which hosts a picture in someone else's text may load from by itself. A
// fetch tells the picture's host the reader's address and when the text was
// read, so it happens without asking only for hosts the user has reason to
// trust: the service's own origin, every host an upload reply of that service
// named (the service keeps uploads where it likes, and the app learns those
// hosts as its uploads return), and hosts the user chose to trust. The user
// may also let every site load. Any other picture waits for the user.
//
// Everything is kept per service (by its base address) with the interface
// preferences, and read from there on each question, so every screen and
// every window sees one answer. GUI thread only.

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace zelvane {

class PictureHosts : public QObject {
    Q_OBJECT
public:
    // The instance every screen shares.
    static PictureHosts& shared();

    // Whether `picture`, shown in a text of the service at `service`, is
    // fetched without the user asking.
    bool loadsByItself(const QUrl& picture, const QUrl& service) const;

    // An upload to `service` returned `reference` (as the reply wrote it):
    // pictures from its host load by themselves from now on. A reference
    // within the service's own origin, or not a web address, adds nothing.
    void learnUpload(const QUrl& service, const QString& reference);

    // The hosts the user chose to trust for `service`, sorted.
    QStringList trustedHosts(const QUrl& service) const;
    void trust(const QUrl& service, const QString& host);
    void distrust(const QUrl& service, const QString& host);

    // "Load pictures from every site" for `service`; off unless set.
    bool loadsEverySite(const QUrl& service) const;
    void setLoadsEverySite(const QUrl& service, bool on);

    // The host as it is kept and shown: lower-case, without port.
    static QString hostOf(const QUrl& url);

signals:
    // Something of `service` changed: pictures waiting may now load.
    void changed(const QUrl& service);

private:
    using QObject::QObject;
};

} // namespace zelvane
