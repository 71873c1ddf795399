/*
 * Pairs each retain with one release; a moved-from reference, or one whose store is already
 * destroyed, has a null m_alive and skips both.
 */
#include "core/board/BoardStoreRef.h"

#include "core/board/BoardStore.h"

namespace zelvane {

BoardStoreRef::BoardStoreRef(BoardStore& store) : m_store(&store), m_alive(&store)
{
    m_store->retain();
}

BoardStoreRef::BoardStoreRef(const BoardStoreRef& other) : m_store(other.m_store), m_alive(other.m_alive)
{
    if (m_alive)
        m_store->retain();
}

BoardStoreRef::~BoardStoreRef()
{
    if (m_alive)
        m_store->release();
}

} // namespace zelvane
