/*
 * Keeps one process-wide resolver behind a mutex and hands callers shared ownership of it; unless
 * another is installed, names are looked up through QHostInfo.
 */
#include "core/media/MediaResolver.h"

#include <QHostInfo>
#include <QMutex>
#include <QMutexLocker>

namespace zelvane {

namespace {

class SystemMediaResolver final : public MediaResolver {
public:
    void lookup(const QString& host, QObject* context, Done done) override
    {
        QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
            // A failed lookup arrives as an empty list, so the callback cannot tell an error from
            // a name without addresses.
            done(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
    }
};

QMutex& mediaResolverMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<MediaResolver>& mediaResolverSlot()
{
    static std::shared_ptr<MediaResolver> resolver = std::make_shared<SystemMediaResolver>();
    return resolver;
}

} // namespace

MediaResolver::~MediaResolver() = default;

std::shared_ptr<MediaResolver> MediaResolver::current()
{
    QMutexLocker lock(&mediaResolverMutex());
    // The returned copy is made before the lock is released, and keeps this resolver alive for its
    // caller even if install replaces it meanwhile.
    return mediaResolverSlot();
}

void MediaResolver::install(std::shared_ptr<MediaResolver> resolver)
{
    QMutexLocker lock(&mediaResolverMutex());
    mediaResolverSlot() = resolver ? std::move(resolver) : std::make_shared<SystemMediaResolver>();
}

} // namespace zelvane
