#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "core/task/TaskEditFields.h"
#include "ui/kit/HeldInput.h"
#include "ui/task/TaskStyle.h"

#include <QJsonObject>
#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zelvane {

class AppState;
class BoardStore;
class ChoiceList;
class OptionalDateField;
class MarkdownEditor;
class PullRequestPicker;
class TaskSectionCard;
class LeftBoardNote;
class TaskTitleField;
class Button;
class ErrorLine;

// The edit-task panel: changes one task of the open board and sends only the
// fields the user changed, compared with the task as it was when the panel
// opened (a teammate's change that arrives meanwhile is neither undone nor
// counted as an edit). While a save runs the fields are read-only; its
// completion acts on this panel only, and goes to the board's error line
// when the panel has closed. Edits not yet saved are held input: Cancel and
// Escape ask before they are dropped, as does whoever closes the panel.
// A member or label that leaves the board meanwhile leaves the panel's
// choices, and a line says what went, so the rest of the edit still saves.
//
// For the window that keeps it open once its board has left the board list:
// setting the "boardDeleted" property says so on the error line and holds
// Save back, while the edits stay in the fields to be copied.
class TaskDetailView : public QWidget, public HeldInput {
    Q_OBJECT
    Q_PROPERTY(bool boardDeleted READ boardDeleted WRITE setBoardDeleted)
    // What the error line says once the board has gone (deleted unless told
    // otherwise).
    Q_PROPERTY(QString boardGoneText READ boardGoneText WRITE setBoardGoneText)

public:
    TaskDetailView(AppState& app, BoardStore& store, Task task, std::function<void()> onClose,
                   QWidget* parent = nullptr);
    ~TaskDetailView() override;

    bool isDirty() const;
    bool holdsInput() const override;
    // The board's columns without the managed ones, except the task's own.
    QList<Column> columnChoices() const;
    bool canSave() const;
    void save();
    void cancel();
    void closeEditor();
    bool boardDeleted() const { return m_boardDeleted; }
    QString boardGoneText() const;
    void setBoardGoneText(const QString& text);
    void setBoardDeleted(bool deleted);

    QSize sizeHint() const override { return TaskStyle::editorSize; }
    QSize minimumSizeHint() const override { return TaskStyle::editorMinimumSize; }

    // The settings column's width beside the editor, and the editor's least.
    static constexpr int settingsWidth = 280;
    static constexpr int editorMinWidth = 420;

protected:
    // Opens again where it stood after an expired session.
    void placeDraft(HeldDraft& draft) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* buildContent(QWidget* surface);
    QWidget* buildSaveError(QWidget* surface);
    QWidget* buildHeader();
    QWidget* buildEditor();
    QWidget* buildSettings();
    QWidget* buildOrganizationCard(QWidget* column);
    QWidget* buildScheduleCard(QWidget* column);
    QWidget* buildAssigneesCard(QWidget* column);
    TaskSectionCard* buildReviewersCard(QWidget* column);
    QWidget* buildLabelsCard(QWidget* column);
    QWidget* buildFooter();
    void rebuildColumns();
    void rebuildMembers();
    void rebuildLabels();
    void dropMembersThatLeft();
    void dropLabelsThatLeft();
    void updateArrangement();
    void updateLinkedRepo();
    // Brings every derived part (mark, Save, messages, reviewers card) up to date.
    void refresh();
    void setSaving(bool saving);
    void boardReloaded();
    QCoro::Task<void> runSave(QJsonObject fields);

    AppState& m_app;
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    const Task m_task;
    // The task's values as the panel opened with them, less the members and
    // labels the board has lost since.
    TaskEditFields m_base;
    TaskEditFields m_fields;
    std::function<void()> m_onClose;
    bool m_saving = false;
    bool m_closed = false;
    bool m_boardDeleted = false;
    QString m_boardGoneText;
    std::optional<QString> m_errorText;
    // The changes of the save that failed: its error stays until a reload
    // shows the service holding them (a lost reply whose save was done).
    std::optional<QJsonObject> m_failedChanges;

    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_arrangement = nullptr;
    QWidget* m_editor = nullptr;
    QWidget* m_settings = nullptr;
    TaskTitleField* m_title = nullptr;
    MarkdownEditor* m_description = nullptr;
    PullRequestPicker* m_prUrl = nullptr;
    QComboBox* m_column = nullptr;
    QComboBox* m_status = nullptr;
    QCheckBox* m_lock = nullptr;
    OptionalDateField* m_start = nullptr;
    OptionalDateField* m_end = nullptr;
    ErrorLine* m_dateProblem = nullptr;
    ChoiceList* m_assigneeRows = nullptr;
    QLabel* m_noAssignees = nullptr;
    TaskSectionCard* m_reviewersCard = nullptr;
    ChoiceList* m_reviewerRows = nullptr;
    QLabel* m_noReviewers = nullptr;
    ChoiceList* m_labelRows = nullptr;
    QLabel* m_noLabels = nullptr;
    LeftBoardNote* m_leftBoardNote = nullptr;
    QWidget* m_errorLine = nullptr; // the error and a note that the edits are kept
    ErrorLine* m_saveError = nullptr;
    QWidget* m_keptNote = nullptr;
    QWidget* m_unsaved = nullptr;
    Button* m_saveButton = nullptr;
};

} // namespace zelvane
