#pragma once

#include "core/board/BoardFilters.h"
#include "core/model/Task.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace zelvane {

class BoardStore;

// Which tasks of a board's list pass the board's filters, kept for the list
// until it changes. A keystroke in the search field asks for the whole
// board: each task's title and description are lower-cased once, when the
// list is first searched, and kept beside it; the same filters asked again
// (by every column, the grid and the count) cost nothing; and a search that
// only narrows the last one (its text holds the last text, the other
// filters unchanged) tests only the tasks that passed then.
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
    // Forgets everything, unless `tasks` is the list it answers for.
    void releaseUnless(const QList<Task>& tasks);

private:
    // A task's title and description lower-cased and kept as UTF-8: half
    // the memory of the text for the usual English text, and a match of
    // UTF-8 bytes is always a match of whole characters.
    struct Lowered {
        QByteArray text; // the title, then the description
        qsizetype titleSize = 0;
    };
    bool searchPasses(qsizetype index, const QByteArray& query) const;
    void lowerAll(const QList<Task>& tasks);
    void clear();

    // The list answered for, by address: holding a copy instead would make
    // the owner's next write to its list copy the whole board.
    const Task* m_list = nullptr;
    qsizetype m_listSize = 0;
    QList<Lowered> m_lowered;
    std::optional<BoardFilters> m_filters; // what m_matching answers
    QByteArray m_query;
    QList<qsizetype> m_matching;
};

} // namespace zelvane
