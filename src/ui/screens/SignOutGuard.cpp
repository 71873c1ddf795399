#include "ui/screens/SignOutGuard.h"

#include "core/async/Detached.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/QuestionSheet.h"
#include "ui/kit/UploadsInFlight.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace zelvane {

namespace {

// Input typed anywhere in the window would go with its screen.
void askAboutHeldInput(QWidget* from, AppState&, std::function<void()> proceed)
{
    HeldInput::confirmDiscard(from, {from->window()}, std::move(proceed));
}

// What becomes of the uploads, in numbers.
QString uploadsDetail(int sending, int waiting)
{
    QStringList parts;
    if (waiting > 0)
        parts << (waiting == 1 ? Tr::tr("1 file waiting to start will not be sent.")
                               : Tr::tr("%1 files waiting to start will not be sent.").arg(waiting));
    if (sending > 0)
        parts << (sending == 1 ? Tr::tr("1 file already sending will finish.")
                               : Tr::tr("%1 files already sending will finish.").arg(sending));
    return parts.join(QLatin1Char(' '));
}

// Files the user sent are still on their way: attachments added to tasks,
// and files attached, dropped or pasted into any markdown editor of the
// window.
void askAboutUploads(QWidget* from, AppState& app, std::function<void()> proceed)
{
    const AttachmentUploadQueue& uploads = app.attachmentUploads();
    const UploadsInFlight::Count editors = UploadsInFlight::countIn(from->window());
    const int waiting = uploads.waiting() + editors.waiting;
    const int sending = uploads.pending() - uploads.waiting() + editors.sending;
    if (waiting + sending == 0) {
        proceed();
        return;
    }
    const Question question{.name = QStringLiteral("uploads"),
                            .title = Tr::tr("Uploads are still sending. Sign out and cancel them?"),
                            .detail = uploadsDetail(sending, waiting),
                            .keep = {Tr::tr("Keep Uploading"), QStringLiteral("keepUploading")},
                            .proceed = {Tr::tr("Sign Out"), QStringLiteral("signOutAnyway")}};
    QuestionSheet::ask(*QuestionSheet::hostFor(from), from, question, std::move(proceed));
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
    return {askAboutHeldInput, askAboutUploads};
}

void SignOutGuard::signOut(QWidget* from, AppState& app, std::function<void()> beforeSignOut)
{
    const QPointer<QWidget> window = from ? from->window() : nullptr;
    askFrom(steps(), 0, from, app, [&app, window, beforeSignOut = std::move(beforeSignOut)] {
        // Counted before the panel closing itself takes its editor along.
        const int editorFiles = UploadsInFlight::cancelWaitingIn(window);
        if (beforeSignOut)
            beforeSignOut();
        // Bound to the app state: the screen asked from goes with the sign-out.
        runDetached(&app, app.signOut(editorFiles), {}, lcSession());
    });
}

} // namespace zelvane
