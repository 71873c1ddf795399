#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QMainWindow;

namespace zelvane {

class AppState;
class Navigator;
class BoardStore;
class LogoutInhibitor;
class TerminationSignal;

// The one way the app ends, whoever ends it: the Quit item (Ctrl+Q), closing
// the window, Qt's own quit and the desktop session's end all come here.
// Quitting is an outside closing like any other: with input held anywhere in
// the window it first asks "Discard your changes?", and "Keep Editing" keeps
// the app running as it was. Writes still being sent (a card just moved, a
// checklist tick) then get a short grace to finish while the window stays up
// showing the board's "Saving changes…"; a write that has not ended by then
// is logged and given up.
class QuitGuard : public QObject {
    Q_OBJECT

public:
    // How long writes still being sent may hold the app open.
    static constexpr std::chrono::milliseconds writesGrace{5000};

    QuitGuard(AppState& app, Navigator& nav, QMainWindow& window);

    // SIGTERM: the session is ending (or someone stopped the app) and
    // nobody can be asked any more. The window state is kept and writes on
    // their way get their grace, as with Quit, but nothing is asked.
    void terminate();

    // From now on SIGTERM ends the app through terminate(), and while input
    // is held anywhere in the window the desktop session is asked not to
    // log out. The program does this once; tests whose windows must not
    // touch the process's signals or the session leave it out.
    void followSessionEnd();

    // Whether the window may close now (its closeEvent asks). When it may
    // not, whatever must come first has begun (the question, the writes),
    // and the guard closes the window itself once it is done.
    bool mayClose();

    // The desktop session is ending (log-out). With input held and
    // `mayAsk()` true (the session manager lets the app talk to the user)
    // this asks, and waits for the answer; `mayAsk` is consulted only when
    // there is something to ask about. Returns false when the user chose to
    // keep editing, so that the session manager is asked to cancel. Once the
    // session's end is agreed (or no question may be asked), the close that
    // follows asks nothing more.
    bool sessionMayEnd(const std::function<bool()>& mayAsk);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Stage { running, saving, ending };

    bool inputHeld() const;
    QList<BoardStore*> stores() const;
    int pendingWrites() const;
    void afterQuestion();
    void waitForWrites();
    void checkWrites();
    void end();
    void setSessionEndAgreed(bool agreed);

    AppState& m_app;
    Navigator& m_nav;
    QMainWindow& m_window;
    Stage m_stage = Stage::running;
    QTimer m_grace;
    // Set once the desktop session's end was agreed; the session manager
    // then ends the app through a quit that must not ask again. Qt does not
    // say when a log-out is called off, so the user's next key or press
    // clears it (the session blocks input while it ends).
    bool m_sessionEndAgreed = false;
    TerminationSignal* m_termination = nullptr;
    LogoutInhibitor* m_inhibitor = nullptr;
    QTimer m_heldCheck;
};

} // namespace zelvane
