#pragma once

#include "core/model/Board.h"
#include "ui/kit/HeldInput.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace zelvane {

namespace layout {
class Item;
}

class AppState;
class MarkdownEditor;
class BoardStore;
class ElidedLabel;
class OpenPullRequestState;
class ErrorLine;
class ThemedLabel;
class Button;
class Card;
class Spinner;
class TextField;

// The page that creates a GitHub pull request or a GitLab merge request from
// two branches and links it to a task of the open board; after a creation it
// shows a success card. Hosted by the main window's open-pull-request popup,
// which builds it for the active board store and the selected board and
// passes its own close action as `onBack` (also Escape).
//
// Every control reads and writes OpenPullRequestState; the page keeps no
// state of its own and redraws on the state's `changed`. A title or
// description the user wrote (not the chosen task's own) is held input until
// a request is created from it.
class OpenPullRequestPage : public QWidget, public HeldInput {
    Q_OBJECT

public:
    static constexpr int maxColumnWidth = 760;

    OpenPullRequestPage(AppState& app, BoardStore* store, Board board, std::function<void()> onBack,
                        QWidget* parent = nullptr);
    ~OpenPullRequestPage() override;

    OpenPullRequestState& state() const { return *m_state; }
    bool holdsInput() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // "Close" and Escape: ask first while the form holds input.
    void leave();
    QWidget* buildForm(QWidget* parent);
    QWidget* buildProviderRow();
    QWidget* buildNotConnectedCard();
    QWidget* buildRepositoryRow();
    QWidget* buildBranchRow();
    QWidget* buildComparison();
    layout::Item buildDetailFields();
    layout::Item buildCreateRow();
    QWidget* buildSuccessCard(QWidget* parent);
    void sync();
    void syncCompare();

    AppState& m_app;
    OpenPullRequestState* m_state;
    std::function<void()> m_onBack;
    bool m_prepared = false;

    QLabel* m_headerTitle = nullptr;
    QLabel* m_headerSubtitle = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_providerRow = nullptr;
    Button* m_github = nullptr;
    Button* m_gitlab = nullptr;
    Card* m_notConnected = nullptr;
    ThemedLabel* m_notConnectedText = nullptr;
    QWidget* m_connected = nullptr;
    QWidget* m_repoRow = nullptr;
    TextField* m_repoSearch = nullptr;
    QComboBox* m_repo = nullptr;
    QComboBox* m_head = nullptr;
    QComboBox* m_base = nullptr;
    QWidget* m_compare = nullptr;
    ThemedLabel* m_compareLine = nullptr;
    QList<ElidedLabel*> m_commitLines;
    QComboBox* m_task = nullptr;
    TextField* m_title = nullptr;
    MarkdownEditor* m_body = nullptr;
    QCheckBox* m_draft = nullptr;
    ErrorLine* m_error = nullptr;
    Button* m_create = nullptr;
    Spinner* m_createSpinner = nullptr;

    Card* m_success = nullptr;
    ThemedLabel* m_successText = nullptr;
    QWidget* m_linkFailedBox = nullptr;
    ThemedLabel* m_linkFailedText = nullptr;
    Button* m_retry = nullptr;
    Button* m_open = nullptr;
    Button* m_another = nullptr;
};

} // namespace zelvane
