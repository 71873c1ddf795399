/*
 * Totals or cancels files across the senders below a root object, searched for afresh on each
 * call; the root itself is not examined.
 */
#include "ui/kit/UploadsInFlight.h"

#include <QObject>

namespace zelvane {

UploadsInFlight::Count UploadsInFlight::countIn(const QObject* root)
{
    Count count;
    if (!root)
        return count;
    // UploadsInFlight is not a QObject, so findChildren cannot look for it; each descendant is
    // cast instead.
    for (const QObject* child : root->findChildren<QObject*>())
        if (const auto* sender = dynamic_cast<const UploadsInFlight*>(child)) {
            count.sending += sender->sendingFiles();
            count.waiting += sender->waitingFiles();
        }
    return count;
}

int UploadsInFlight::cancelWaitingIn(const QObject* root)
{
    int cancelled = 0;
    if (root)
        for (QObject* child : root->findChildren<QObject*>())
            if (auto* sender = dynamic_cast<UploadsInFlight*>(child))
                cancelled += sender->cancelWaitingFiles();
    return cancelled;
}

} // namespace zelvane
