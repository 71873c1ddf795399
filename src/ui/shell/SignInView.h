#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QLayout;
class QWidget;

namespace zelvane {

class AppState;
class Button;
class ErrorLine;

// The screen shown while signed out: it explains the browser sign-in, starts
// it, waits while the user signs in in the browser, and shows why a sign-in
// did not start or failed. The sign-in itself belongs to AppState.
class SignInView : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 560;
    static constexpr int minimumHeight = 520;

    explicit SignInView(AppState& app, QWidget* parent = nullptr);

    // The error of the last attempt to start a sign-in from this screen.
    const std::optional<QString>& errorText() const { return m_errorText; }
    // The text of the error line; empty while the line is hidden.
    QString errorLine() const;

    // The sign-in button and "Open sign-in page again".
    void startBrowserSignIn();
    // "Cancel" in the waiting state.
    void cancel();

    // Puts the keyboard on the control the screen is waiting for: the
    // sign-in button, or Cancel while the browser sign-in runs.
    void focusMainControl();

private:
    QLayout* buildHeader(QWidget* page);
    QWidget* buildCard(QWidget* page);
    QWidget* buildSignInState(QWidget* card, const QString& host);
    QWidget* buildWaitingState(QWidget* card, const QString& host);
    QWidget* buildFooter(QWidget* page);
    void refresh();

    AppState& m_app;
    std::optional<QString> m_errorText;
    QWidget* m_signInState;
    QWidget* m_waitingState;
    Button* m_signInButton;
    QWidget* m_cancelButton;
    ErrorLine* m_error;
    // Where the session is kept: the keyring that stayed locked at start,
    // and the footer's note, which says when the session is not kept.
    QLabel* m_keyringLocked;
    QLabel* m_keyringNote;
    bool m_shownWaiting = false;
    bool m_cancelling = false; // the user's own Cancel is ending the wait
};

} // namespace zelvane
