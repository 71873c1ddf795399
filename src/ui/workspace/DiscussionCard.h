#pragma once

#include "core/model/TaskComment.h"
#include "ui/workspace/FullTaskCard.h"

#include <QList>
#include <optional>

class QBoxLayout;
class QLabel;
class QLayout;

namespace zelvane {

class ErrorLine;
class LazyRowList;
class MarkdownEditor;
class Button;
class ReviewChoiceButton;
class Spinner;
class ReviewAction;
namespace FullTaskWidgets {
class InsetSurface;
}

// The discussion: the comment count, the closed or no-permission notice or
// the composer (editor, review choices, result and error lines, send), and
// the comments. Made once and set in place: a teammate's comment keeps the
// caret and the words typed in the composer, and the focus on a review
// choice.
class DiscussionCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit DiscussionCard(FullTaskController& controller, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QWidget* makeComposer();
    QWidget* makeReviewSection();
    void updateComposer();
    void updateReviewSection();
    void buildReviewChoices(const QList<ReviewAction>& offered);
    void buildComments();

    QWidget* m_heading = nullptr;
    FullTaskWidgets::InsetSurface* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    QWidget* m_composer = nullptr;
    QLabel* m_commentingAs = nullptr;
    MarkdownEditor* m_editor = nullptr;
    QBoxLayout* m_review = nullptr;
    QLabel* m_reviewHint = nullptr;
    QLabel* m_chooseLabel = nullptr;
    Button* m_commentOnly = nullptr;
    QLayout* m_choiceGrid = nullptr;
    QList<ReviewChoiceButton*> m_choices;
    QLabel* m_result = nullptr;
    ErrorLine* m_error = nullptr;
    Button* m_send = nullptr;
    Spinner* m_sending = nullptr;
    // The loading and empty states.
    QBoxLayout* m_comments = nullptr;
    LazyRowList* m_commentRows = nullptr;
    // What the comment list shows, so a refresh that brings the same comments
    // leaves the rows (and a selection in them) alone.
    std::optional<QList<TaskComment>> m_shownComments;
    bool m_shownLoading = false;
};

} // namespace zelvane
