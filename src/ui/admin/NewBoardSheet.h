#pragma once

#include "core/async/Requests.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;

namespace zelvane {

class ErrorLine;
class AppState;
class BusyButton;
class Button;
class TextField;

// The sheet that creates a board: name, optional description, view mode and
// visibility. The app state creates the board, puts it first in the list and
// selects it; the sheet closes on success and shows the failure otherwise.
// Closing the sheet while the request runs does not cancel it.
class NewBoardSheet : public QWidget, public HeldInput {
    Q_OBJECT

public:
    explicit NewBoardSheet(AppState& app, QWidget* parent = nullptr);

    // True while the user has typed something not yet saved.
    bool holdsInput() const override;

    // The create action; does nothing while the trimmed name is empty or a
    // create runs.
    void createBoard();

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCoro::Task<void> send(QString name, QString description, QString viewMode, QString visibility);
    void finish(std::optional<QString> failure);
    void updateState();
    QString trimmedName() const;

    AppState& m_app;
    Requests m_requests{this, lcBoard()};
    bool m_isCreating = false;
    std::optional<QString> m_error;

    TextField* m_name;
    TextField* m_description;
    QComboBox* m_viewMode;
    QComboBox* m_visibility;
    ErrorLine* m_errorLabel;
    BusyButton* m_create;
};

} // namespace zelvane
