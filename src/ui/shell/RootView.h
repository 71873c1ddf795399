#pragma once

#include "core/async/Requests.h"
#include "core/session/AppState.h"
#include "ui/shell/ContentView.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace zelvane {

class BoardLoadWait;
struct ScreenMakers;

// The window's content: the restoring screen while the session is checked, the
// sign-in screen while signed out, the main screen while signed in, swapped
// whenever AppState's sign-in state changes. It sets the minimum size of the
// screen it shows, keeps AppState's narrow-window flag while signed in, and
// starts the session restore once it has first been shown and painted. The keyboard starts on
// the sign-in button once signed out, and on the selected board's row in the
// sidebar after a sign-in; after a restored session it goes on from that row
// to the board's first card once the board has loaded, unless it was moved
// meanwhile.
class RootView : public QWidget {
    Q_OBJECT

public:
    using MainScreenFactory = std::function<QWidget*(AppState&, QWidget* parent)>;

    // Below this content width the main screen hides its sidebar.
    static constexpr qreal sidebarWidthLimit = ContentView::sidebarWidthLimit;
    static constexpr QSize restoringMinimumSize{520, 400};
    static constexpr QSize signedInMinimumSize{560, 400};
    // The session restore starts once the window has painted its first frame,
    // or this long after it was first shown when it is not painted.
    static constexpr std::chrono::milliseconds unpaintedRestoreDelay{1000};

    // Without a factory the main screen is makeMainScreen's, built with
    // `makers` (which outlives the view).
    RootView(AppState& app, const ScreenMakers& makers, MainScreenFactory mainScreen = {},
             QWidget* parent = nullptr);

    static bool isNarrow(qreal contentWidth) { return contentWidth < sidebarWidthLimit; }

    // The state whose screen is shown, and that screen.
    AppState::AuthState shownState() const { return m_shownState; }

    // Called with the content's width whenever it changes; writes the narrow
    // flag while signed in, and only when its value changes.
    void contentWidthChanged(qreal width);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScreenForState();
    void focusSelectedBoard();
    void focusBoardCards();
    void startRestore();

    AppState& m_app;
    MainScreenFactory m_mainScreen;
    AppState::AuthState m_shownState;
    QPointer<QWidget> m_screen;
    bool m_restoreArmed = false; // first shown: the restore waits for the first frame
    // The session restore the first showing starts.
    Requests m_requests{this, lcSession()};
    // Signed in from the sign-in screen: the keyboard is to start on the
    // selected board's row once the sidebar lists it.
    bool m_focusBoardPending = false;
    // Restored: the keyboard is to go on to the board's first card once the
    // board has loaded, while it is still where this view put it.
    bool m_focusCardsPending = false;
    QPointer<QWidget> m_placedFocus;
    BoardLoadWait* m_boardLoad;
};

} // namespace zelvane
