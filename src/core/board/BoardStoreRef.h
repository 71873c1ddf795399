#pragma once

#include <QObject>
#include <QPointer>
#include <utility>

namespace zelvane {

class BoardStore;

// A share of a board's store. Everything that writes through a store (the
// board screen, its panels and sheets, the full task view, a drag in flight)
// holds one, so the store outlives each of them: a store made by
// `BoardStore::create` is deleted once the last reference is gone and no
// write is under way (see BoardStore::retain/release). A reference is never
// empty once made, so no screen needs to ask whether its store still exists.
// (A store made with `new` or on the stack belongs to its owner, and a
// reference only reads it: one that outlives such a store leaves it alone.)
class BoardStoreRef {
public:
    explicit BoardStoreRef(BoardStore& store);
    BoardStoreRef(const BoardStoreRef& other);
    BoardStoreRef(BoardStoreRef&& other) noexcept
        : m_store(std::exchange(other.m_store, nullptr)), m_alive(std::move(other.m_alive))
    {
    }
    BoardStoreRef& operator=(BoardStoreRef other) noexcept
    {
        std::swap(m_store, other.m_store);
        m_alive.swap(other.m_alive);
        return *this;
    }
    ~BoardStoreRef();

    BoardStore* get() const { return m_store; }
    BoardStore* operator->() const { return m_store; }
    BoardStore& operator*() const { return *m_store; }
    bool operator==(const BoardStore* other) const { return m_store == other; }

private:
    BoardStore* m_store;
    // Only for the release: a shared store lives while referenced.
    QPointer<QObject> m_alive;
};

} // namespace zelvane
