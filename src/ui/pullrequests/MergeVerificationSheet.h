#pragma once

#include "core/async/Requests.h"
#include "core/model/Task.h"

#include "ui/kit/HeldInput.h"
#include "ui/pullrequests/PullRequestSheet.h"
#include <QCoroTask>
#include <functional>

namespace zelvane {

class APIClient;
class ThemedLabel;
class Button;
class TextField;

// The sheet between the user and a merge on boards that require merge
// verification. Shown, it asks the service to e-mail a code for the task; the
// user types it back; only once the service accepted it does the sheet close
// and run `onVerified`.
//
// "Cancel" closes at once and tells the service, once, that the verification
// was given up. Escape does the same, but a typed code is asked about first
// ("Discard your changes?"). A verification that succeeds after the sheet was
// cancelled or closed runs nothing. Clicking outside does not close it.
class MergeVerificationSheet : public PullRequestSheet, public HeldInput {
    Q_OBJECT

public:
    MergeVerificationSheet(Task task, std::function<void()> onVerified, APIClient& api,
                           QWidget* parent = nullptr);

    // Presents a new sheet on the overlay host of `anchor`'s window;
    // `onClosed` runs once it is gone, however it was closed.
    static MergeVerificationSheet* present(QWidget* anchor, Task task, std::function<void()> onVerified,
                                           APIClient& api, std::function<void()> onClosed = {});

    QSize sizeHint() const override;
    bool holdsInput() const override;

protected:
    void appeared() override;
    void cancelled() override { giveUp(); }
    // A code is good for minutes and is asked for anew with each merge: it
    // is not kept for after an expired session.
    bool keptAcrossSessions() const override { return false; }

private:
    void send();
    QCoro::Task<void> sendCode();
    void verify();
    QCoro::Task<void> checkCode(QString code);
    void cancel();
    // Escape: cancels, once the user has let go of a typed code.
    void giveUp();
    void setWorking(bool working);
    void update();

    Task m_task;
    std::function<void()> m_onVerified;
    APIClient& m_api;
    // Cancelling begins a new era: a send or check still running lands nowhere.
    Requests m_requests{this, lcService()};
    bool m_sent = false;
    bool m_working = false;
    bool m_cancelled = false;

    ThemedLabel* m_instruction;
    TextField* m_code;
    Button* m_resend;
    Button* m_cancel;
    Button* m_verify;
};

} // namespace zelvane
