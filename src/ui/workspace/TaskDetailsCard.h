#pragma once

#include "ui/workspace/FullTaskCard.h"

#include <array>

class QLabel;

namespace zelvane {

class ChecklistEditorView;
class DetailField;
class ErrorLine;
class LeftBoardNote;
class MarkdownView;
namespace FullTaskWidgets {
class ProgressBar;
}
class TaskAttachmentsView;

// The second card: the task's fields, dates and description, its checklist
// (saved on every change) and its attachments.
class TaskDetailsCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit TaskDetailsCard(FullTaskController& controller, QWidget* parent = nullptr);

protected:
    // Sets the fields in place: a teammate's change keeps them, with the
    // selection and the focus in them.
    void refresh() override;

private:
    void buildFields();
    void buildChecklist();
    void buildAttachments();

    std::array<DetailField*, 6> m_fields{};
    DetailField* m_dates = nullptr;
    QWidget* m_descriptionBlock = nullptr;
    MarkdownView* m_description = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    FullTaskWidgets::ProgressBar* m_progressBar = nullptr;
    ChecklistEditorView* m_checklistEditor = nullptr;
    ErrorLine* m_checklistError = nullptr;
    LeftBoardNote* m_checklistNote = nullptr;
    // None when the view has no board store to upload through.
    TaskAttachmentsView* m_attachments = nullptr;
};

} // namespace zelvane
