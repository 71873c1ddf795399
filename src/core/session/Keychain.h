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
// A locked collection: reading a token kept there shows the keyring's unlock
// prompt; when it is cancelled the token reads as none, with access
// `locked`. Saving beside a locked copy asks to unlock it first, so that the
// copy is replaced rather than joined by a second item; while it stays
// locked nothing is written.
//
// The keyring answers asynchronously. All keyring work of the process runs
// one job after another in the order it was asked for, whichever Keychain
// asked, so a removal followed by a save can never land the other way round,
// and nothing re-enters the event loop.
class Keychain : public TokenStore {
public:
    static const QString service;

    QCoro::Task<Access> save(QString value, QString account) override;
    QCoro::Task<Reading> read(QString account) override;
    void remove(const QString& account) override;

    // Runs the event loop until every keyring job asked for so far has ended,
    // or `limit` has passed; true when none is left. The program calls it
    // before it exits, so a sign-out just before Quit still deletes the token.
    static bool finishPendingWork(std::chrono::milliseconds limit);
};

} // namespace zelvane
