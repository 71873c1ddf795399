#pragma once

#include "core/async/Requests.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QWidget>

namespace zelvane {

class AppState;
class ErrorLine;
class Button;
class TextField;

// The sheet that joins a board by its pasted invite link or bare token. A
// join outlives the sheet: cancelled while it runs, the board is still
// joined and selected; only its error is dropped.
class JoinBoardSheet : public QWidget, public HeldInput {
    Q_OBJECT

public:
    explicit JoinBoardSheet(AppState& app, QWidget* parent = nullptr);

    // True while the user has typed something not yet sent.
    bool holdsInput() const override;

    QSize sizeHint() const override;

private:
    void join();
    QCoro::Task<void> send(QString link);
    void updateState();

    AppState& m_app;
    Requests m_requests{this, lcSession()};
    TextField* m_link;
    ErrorLine* m_error;
    Button* m_join;
    bool m_working = false;
};

} // namespace zelvane
