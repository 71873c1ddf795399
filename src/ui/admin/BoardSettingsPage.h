#pragma once

#include "core/admin/BoardSettingsForm.h"
#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Board.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QWidget>
#include <exception>
#include <optional>

class QCheckBox;
class QLabel;
class QLayout;
class QPlainTextEdit;

namespace zelvane {

class ErrorLine;
class AppState;
class BoardStore;
class BusyButton;
class Button;
class Menu;
class TextField;

// One board's own settings: name and description, visibility, the linked
// repository and the two pull-request automations, saved together with one
// board update; and the deletion of the board. Only managers see the form.
//
// The form never reverts someone else's change: while it is clean it follows
// every new record of the board; while it holds edits it keeps them and
// moves only the untouched fields, so Save sends the user's values for what
// they changed and the latest known values for the rest. Edits not yet
// saved are held input.
class BoardSettingsPage : public QWidget, public HeldInput {
    Q_OBJECT

public:
    BoardSettingsPage(AppState& app, BoardStore& store, Board board, QWidget* parent = nullptr);

    bool canManage() const;
    bool holdsInput() const override;
    // Refills the form from the board and clears both status lines.
    void load();
    void save();
    void confirmDelete();

private:
    QWidget* detailsSection();
    QWidget* accessSection();
    QWidget* repositorySection();
    QWidget* automationSection();
    QLayout* saveRow();
    QWidget* deletionCard();
    void connectForm();
    QCoro::Task<void> sendSave(QJsonObject fields);
    void deleteBoard();
    void showFailure(const std::exception_ptr& failure);
    void followBoards();
    void showForm();
    void updateState();
    void fillRepoMenu();
    QStringList repoChoices() const;

    AppState& m_app;
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    Board m_board;
    BoardSettingsForm m_form;
    bool m_saving = false;
    std::optional<QString> m_message;
    std::optional<QString> m_errorText;

    QLabel* m_subtitle;
    QWidget* m_viewOnly;
    QWidget* m_managed;
    QWidget* m_sections;
    TextField* m_name;
    QPlainTextEdit* m_description;
    Menu* m_visibility;
    QLabel* m_visibilityHelp;
    TextField* m_repoSearch;
    Menu* m_repo;
    QLabel* m_repoNote;
    QCheckBox* m_requireMerge;
    QCheckBox* m_autoCreate;
    QLabel* m_gitlabNote;
    ErrorLine* m_errorLabel;
    QLabel* m_messageLabel;
    QWidget* m_unsaved;
    Button* m_reset;
    BusyButton* m_save;
    QWidget* m_deleteCard;
    QLabel* m_deleteNote;
    Button* m_delete;
};

} // namespace zelvane
