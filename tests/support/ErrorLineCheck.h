#pragma once

// Every screen says what went wrong the same way: the kit's error line,
// which wraps, shows plain text and lets the reader select the words to copy
// them into a report.

#include "ui/kit/ErrorLine.h"

#include <QWidget>

namespace zelvane {

// Whether `line` is such a line and is on show within `screen`.
inline bool showsErrorLine(const QWidget* line, const QWidget* screen)
{
    const auto* error = qobject_cast<const ErrorLine*>(line);
    return error && error->isVisibleTo(screen) && !error->text().isEmpty() && error->wordWrap() &&
           error->textFormat() == Qt::PlainText &&
           error->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
}

} // namespace zelvane
