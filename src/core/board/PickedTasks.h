#pragma once

#include "core/model/Task.h"

#include <QList>
#include <iterator>

namespace zelvane {

// Some tasks of a board's list, in an order of their own, read as a list of
// tasks. The board's list is shared, not copied: a column of a large board
// picks its cards again on every keystroke in the search field, and copying
// each task it shows cost more than choosing them.
class PickedTasks {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Task;
        using difference_type = std::ptrdiff_t;
        using pointer = const Task*;
        using reference = const Task&;

        const_iterator() = default;
        const_iterator(const Task* board, const qsizetype* at) : m_board(board), m_at(at) {}
        const Task& operator*() const { return m_board[*m_at]; }
        const Task* operator->() const { return &m_board[*m_at]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return a.m_at - b.m_at;
        }

    private:
        const Task* m_board = nullptr;
        const qsizetype* m_at = nullptr;
    };

    PickedTasks() = default;
    // The tasks at `positions` of `board`, in that order.
    PickedTasks(QList<Task> board, QList<qsizetype> positions)
        : m_board(std::move(board)), m_positions(std::move(positions))
    {
    }

    qsizetype size() const { return m_positions.size(); }
    bool isEmpty() const { return m_positions.isEmpty(); }
    const Task& operator[](qsizetype i) const { return m_board[m_positions[i]]; }
    const Task& at(qsizetype i) const { return m_board[m_positions[i]]; }
    // The task at `i`, or an empty one past either end.
    Task value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : Task{}; }
    const_iterator begin() const { return {m_board.constData(), m_positions.constData()}; }
    const_iterator end() const { return {m_board.constData(), m_positions.constData() + m_positions.size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // The board's list the tasks are picked from.
    const QList<Task>& board() const { return m_board; }
    // A copy of the tasks, as a list of their own.
    QList<Task> toList() const;

    // The same tasks in the same order. Picks from one list compare by
    // their positions alone.
    friend bool operator==(const PickedTasks& a, const PickedTasks& b);

private:
    QList<Task> m_board;
    QList<qsizetype> m_positions;
};

} // namespace zelvane
