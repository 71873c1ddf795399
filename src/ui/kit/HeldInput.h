#pragma once

#include "core/session/HeldDrafts.h"

#include <QList>
#include <functional>

class QWidget;

namespace zelvane {

// Input a user typed or picked and has not saved must not vanish because
// something else closed its screen. A panel, sheet or view that can hold such
// input implements HeldInput; whoever is about to close or replace it from
// outside (another panel, another board, a link, sign-out, quitting) asks
// first through confirmDiscard, and so does every way out the screen offers
// itself (its Cancel, Close, × or Done button and Escape) through leave: no
// way out loses what was typed without the question.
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

    // A way out `screen` offers itself (its Cancel, Close, × or Done
    // button, its Escape): `close` runs at once while nothing in `screen`
    // holds input, otherwise only after "Discard Changes".
    static void leave(QWidget* screen, std::function<void()> close);

    // What every screen in `root` that holds input holds, outermost first
    // (a screen inside another counts with it): its texts (never a hidden
    // one, such as a PIN) and, where the screen says so, the place it can
    // open again.
    static QList<HeldDraft> draftsIn(QWidget* root);
    // Puts `draft`'s texts back into the fields of `screen` that bear the
    // same names, where they still take text.
    static void restoreTexts(QWidget* screen, const HeldDraft& draft);
    // Where `screen` stands (its kind, board and task), without its texts;
    // the kind is other for a screen that is no HeldInput.
    static HeldDraft placeOf(const QWidget* screen);

protected:
    // A screen that can open again after an expired session fills in its
    // place (kind, board, task, column); the others leave it as it is.
    virtual void placeDraft(HeldDraft& draft) const { Q_UNUSED(draft) }
    // Whether what the screen holds is worth keeping for its user once the
    // session has expired under it (draftsIn leaves it out otherwise).
    virtual bool keptAcrossSessions() const { return true; }
};

} // namespace zelvane
