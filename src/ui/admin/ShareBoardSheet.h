#pragma once

#include "core/async/Requests.h"
#include "core/model/Board.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QLabel;
class QLayout;
class QLineEdit;

namespace zelvane {

class ErrorLine;
class AppState;
class BusyButton;
class UnavailableContentView;
class Button;

// The invite link of one board: copy it, open a prepared e-mail in the
// user's mail application, and (for the board's owners) reset it so that
// the old link stops working. The board is looked up in the app state's list
// on every change, so a new name or token shows at once; a board that is not
// listed or has no token shows "No invite link".
class ShareBoardSheet : public QWidget {
    Q_OBJECT

public:
    ShareBoardSheet(AppState& app, QString boardId, QWidget* parent = nullptr);

    void copy(const QUrl& link);
    void emailLink(const Board& board, const QUrl& link);
    // Asks first; resetLink() runs the reset.
    void confirmReset();
    void resetLink();

    QSize sizeHint() const override;

private:
    QLayout* linkHeader();
    QWidget* noteCard();
    QLayout* linkBlock();
    QLayout* linkActions();
    QCoro::Task<void> sendReset();
    void resetEnded(std::optional<QString> failure);
    std::optional<Board> board() const;
    // The board's name, or "this board" once it has left the list.
    QString boardName() const;
    void refresh();

    AppState& m_app;
    Requests m_requests{this, lcBoard()};
    QString m_boardId;
    bool m_copied = false;
    std::optional<QString> m_message;
    std::optional<QString> m_errorText;
    bool m_resetting = false;
    QPointer<QWidget> m_confirmation;

    QWidget* m_linkState;
    QLabel* m_boardName;
    QLabel* m_note;
    QLineEdit* m_linkField;
    Button* m_copy;
    BusyButton* m_reset;
    QLabel* m_messageLabel;
    ErrorLine* m_errorLabel;
    UnavailableContentView* m_noLink;
};

} // namespace zelvane
