#pragma once

#include "core/session/FullTaskRequest.h"
#include "ui/kit/HeldInput.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QBoxLayout;

namespace zelvane {

class AppState;
class ErrorLine;
class FullTaskController;
class TaskSummarySidebar;
struct ScreenMakers;

// The full workspace of one task: the top bar, then the cards (header,
// details, pull request, changed files, discussion) beside the summary, or
// above it when the view is narrower than 700 pixels. It owns its controller and,
// through it, a workspace store that runs while the view is shown. A comment
// draft is held input: "Close", Escape and "Open a PR…" ask before it is
// dropped, as does whoever closes the view from outside.
class FullTaskView : public QWidget, public HeldInput {
    Q_OBJECT

public:
    // `makers` builds the edit panel and the link sheet the view opens; it
    // outlives the view.
    FullTaskView(AppState& app, const ScreenMakers& makers, const FullTaskRequest& request,
                 std::function<void()> onClose, QWidget* parent = nullptr);
    ~FullTaskView() override;

    FullTaskController& controller() const { return *m_controller; }
    bool holdsInput() const override;

    // Leaves the view for another screen (the controller's `leave`), after asking
    // when a draft would be lost; the draft is dropped first, so the screen
    // that takes over does not ask again.
    void leaveAsking(std::function<void()> leave);

    // The maker the main window uses for its full task panel.
    static void install(ScreenMakers& makers);

protected:
    // Opens again where it stood after an expired session.
    void placeDraft(HeldDraft& draft) const override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void buildColumns();
    void applyMetrics();
    void showEditPanel();
    void showLinkSheet();
    void showMergeVerifySheet();
    void askDelete();

    const ScreenMakers& m_makers;
    FullTaskController* m_controller;
    QScrollArea* m_main;
    QScrollArea* m_side;
    QWidget* m_sideDivider;
    QWidget* m_cards;
    QBoxLayout* m_cardsLayout;
    QWidget* m_sidebarHolder;
    QWidget* m_stack; // cards, divider and summary in one column
    QWidget* m_stackDivider;
    ErrorLine* m_error;
    bool m_stacked = false;
    bool m_shown = false;
    QPointer<QWidget> m_editPanel;
    QPointer<QWidget> m_linkSheet;
    QPointer<QWidget> m_verifySheet;
};

} // namespace zelvane
