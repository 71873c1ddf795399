/*
 * Maps a review action to a theme colour, looked up in the palette the caller passes.
 */
#include "ui/workspace/ReviewActionTint.h"

#include "ui/kit/Theme.h"

namespace zelvane {

QColor reviewActionTint(ReviewAction action, const QPalette& palette)
{
    switch (action.value()) {
    case ReviewAction::approve:
        return Theme::success(palette);
    case ReviewAction::requestChanges:
        return Theme::accent(palette);
    case ReviewAction::close:
        return Theme::destructive(palette);
    case ReviewAction::merge:
        return Theme::merged(palette);
    }
    // Reached only by a value that none of the cases names.
    return Theme::muted(palette);
}

} // namespace zelvane
