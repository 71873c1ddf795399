#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace zelvane {

// Keeps one text value per account between runs: the session token. Calls
// take effect in the order they are made; save() and remove() return at once
// and load() waits for every earlier call. Nothing fails: a value that could
// not be stored simply is not there next time.
class TokenStore {
public:
    virtual ~TokenStore() = default;

    // Replaces the account's value.
    virtual void save(const QString& value, const QString& account) = 0;
    // The account's value, or none.
    virtual QCoro::Task<std::optional<QString>> load(QString account) = 0;
    // Forgets the account's value, if any.
    virtual void remove(const QString& account) = 0;
};

// A store that lives in memory for this run only; for tests.
class MemoryTokenStore : public TokenStore {
public:
    void save(const QString& value, const QString& account) override { m_values.insert(account, value); }
    QCoro::Task<std::optional<QString>> load(QString account) override;
    void remove(const QString& account) override { m_values.remove(account); }

    // Direct access for tests.
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

} // namespace zelvane
