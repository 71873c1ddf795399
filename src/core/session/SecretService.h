#pragma once

#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace zelvane {

// The few questions the keyring code asks the Secret Service (the system
// keyring's D-Bus interface) itself, beside what QtKeychain does: which
// items a locked collection holds, which QtKeychain reads as "not found"
// and cannot delete, and unlocking them with the keyring's own prompt.
// Everything answers asynchronously on the GUI thread.
namespace SecretService {

struct Items {
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

// The items whose attributes include `attributes`; none when no Secret
// Service answers.
void search(const QMap<QString, QString>& attributes, std::function<void(std::optional<Items>)> done);

// Unlocks `items`, showing the keyring's unlock prompt when it needs one;
// `done(true)` once they are unlocked, `done(false)` when they stay locked
// (the prompt was cancelled, or no prompt could be shown).
void unlock(const QList<QDBusObjectPath>& items, std::function<void(bool)> done);

} // namespace SecretService

} // namespace zelvane
