#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStore.h"
#include "core/board/BoardStoreRef.h"
#include "core/board/PendingUpload.h"
#include "core/files/FileImport.h"
#include "core/model/ChecklistItem.h"
#include "ui/kit/HeldInput.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QBoxLayout;

namespace zelvane {

class AppState;
class ChecklistEditorView;
class FlexibleChipRow;
class LeftBoardNote;
class OptionalDateField;
class MarkdownEditor;
class PullRequestPicker;
class Button;
class ErrorLine;

// The new-task side panel of the open board: a header with the target
// column, the title and Add Task, over a scrolling form of the other fields.
// Add Task creates the task with its checklist, then uploads its files in
// order; success closes the panel. Files still being read hold Add Task back
// from the moment their open dialog is answered, so a task is never created
// without a file the user chose. A chosen member
// or label that leaves the board is dropped from the form at the reload that
// shows it, and a line says what went. A creation that ends after the panel has
// closed acts on the board only (its failure shows on the board's error
// line), and a file that fails after the task exists still counts as done.
//
// For the board screen that hosts it: setting the "columnId" property is
// setInitialColumnId; holdsInput() keeps the panel from being closed under
// the user's input; once Add Task has created the task, the dynamic property
// "createdTaskId" holds its id as the panel closes.
// For the window that keeps it open once its board has left the board list:
// setting "boardDeleted" says so on the error line and holds Add Task back,
// while the typed text stays to be copied; closing the panel then closes the
// overlay that holds it.
class NewTaskView : public QWidget, public HeldInput {
    Q_OBJECT
    Q_PROPERTY(QString columnId READ chosenColumnId WRITE setInitialColumnId)
    Q_PROPERTY(bool boardDeleted READ boardDeleted WRITE setBoardDeleted)
    // What the error line says once the board has gone (deleted unless told
    // otherwise).
    Q_PROPERTY(QString boardGoneText READ boardGoneText WRITE setBoardGoneText)

public:
    NewTaskView(AppState& app, BoardStore& store, QString initialColumnId = {},
                std::optional<QString> githubRepo = std::nullopt, std::function<void()> onClose = {},
                QWidget* parent = nullptr);

    // A later column from the board: only the column changes, and only to a
    // non-empty one.
    void setInitialColumnId(const QString& columnId);
    bool boardDeleted() const { return m_boardDeleted; }
    QString boardGoneText() const;
    void setBoardGoneText(const QString& text);
    void setBoardDeleted(bool deleted);

    QString chosenColumnId() const { return m_columnId; }
    QString columnName() const;
    bool canCreate() const;
    void create();
    // Whether anything typed or chosen, or files still being read, would be
    // lost by closing the panel.
    bool holdsInput() const override;

    static void toggle(const QString& id, QSet<QString>& set);

protected:
    // Opens again where it stood after an expired session.
    void placeDraft(HeldDraft& draft) const override;
    void showEvent(QShowEvent* event) override;

private:
    static QLabel* blockCaption(const QString& text, QWidget* parent);
    QWidget* buildHeader();
    QWidget* buildForm();
    QWidget* buildOverviewSection();
    QWidget* buildChecklistSection();
    QWidget* buildDatesSection();
    QWidget* buildAttachmentsSection();
    QWidget* buildControlsSection();
    QWidget* buildLabelsSection();
    QWidget* buildGitHubSection();
    void rebuildColumns();
    void rebuildChips();
    // A chip pressed: the id goes into the set or out of it.
    void choose(const QString& id, QSet<QString> NewTaskView::*set);
    void dropChoicesThatLeft();
    void rebuildFiles();
    void chooseFiles();
    QCoro::Task<void> pickFiles();
    QCoro::Task<void> runCreate(BoardStore::NewTask task);
    void addFiles(const FileImport::Result& read);
    void setReading(int change);
    void refresh();
    void setSaving(bool saving);
    void close();
    // Close, Cancel and Escape: asks first while the panel holds input.
    void leave();
    void finish(std::optional<QString> failure, std::optional<QString> boardNote);

    AppState& m_app;
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    QString m_initialColumnId;
    std::optional<QString> m_githubRepo;
    std::function<void()> m_onClose;

    QString m_title;
    QString m_description;
    QString m_columnId;
    QSet<QString> m_selectedLabels;
    QSet<QString> m_assignees;
    QSet<QString> m_reviewers;
    QString m_prUrl;
    bool m_isLocked = false;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
    QList<ChecklistItem> m_checklist;
    QList<PendingUpload> m_files;
    bool m_saving = false;
    bool m_closed = false;
    bool m_boardDeleted = false;
    QString m_boardGoneText;
    std::optional<QString> m_errorText;
    QStringList m_fileProblems;
    // Picks whose files are still being read, and whether the open dialog of
    // a pick is on show (its answer counts as reading at once).
    int m_reading = 0;
    bool m_picking = false;

    QLabel* m_caption = nullptr;
    QLineEdit* m_titleField = nullptr;
    Button* m_addButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    ErrorLine* m_errorLine = nullptr;
    LeftBoardNote* m_leftBoardNote = nullptr;
    MarkdownEditor* m_descriptionField = nullptr;
    ChecklistEditorView* m_checklistEditor = nullptr;
    OptionalDateField* m_start = nullptr;
    OptionalDateField* m_end = nullptr;
    ErrorLine* m_dateProblem = nullptr;
    QBoxLayout* m_fileRows = nullptr;
    ErrorLine* m_fileProblemLabel = nullptr;
    QLabel* m_readingLabel = nullptr;
    QComboBox* m_column = nullptr;
    QCheckBox* m_lock = nullptr;
    QLabel* m_noAssignees = nullptr;
    FlexibleChipRow* m_assigneeChips = nullptr;
    QWidget* m_reviewerBlock = nullptr;
    QLabel* m_noReviewers = nullptr;
    FlexibleChipRow* m_reviewerChips = nullptr;
    QLabel* m_noLabels = nullptr;
    FlexibleChipRow* m_labelChips = nullptr;
    PullRequestPicker* m_prField = nullptr;
};

} // namespace zelvane
