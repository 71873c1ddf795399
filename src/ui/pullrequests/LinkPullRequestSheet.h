#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Board.h"
#include "core/model/Task.h"
#include "core/pullrequests/BoardRepo.h"
#include "core/pullrequests/PullOption.h"

#include "ui/kit/HeldInput.h"
#include "ui/pullrequests/PullRequestSheet.h"
#include <QCoroTask>
#include <optional>

class QListWidget;

namespace zelvane {

class APIClient;
class BoardStore;
class ErrorLine;
class ThemedLabel;
class Button;
class TextField;

// The sheet that links one task to a pull or merge request: by its address,
// by its number in the board's repository (with or without "#", in any
// script's decimal digits), or by picking one of the repository's open
// requests from a searchable list. "Link" saves the address as the task's
// `prUrl` through the board's store, which reloads the board. The sheet holds
// that store, so the link is saved to the task's own board even once another
// board has been opened.
//
// Closing the sheet while the link is saved does not stop the save.
class LinkPullRequestSheet : public PullRequestSheet, public HeldInput {
    Q_OBJECT

public:
    LinkPullRequestSheet(APIClient& api, BoardStore& store, Board board, Task task,
                         QWidget* parent = nullptr);

    // True while the user has typed something not yet sent.
    bool holdsInput() const override;

    // Presents a new sheet on the overlay host of `anchor`'s window.
    static LinkPullRequestSheet* present(QWidget* anchor, APIClient& api, BoardStore& store, Board board,
                                         Task task);

    // The options that pass `search`, in list order: an empty search passes
    // all; otherwise the lower-cased search must occur in the title, in
    // "#" + number, in the head branch or in the author's login (each
    // lower-cased); the base branch takes no part.
    static QList<PullOption> filtered(const QList<PullOption>& pulls, const QString& search);

    // What "Link" sends for an entry: the trimmed entry, or for a number the
    // repository's address of that request; none (with the reason) when a
    // number has no repository to go with.
    struct Resolved {
        std::optional<QString> address;
        std::optional<QString> error;
    };
    static Resolved resolve(const QString& entry, const std::optional<BoardRepo>& repo);

    QSize sizeHint() const override;

protected:
    void appeared() override;

private:
    // The search field and the list of the repository's open requests.
    void buildPullList();
    void loadPulls();
    QCoro::Task<void> fetchPulls();
    void rebuildList();
    void link();
    QCoro::Task<void> saveLink(QString address);
    void setSaving(bool saving);
    void updateLink();

    APIClient& m_api;
    BoardStoreRef m_store;
    Requests m_requests{this, lcService()};
    Board m_board;
    Task m_task;
    std::optional<BoardRepo> m_repo;
    QList<PullOption> m_pulls;
    bool m_saving = false;

    TextField* m_entry;
    TextField* m_search = nullptr;
    ErrorLine* m_listError = nullptr;
    QListWidget* m_list = nullptr;
    Button* m_cancel;
    Button* m_link;
};

} // namespace zelvane
