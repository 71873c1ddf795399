#include "core/board/BoardStoreRef.h"

#include "core/board/BoardStore.h"

namespace zelvane {

BoardStoreRef::BoardStoreRef(BoardStore& store) : m_store(&store)
{
    m_store->retain();
}

BoardStoreRef::BoardStoreRef(const BoardStoreRef& other) : m_store(other.m_store)
{
    if (m_store)
        m_store->retain();
}

BoardStoreRef::~BoardStoreRef()
{
    if (m_store)
        m_store->release();
}

} // namespace zelvane
