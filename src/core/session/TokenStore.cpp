#include "core/session/TokenStore.h"

namespace zelvane {

QCoro::Task<std::optional<QString>> MemoryTokenStore::load(QString account)
{
    const auto it = m_values.constFind(account);
    if (it == m_values.cend())
        co_return std::nullopt;
    co_return *it;
}

} // namespace zelvane
