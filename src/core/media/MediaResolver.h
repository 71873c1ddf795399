#pragma once

// Looks up the addresses of a media host name, so that the address rules can
// be applied to where a request will really go. The system's resolver
// (QHostInfo) unless another is installed; tests install one that answers
// from a table, so no name of theirs is ever sent to a real DNS server.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace zelvane {

class MediaResolver {
public:
    // The addresses, or none when the name does not resolve.
    using Done = std::function<void(const QList<QHostAddress>&)>;

    virtual ~MediaResolver();

    // Calls `done` in `context`'s thread, never before this call has
    // returned, and not at all once `context` is destroyed.
    virtual void lookup(const QString& host, QObject* context, Done done) = 0;

    // The resolver in use; safe to call from any thread.
    static std::shared_ptr<MediaResolver> current();
    // Installs `resolver` for every later lookup; null restores the system's.
    static void install(std::shared_ptr<MediaResolver> resolver);
};

} // namespace zelvane
