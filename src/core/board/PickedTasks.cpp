/*
 * Copies picked tasks into a list and compares two picks.
 */
#include "core/board/PickedTasks.h"

#include <algorithm>

namespace zelvane {

QList<Task> PickedTasks::toList() const
{
    QList<Task> out;
    out.reserve(size());
    for (const Task& task : *this)
        out.append(task);
    return out;
}

bool operator==(const PickedTasks& a, const PickedTasks& b)
{
    if (a.size() != b.size())
        return false;
    // Equal pointers mean one shared list, so equal positions name equal tasks.
    if (a.m_board.constData() == b.m_board.constData())
        return a.m_positions == b.m_positions;
    // Relies on the size check above to stay within b.
    return std::equal(a.begin(), a.end(), b.begin());
}

} // namespace zelvane
