#pragma once

#include "core/model/ChecklistItem.h"
#include "ui/workspace/FullTaskCard.h"

#include <QList>

class QBoxLayout;
class QLineEdit;

namespace zelvane {

// The second card: the task's fields, dates and description, its checklist
// (saved on every change) and its attachments.
class TaskDetailsCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit TaskDetailsCard(FullTaskModel& model, QWidget* parent = nullptr);

protected:
    void build() override;

private:
    void buildChecklist();
    void buildAttachments();
    void changeChecklist(QList<ChecklistItem> items);

    QBoxLayout* m_checklist = nullptr;
    QBoxLayout* m_checklistRows = nullptr;
    QLineEdit* m_addItem = nullptr;
    QBoxLayout* m_attachments = nullptr;
};

} // namespace zelvane
