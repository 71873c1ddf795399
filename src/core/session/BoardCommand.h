#pragma once

#include <QHash>

namespace zelvane {

// A one-shot command from the menus to the screen of the open board. The
// board screen clears the request before it performs it, so the same command
// given twice is performed twice. `find` puts the keyboard in the board's
// task search.
enum class BoardCommand { newTask, newColumn, exportPNG, exportPDF, toggleFilters, find };

inline size_t qHash(BoardCommand command, size_t seed = 0)
{
    return ::qHash(int(command), seed);
}

} // namespace zelvane
