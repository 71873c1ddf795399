#pragma once

#include "core/session/TokenStore.h"

#include <chrono>

namespace zelvane {

// The session token in the system keyring (the Secret Service: GNOME
// Keyring, KWallet), one item per account under the service name
// "com.zelvane.mac", the value as UTF-8. There is no plain-file fallback:
// when no keyring answers, nothing is stored and the token lives only in the
// client's memory for this run.
//
// The keyring answers asynchronously. All keyring work of the process runs
// one job after another in the order it was asked for, whichever Keychain
// asked, so a removal followed by a save can never land the other way round,
// and nothing re-enters the event loop.
class Keychain : public TokenStore {
public:
    static const QString service;

    void save(const QString& value, const QString& account) override;
    QCoro::Task<std::optional<QString>> load(QString account) override;
    void remove(const QString& account) override;

    // Runs the event loop until every keyring job asked for so far has ended,
    // or `limit` has passed; true when none is left. The program calls it
    // before it exits, so a sign-out just before Quit still deletes the token.
    static bool finishPendingWork(std::chrono::milliseconds limit);
};

} // namespace zelvane
