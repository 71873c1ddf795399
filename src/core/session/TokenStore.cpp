/*
 * Builds load() on the virtual read(), keeping the value and dropping the access state, and
 * implements the in-memory store, whose coroutines finish without suspending.
 */
#include "core/session/TokenStore.h"

namespace zelvane {

QCoro::Task<std::optional<QString>> TokenStore::load(QString account)
{
    Reading reading = co_await read(std::move(account));
    co_return std::move(reading.value);
}

QCoro::Task<TokenStore::Access> MemoryTokenStore::save(QString value, QString account)
{
    m_values.insert(account, value);
    co_return Access::open;
}

QCoro::Task<TokenStore::Reading> MemoryTokenStore::read(QString account)
{
    Reading reading;
    // An unknown account leaves `value` empty, with access still open.
    if (const auto it = m_values.constFind(account); it != m_values.cend())
        reading.value = *it;
    co_return reading;
}

} // namespace zelvane
