#pragma once

#include <QCursor>

class QWidget;

namespace zelvane {

// Shows `cursor` while the pointer is over a view (and while a press that
// began on it is held), and the cursor of whatever is under the pointer once
// it leaves.
//
// It is the view's own cursor, not a push onto the application's
// override-cursor stack: an application-wide cursor (a busy cursor) stays on
// top while it lasts and is never taken away by the pointer leaving, and a
// view that is hidden or destroyed under the pointer takes only its own
// cursor with it.
namespace HoverCursor {

void attach(QWidget* view, const QCursor& cursor);

} // namespace HoverCursor

} // namespace zelvane
