#pragma once

#include "ui/workspace/FullTaskCard.h"

class QBoxLayout;
class QLabel;

namespace zelvane {

class ChecklistEditorView;
class ErrorLine;
class TaskAttachmentsView;

// The second card: the task's fields, dates and description, its checklist
// (saved on every change) and its attachments.
class TaskDetailsCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit TaskDetailsCard(FullTaskController& controller, QWidget* parent = nullptr);

protected:
    void build() override;

private:
    void buildChecklist();
    void buildAttachments();

    QBoxLayout* m_progress = nullptr;
    ChecklistEditorView* m_checklistEditor = nullptr;
    ErrorLine* m_checklistError = nullptr;
    // None when the view has no board store to upload through.
    TaskAttachmentsView* m_attachments = nullptr;
};

} // namespace zelvane
