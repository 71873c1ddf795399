#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace zelvane {

// Input a user typed or picked and has not saved must not vanish because
// something else closed its screen. A panel, sheet or view that can hold such
// input implements HeldInput; whoever is about to close or replace it from
// outside (another panel, another board, a link, sign-out) asks first through
// confirmDiscard. A screen's own Cancel, close button and Escape keep their
// own rules.
class HeldInput {
public:
    virtual ~HeldInput() = default;

    // True while the screen holds input that closing it would lose.
    virtual bool holdsInput() const = 0;

    // Whether any of `widgets`, or anything inside them, holds input.
    static bool anyHeld(const QList<QWidget*>& widgets);

    // Runs `proceed` at once when nothing in `widgets` holds input; otherwise
    // asks "Discard your changes?" and runs it only after "Discard Changes".
    // "Keep Editing" (the keyboard's default, also Escape) leaves everything
    // as it is. The question is a sheet on the overlay host of `parent`'s
    // window, dimming the window and centred on the screen that holds the
    // input. One question at a time: while one is open, another trigger is
    // dropped. The question goes, unanswered, when `parent` goes, and
    // `proceed` never runs after that.
    static void confirmDiscard(QWidget* parent, const QList<QWidget*>& widgets,
                               std::function<void()> proceed);
};

} // namespace zelvane
