#pragma once

#include <QList>
#include <functional>

class QWidget;

namespace zelvane {

class AppState;

// The one way a user signs out: the app menu's item, the account menu's and
// the settings panel's button all come here. Signing out closes every screen
// and ends the session's work, so each question it must ask first is a step
// of one chain, asked in turn; the sign-out runs only once every step has let
// it go on, and a step that stops it ("Keep Editing", "Keep Uploading") leaves
// everything as it was. The steps, in order:
// 1. input held anywhere in the window: "Discard your changes?";
// 2. attachments still waiting or sending: "Uploads are still sending. Sign
//    out and cancel them?" (those waiting are cancelled, those sending
//    finish, and the sign-in screen says how many were cancelled).
class SignOutGuard {
public:
    // A step of the chain: runs `proceed` to go on, or never to stop here.
    using Step = std::function<void(QWidget* from, AppState& app, std::function<void()> proceed)>;

    // Asks every step, from `from` (the control the user used, whose window
    // holds the screens), then runs `beforeSignOut` (a panel closing itself
    // first) and signs out.
    static void signOut(QWidget* from, AppState& app, std::function<void()> beforeSignOut = {});

    // The steps in the order they are asked.
    static QList<Step> steps();
};

} // namespace zelvane
