#pragma once

#include <QHash>

namespace zelvane {

// A one-shot command from the menus to the screen of the open board. The
// board screen clears the request before it performs it, so the same command
// given twice is performed twice.
enum class BoardCommand { newTask, newColumn, exportPNG, exportPDF, toggleFilters };

inline size_t qHash(BoardCommand command, size_t seed = 0)
{
    return ::qHash(int(command), seed);
}

} // namespace zelvane
