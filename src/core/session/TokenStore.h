#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace zelvane {

// Keeps one text value per account between runs: the session token. Calls
// take effect in the order they are made, each as soon as it is called;
// save() and read() end once the store has answered, remove() returns at
// once. Nothing fails: a value that could not be stored simply is not there
// next time, and the answer says why.
class TokenStore {
public:
    // Where the store stood when it answered.
    enum class Access {
        // It answered: what was saved is there at the next start.
        open,
        // The system keyring stayed locked (its unlock prompt was cancelled):
        // nothing was read or written.
        locked,
        // No keyring answers: nothing outlives the run.
        unavailable,
    };

    struct Reading {
        std::optional<QString> value;
        Access access = Access::open;
    };

    virtual ~TokenStore() = default;

    // Replaces the account's value (never adds a second one beside it).
    virtual QCoro::Task<Access> save(QString value, QString account) = 0;
    // The account's value, or none, and whether the store could be read.
    virtual QCoro::Task<Reading> read(QString account) = 0;
    // Forgets the account's value, if any.
    virtual void remove(const QString& account) = 0;

    // The account's value, or none.
    QCoro::Task<std::optional<QString>> load(QString account);
};

// A store that lives in memory for this run only; for tests.
class MemoryTokenStore : public TokenStore {
public:
    QCoro::Task<Access> save(QString value, QString account) override;
    QCoro::Task<Reading> read(QString account) override;
    void remove(const QString& account) override { m_values.remove(account); }

    // Direct access for tests.
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

} // namespace zelvane
