#pragma once

#include "core/async/Requests.h"
#include "core/session/HeldDrafts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace zelvane {

class AppState;
class BoardStore;
class OverlayHost;

// Typed input survives an expired session. As the session expires, every
// screen of the signed-in view that holds input hands over what it holds
// (HeldInput::draftsIn), kept in memory for that user alone. When the same
// user has signed in again and the board list is in, each screen that can
// opens again where it stood, with its texts back in place: the new-task
// panel on its board, the edit panel of its task, the full task view of its
// task with the comment. A screen whose board or task has gone, or one that
// does not reopen by itself, shows its texts in a sheet to be copied, with
// the reason. Another user signing in gets nothing.
class HeldDraftRestorer : public QObject {
    Q_OBJECT

public:
    // `view` is the signed-in content view; `findHost` finds its overlay host.
    HeldDraftRestorer(AppState& app, QWidget& view, std::function<OverlayHost*()> findHost);

private:
    void keep(const QString& userId);
    // Starts once the user and their board list are known.
    void restoreWhenReady();
    QCoro::Task<void> restore(QList<HeldDraft> drafts);
    // Opens the waiting drafts once the board they stand on has loaded.
    void openOnBoard();
    void open(const HeldDraft& draft);
    // Puts texts back into screens of the waiting drafts that are on show.
    void fillShown();
    void showKept(const HeldDraft& draft, const std::optional<QString>& reason);

    AppState& m_app;
    QWidget& m_view;
    std::function<OverlayHost*()> m_findHost;
    // Drafts waiting for their board (m_board) to load.
    QList<HeldDraft> m_waiting;
    std::optional<QString> m_board;
    // Opened, waiting for their screen to show to take the texts.
    QList<HeldDraft> m_filling;
    QPointer<BoardStore> m_store;
    // The sheets showing texts to be copied, with what they show: kept again
    // should the session expire while they are up.
    QList<std::pair<QPointer<QWidget>, HeldDraft>> m_shown;
    Requests m_requests{this, lcUi()};
};

} // namespace zelvane
