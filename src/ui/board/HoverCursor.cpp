/*
 * Sets the cursor on the widget itself, replacing any it had.
 */
#include "ui/board/HoverCursor.h"

#include <QWidget>

namespace zelvane::HoverCursor {

void attach(QWidget* view, const QCursor& cursor)
{
    view->setCursor(cursor);
}

} // namespace zelvane::HoverCursor
