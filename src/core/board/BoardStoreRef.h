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
// (A store owned by a parent or a scope, as in tests, may still go first:
// its references then only forget it.)
class BoardStoreRef {
public:
    explicit BoardStoreRef(BoardStore& store);
    BoardStoreRef(const BoardStoreRef& other);
    BoardStoreRef(BoardStoreRef&& other) noexcept
        : m_store(std::exchange(other.m_store, nullptr)), m_alive(std::move(other.m_alive))
    {
        other.m_alive.clear();
    }
    BoardStoreRef& operator=(BoardStoreRef other) noexcept
    {
        std::swap(m_store, other.m_store);
        std::swap(m_alive, other.m_alive);
        return *this;
    }
    ~BoardStoreRef();

    BoardStore* get() const { return m_store; }
    BoardStore* operator->() const { return m_store; }
    BoardStore& operator*() const { return *m_store; }
    bool operator==(const BoardStore* other) const { return m_store == other; }

private:
    BoardStore* m_store;
    QPointer<QObject> m_alive;
};

} // namespace zelvane
