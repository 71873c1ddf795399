#pragma once

#include "core/board/BoardFilters.h"
#include "core/model/Task.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

namespace zelvane {

class BoardStore;

// Which tasks of a board's list pass the board's filters, and in what order
// each column shows them, kept for the list until it changes. A keystroke in
// the search field asks for the whole board: the titles and descriptions
// are lower-cased once, when the list is first searched, into one text that
// a search runs through in one pass; the same filters asked again (by every
// column, the grid and the count) cost nothing; a search that only narrows
// the last one (its text holds the last text, the other filters unchanged)
// tests only the tasks that passed then; and a column picks its cards from
// its own tasks, sorted once per list, never from the whole board.
class TaskFilterIndex {
public:
    // The index of a store's tasks, made on first use and gone with the
    // store; it lets go of a list the store has replaced.
    static TaskFilterIndex& of(const BoardStore& store);

    // The positions in `tasks` of the tasks that pass `filters`, in list
    // order. Another list than the last one starts the index over; a list
    // is known by its address, so one changed in place must be released
    // first (the store only ever replaces its list, and the index lets go
    // of it when it does).
    const QList<qsizetype>& matching(const QList<Task>& tasks, const BoardFilters& filters);
    // The positions in `tasks` of the column's tasks that pass `filters`
    // (every one of them when no filter is set), by order value, ties in
    // list order.
    QList<qsizetype> inColumn(const QList<Task>& tasks, const QString& columnId, const BoardFilters& filters);
    // Forgets everything, unless `tasks` is the list it answers for.
    void releaseUnless(const QList<Task>& tasks);

private:
    void lowerAll(const QList<Task>& tasks);
    // Whether the lower-cased text of the task at `position` holds `query`.
    bool searchPasses(qsizetype position, const QByteArray& query) const;
    void sortColumns(const QList<Task>& tasks);
    void clear();

    // The list answered for, by address: holding a copy instead would make
    // the owner's next write to its list copy the whole board.
    const Task* m_list = nullptr;
    qsizetype m_listSize = 0;
    // Every task's title and description lower-cased as UTF-8 (half the
    // memory of the text for the usual English text, and a match of UTF-8
    // bytes is always a match of whole characters), each followed by a byte
    // UTF-8 never holds, so that no match runs from one into the next: the
    // task at position i owns the bytes from m_starts[i] to m_starts[i + 1].
    QByteArray m_text;
    QList<qsizetype> m_starts;
    // The positions of each column's tasks, by order value.
    QHash<QString, QList<qsizetype>> m_columns;
    bool m_columnsSorted = false;
    std::optional<BoardFilters> m_filters; // what m_matching answers
    QByteArray m_query;
    QList<qsizetype> m_matching;
    // By position: whether the task is one of m_matching.
    QList<bool> m_passes;
};

} // namespace zelvane
