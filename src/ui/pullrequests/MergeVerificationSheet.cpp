/*
 * Guards a merge with an emailed code: appearing requests one, verifying checks it, and success
 * closes the sheet and then runs the caller's callback. Sending and checking share m_working,
 * which disables both buttons so that the two requests never overlap. m_sent picks the instruction
 * text, and m_cancelled makes cancelling a one-time, final step. These flags reach the controls
 * through update(), so a flag it reads must be set before it runs.
 */
#include "ui/pullrequests/MergeVerificationSheet.h"

#include "core/api/APIError.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/PullRequestService.h"
#include "core/text/TrimBlanks.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QFontDatabase>
#include <QPointer>

namespace zelvane {

namespace {

const QString kSending = Tr::tr("Sending a code to your email\u2026");
const QString kEnterCode = Tr::tr("Enter the code we emailed you. It expires in 10 minutes.");

} // namespace

MergeVerificationSheet::MergeVerificationSheet(Task task, std::function<void()> onVerified, APIClient& api,
                                               QWidget* parent)
    : PullRequestSheet(parent), m_task(std::move(task)), m_onVerified(std::move(onVerified)), m_api(api)
{
    setObjectName(QStringLiteral("mergeVerificationSheet"));
    auto* title = Text(Tr::tr("Confirm the merge"), &Theme::ink)
                      .font(Theme::heading(PullRequestStyle::sheetTitleSize))
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());

    m_instruction = Text(kSending, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(this);
    m_instruction->setObjectName(QStringLiteral("instruction"));

    m_code = new TextField(QStringLiteral("XXXX-XXXX"), this);
    m_code->setObjectName(QStringLiteral("code"));
    m_code->setAccessibleName(Tr::tr("Verification code"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(PullRequestStyle::mergeCodeSize);
    m_code->setFont(mono);
    m_code->setMinimumHeight(PullRequestStyle::mergeCodeHeight);
    ErrorLine* error = errorLine();

    m_resend = new Button(Tr::tr("Resend Code"), this);
    m_resend->setObjectName(QStringLiteral("resend"));
    m_cancel = new Button(Tr::tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_verify = new Button(Tr::tr("Verify and Merge"), ControlEmphasis::primary, this);
    m_verify->setObjectName(QStringLiteral("verify"));

    layout::Column{
        layout::Margins{PullRequestStyle::sheetPadding},
        layout::Spacing{PullRequestStyle::sheetSpacing},
        title,
        m_instruction,
        m_code,
        error,
        layout::Row{layout::Spacing{PullRequestStyle::sheetButtonSpacing}, m_resend, layout::Stretch{},
                    m_cancel, m_verify},
    }
        .attachTo(this);

    // This is the class's own update(), which hides QWidget::update(); it refreshes the texts and
    // buttons and is not a repaint request.
    connect(m_code, &QLineEdit::textChanged, this, &MergeVerificationSheet::update);
    connect(m_resend, &QAbstractButton::clicked, this, &MergeVerificationSheet::send);
    connect(m_cancel, &QAbstractButton::clicked, this, &MergeVerificationSheet::cancel);
    connect(m_verify, &QAbstractButton::clicked, this, &MergeVerificationSheet::verify);
    setFocusProxy(m_code);
    setDefaultButton(m_verify);
    update();
}

// Returns null without an overlay host; neither callback is then kept or run. onVerified belongs
// to the sheet and runs on success, while onClosed goes to the host.
MergeVerificationSheet* MergeVerificationSheet::present(QWidget* anchor, Task task,
                                                        std::function<void()> onVerified, APIClient& api,
                                                        std::function<void()> onClosed)
{
    OverlayHost* host = OverlayHost::of(anchor);
    if (!host)
        return nullptr;
    auto* sheet = new MergeVerificationSheet(std::move(task), std::move(onVerified), api);
    OverlayHost::Options options;
    // A stray click outside must not lose the code, so leaving takes the Cancel button or Escape.
    options.dismissOnOutsideClick = false;
    // The host holds this callback, so it watches the sheet through a QPointer and does nothing
    // once the sheet is gone.
    options.onEscape = [s = QPointer(sheet)] {
        if (s)
            s->giveUp();
    };
    options.onClosed = std::move(onClosed);
    host->presentSheet(sheet, options);
    return sheet;
}

QSize MergeVerificationSheet::sizeHint() const
{
    const int width = PullRequestStyle::mergeSheetWidth;
    // The wrapped instruction makes the height depend on the width. heightForWidth() gives -1 when
    // the layout has no such dependence, and the ordinary hint is used then.
    return {width, heightForWidth(width) > 0 ? heightForWidth(width) : QWidget::sizeHint().height()};
}

void MergeVerificationSheet::appeared()
{
    send();
}

void MergeVerificationSheet::setWorking(bool working)
{
    m_working = working;
    update();
}

void MergeVerificationSheet::update()
{
    // m_sent stays true after the first success, so a resend keeps asking for the code while the
    // new one is on its way.
    m_instruction->setText(m_sent ? kEnterCode : kSending);
    // Cancel is left out on purpose of these rules: it stays usable while a request is running.
    m_resend->setEnabled(!m_working);
    m_verify->setEnabled(!m_working && !trimBlanks(m_code->text()).isEmpty());
}

// Serves both the first code and each resend. The working state is set before the request starts,
// since sendCode() clears it at its end.
void MergeVerificationSheet::send()
{
    setWorking(true);
    setError(std::nullopt);
    m_requests.start(sendCode());
}

QCoro::Task<void> MergeVerificationSheet::sendCode()
{
    std::optional<QString> failure;
    try {
        co_await m_requests.settle(PullRequestService(m_api).sendMergeCode(m_task.id, m_task.title));
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    if (failure)
        setError(failure);
    else
        m_sent = true;
    setWorking(false);
}

void MergeVerificationSheet::verify()
{
    setWorking(true);
    setError(std::nullopt);
    // The code is copied into the coroutine, so edits made during the check do not affect it.
    m_requests.start(checkCode(m_code->text()));
}

QCoro::Task<void> MergeVerificationSheet::checkCode(QString code)
{
    std::optional<QString> failure;
    try {
        co_await m_requests.settle(PullRequestService(m_api).verifyMergeCode(m_task.id, code));
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    // A refused code leaves the sheet open with the text in place, and the buttons come back for
    // another try or a resend.
    if (failure) {
        setError(failure);
        setWorking(false);
        co_return;
    }
    // The sheet closes before the merge goes on, and takes no part in it.
    const std::function<void()> onVerified = m_onVerified;
    setWorking(false);
    // The callback was copied to a local because closing may end the sheet's life; from here on no
    // member is touched.
    dismiss();
    if (onVerified)
        onVerified();
}

bool MergeVerificationSheet::holdsInput() const
{
    // After cancelling, a typed code no longer counts as input worth keeping, so it cannot hold up
    // the closing.
    return !m_cancelled && !trimBlanks(m_code->text()).isEmpty();
}

// The path for Escape: cancel() is handed to HeldInput::leave() to run, whereas the Cancel button
// calls it directly.
void MergeVerificationSheet::giveUp()
{
    HeldInput::leave(this, [this] { cancel(); });
}

void MergeVerificationSheet::cancel()
{
    // A second call, such as Escape after a click on Cancel, ends here and sends no further
    // request.
    if (m_cancelled)
        return;
    m_cancelled = true;
    // The user gave the merge up: a code sent or accepted from now on runs
    // nothing.
    m_requests.restart();
    // The sheet closes at once; the service is told once, and only the log
    // hears of a failure (the service lets the code expire).
    runDetached(
        nullptr, PullRequestService(m_api).cancelMergeVerification(m_task.id),
        [](const std::exception_ptr& failure) {
            // The handler captures nothing from the sheet, so it can still run after the sheet is
            // gone.
            qCInfo(lcService).noquote()
                << "Cancelling a merge verification failed:" << Log::describe(failure);
        },
        lcService());
    dismiss();
}

} // namespace zelvane
