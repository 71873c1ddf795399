#include "ui/shell/QuitGuard.h"

#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/LogoutInhibitor.h"
#include "core/platform/TerminationSignal.h"
#include "core/session/AppState.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/OverlayHost.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <numeric>

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace zelvane {

namespace {

// Whether the held-input question is on show in `host` (HeldInput names it so).
bool askingIn(const OverlayHost* host)
{
    const QList<QWidget*> shown = host->contents();
    return std::any_of(shown.cbegin(), shown.cend(),
                       [](const QWidget* w) { return w->objectName() == u"discardDialog"; });
}

} // namespace

QuitGuard::QuitGuard(AppState& app, Navigator& nav, QMainWindow& window)
    : QObject(&window), m_app(app), m_nav(nav), m_window(window)
{
    setObjectName(QStringLiteral("quitGuard"));
    m_grace.setSingleShot(true);
    // The grace is a promise to the writes: not a few percent short.
    m_grace.setTimerType(Qt::PreciseTimer);
    connect(&m_grace, &QTimer::timeout, this, [this] {
        qCWarning(lcBoard).noquote() << QStringLiteral(
                                            "Quitting with %1 write(s) still unanswered after %2 ms")
                                            .arg(pendingWrites())
                                            .arg(writesGrace.count());
        end();
    });
#if QT_CONFIG(sessionmanager)
    // Direct: the session manager expects the answer before the signal returns.
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) {
            if (!sessionMayEnd([&manager] { return manager.allowsInteraction(); }))
                manager.cancel();
        },
        Qt::DirectConnection);
#endif
}

void QuitGuard::terminate()
{
    qCInfo(lcBoard) << "Ending on SIGTERM";
    setSessionEndAgreed(true);
    if (m_stage == Stage::running && mayClose())
        end();
}

void QuitGuard::followSessionEnd()
{
    if (m_termination)
        return;
    m_termination = new TerminationSignal(this);
    connect(m_termination, &TerminationSignal::received, this, &QuitGuard::terminate);
    m_inhibitor = new LogoutInhibitor(this);
    m_inhibitor->setObjectName(QStringLiteral("logoutInhibitor"));
    // Typing, a failed save handing text back, a panel closing: input comes
    // and goes by many roads and none of them says so, so it is looked at
    // every so often. A log-out a moment after the first key still asks.
    m_heldCheck.setInterval(std::chrono::milliseconds(500));
    connect(&m_heldCheck, &QTimer::timeout, this, [this] { m_inhibitor->setInhibited(inputHeld()); });
    m_heldCheck.start();
}

bool QuitGuard::inputHeld() const
{
    return HeldInput::anyHeld({&m_window});
}

// Every board the window writes to: the selected one, and the boards of a
// full task view or an edit panel opened from elsewhere.
QList<BoardStore*> QuitGuard::stores() const
{
    QList<BoardStore*> stores{m_app.activeStore().get()};
    if (const auto& full = m_nav.fullTask())
        stores.append(full->store.get());
    if (const auto& edit = m_nav.editTask())
        stores.append(edit->store.get());
    stores.removeAll(nullptr);
    std::sort(stores.begin(), stores.end());
    stores.erase(std::unique(stores.begin(), stores.end()), stores.end());
    return stores;
}

int QuitGuard::pendingWrites() const
{
    const QList<BoardStore*> open = stores();
    return std::accumulate(open.cbegin(), open.cend(), 0,
                           [](int sum, const BoardStore* store) { return sum + store->pendingWrites(); });
}

bool QuitGuard::mayClose()
{
    switch (m_stage) {
    case Stage::ending:
        return true;
    case Stage::saving:
        return false;
    case Stage::running:
        break;
    }
    if (!m_sessionEndAgreed && inputHeld()) {
        // While another question is up this one is dropped: the close is
        // refused and the user answers what is already asked.
        HeldInput::confirmDiscard(&m_window, {&m_window}, [this] { afterQuestion(); });
        return false;
    }
    if (pendingWrites() > 0) {
        waitForWrites();
        return false;
    }
    return true;
}

void QuitGuard::afterQuestion()
{
    if (m_stage != Stage::running)
        return;
    if (pendingWrites() > 0)
        waitForWrites();
    else
        end();
}

void QuitGuard::waitForWrites()
{
    m_stage = Stage::saving;
    qCInfo(lcBoard).noquote()
        << QStringLiteral("Quitting once %1 write(s) being sent have ended").arg(pendingWrites());
    // The board's header shows "Saving changes…" meanwhile; the window
    // stays as it is until the last write ends.
    for (BoardStore* store : stores())
        connect(store, &BoardStore::pendingWritesChanged, this, &QuitGuard::checkWrites,
                Qt::UniqueConnection);
    m_grace.start(writesGrace);
}

void QuitGuard::checkWrites()
{
    if (m_stage == Stage::saving && pendingWrites() == 0)
        end();
}

void QuitGuard::end()
{
    m_stage = Stage::ending;
    m_grace.stop();
    // Closing the last window ends the event loop; quit() as well, for a
    // window of the app's that is still up outside the main one.
    if (m_window.close())
        QCoreApplication::quit();
}

bool QuitGuard::sessionMayEnd(const std::function<bool()>& mayAsk)
{
    if (inputHeld() && mayAsk()) {
        auto discarded = std::make_shared<bool>(false);
        HeldInput::confirmDiscard(&m_window, {&m_window}, [discarded] { *discarded = true; });
        // The session manager waits for the answer: so does this, as a
        // modal dialog would, until no question is up any more (this one, or
        // one asked before it about something else).
        const QPointer<OverlayHost> host = OverlayHost::of(&m_window);
        if (host && askingIn(host)) {
            QEventLoop answered;
            connect(host, &OverlayHost::overlaysChanged, &answered, [&answered, host] {
                if (!host || !askingIn(host))
                    answered.quit();
            });
            connect(host, &QObject::destroyed, &answered, &QEventLoop::quit);
            answered.exec();
        }
        if (!*discarded && inputHeld())
            return false;
    }
    setSessionEndAgreed(true);
    return true;
}

void QuitGuard::setSessionEndAgreed(bool agreed)
{
    if (agreed == m_sessionEndAgreed)
        return;
    m_sessionEndAgreed = agreed;
    if (agreed)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event)
{
    // The user is at work again: the log-out was called off.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
        setSessionEndAgreed(false);
    return QObject::eventFilter(watched, event);
}

} // namespace zelvane
