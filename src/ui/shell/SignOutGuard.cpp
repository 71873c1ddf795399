#include "ui/shell/SignOutGuard.h"

#include "core/async/Detached.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"

#include <QPointer>
#include <QWidget>

namespace zelvane {

namespace {

// Input typed anywhere in the window would go with its screen.
void askAboutHeldInput(QWidget* from, AppState&, std::function<void()> proceed)
{
    HeldInput::confirmDiscard(from, {from->window()}, std::move(proceed));
}

// Asks `steps` from `index` on; the last one to let go signs out.
void askFrom(const QList<SignOutGuard::Step>& steps, qsizetype index, QPointer<QWidget> from, AppState& app,
             std::function<void()> signOut)
{
    if (!from)
        return;
    if (index == steps.size()) {
        signOut();
        return;
    }
    steps[index](from, app, [steps, index, from, &app, signOut = std::move(signOut)] {
        askFrom(steps, index + 1, from, app, signOut);
    });
}

} // namespace

QList<SignOutGuard::Step> SignOutGuard::steps()
{
    return {askAboutHeldInput};
}

void SignOutGuard::signOut(QWidget* from, AppState& app, std::function<void()> beforeSignOut)
{
    askFrom(steps(), 0, from, app, [&app, beforeSignOut = std::move(beforeSignOut)] {
        if (beforeSignOut)
            beforeSignOut();
        // Bound to the app state: the screen asked from goes with the sign-out.
        runDetached(&app, app.signOut(), {}, lcSession());
    });
}

} // namespace zelvane
