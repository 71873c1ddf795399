/*
 * Decides whether a picture loads without asking, from three maps in the settings: upload hosts,
 * trusted hosts and the every-site switch, each keyed by service address. The object holds no
 * copy, so a question reads the settings afresh. Changes follow one path: read the service's
 * entry, leave if nothing would change, write, then emit changed, so a slot that asks again gets
 * the new answer.
 */
#include "core/media/PictureHosts.h"

#include "core/media/MediaAddress.h"
#include "core/platform/Settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QVariantMap>

namespace zelvane {

namespace {

PictureHosts* theShared = nullptr;

// The service's base address, with or without its last slash.
QString serviceKey(const QUrl& service)
{
    // Query, fragment and all closing slashes go, so a base path of /api/?x=1 and one of /api
    // share an entry.
    QString key = service.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    while (key.endsWith(u'/'))
        key.chop(1);
    return key;
}

QStringList hostsIn(const QString& key, const QUrl& service)
{
    return QSettings().value(key).toMap().value(serviceKey(service)).toStringList();
}

void setHostsIn(const QString& key, const QUrl& service, const QStringList& hosts)
{
    QSettings settings;
    // The whole map is read and written back, so the other services' entries survive; an empty
    // list leaves no entry behind.
    QVariantMap map = settings.value(key).toMap();
    if (hosts.isEmpty())
        map.remove(serviceKey(service));
    else
        map.insert(serviceKey(service), hosts);
    settings.setValue(key, map);
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

PictureHosts& PictureHosts::shared()
{
    if (!theShared)
        theShared = new PictureHosts(QCoreApplication::instance());
    return *theShared;
}

QString PictureHosts::hostOf(const QUrl& url)
{
    return url.host(QUrl::FullyDecoded).toLower();
}

bool PictureHosts::loadsByItself(const QUrl& picture, const QUrl& service) const
{
    if (MediaAddress::sameOrigin(picture, service))
        return true;
    if (!isWebAddress(picture))
        return false; // the loader refuses it anyway; nothing to trust
    // Asked after the scheme check, so even this switch lets through only http and https addresses
    // with a host.
    if (loadsEverySite(service))
        return true;
    const QString host = hostOf(picture);
    // Kept hosts carry no scheme or port, so a match covers the host on every port, over http and
    // https alike.
    return hostsIn(Settings::uploadPictureHostsKey, service).contains(host) ||
           hostsIn(Settings::trustedPictureHostsKey, service).contains(host);
}

void PictureHosts::learnUpload(const QUrl& service, const QString& reference)
{
    const QUrl stored(reference, QUrl::StrictMode);
    // A relative reference has no scheme, so it ends here as not a web address.
    if (!stored.isValid() || !isWebAddress(stored) || MediaAddress::sameOrigin(stored, service))
        return;
    QStringList hosts = hostsIn(Settings::uploadPictureHostsKey, service);
    const QString host = hostOf(stored);
    if (hosts.contains(host))
        return;
    hosts.append(host);
    setHostsIn(Settings::uploadPictureHostsKey, service, hosts);
    emit changed(service);
}

QStringList PictureHosts::trustedHosts(const QUrl& service) const
{
    QStringList hosts = hostsIn(Settings::trustedPictureHostsKey, service);
    hosts.sort();
    return hosts;
}

void PictureHosts::trust(const QUrl& service, const QString& host)
{
    // The lookup compares whole strings with what hostOf returns, so a name given with a port
    // would never match.
    const QString kept = host.toLower();
    QStringList hosts = hostsIn(Settings::trustedPictureHostsKey, service);
    if (kept.isEmpty() || hosts.contains(kept))
        return;
    hosts.append(kept);
    setHostsIn(Settings::trustedPictureHostsKey, service, hosts);
    emit changed(service);
}

void PictureHosts::distrust(const QUrl& service, const QString& host)
{
    QStringList hosts = hostsIn(Settings::trustedPictureHostsKey, service);
    // Only the user's own list shrinks: a host also learned from an upload goes on loading by
    // itself.
    if (hosts.removeAll(host.toLower()) == 0)
        return;
    setHostsIn(Settings::trustedPictureHostsKey, service, hosts);
    emit changed(service);
}

bool PictureHosts::loadsEverySite(const QUrl& service) const
{
    return QSettings().value(Settings::picturesFromEverySiteKey).toMap().value(serviceKey(service)).toBool();
}

void PictureHosts::setLoadsEverySite(const QUrl& service, bool on)
{
    if (on == loadsEverySite(service))
        return;
    QSettings settings;
    QVariantMap map = settings.value(Settings::picturesFromEverySiteKey).toMap();
    // Off is stored as no entry, which reads back as false.
    if (on)
        map.insert(serviceKey(service), true);
    else
        map.remove(serviceKey(service));
    settings.setValue(Settings::picturesFromEverySiteKey, map);
    emit changed(service);
}

} // namespace zelvane
