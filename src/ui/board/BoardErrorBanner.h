#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace zelvane {

class BoardStore;

// The rounded banner at the bottom of the board screen that shows the
// store's error, with Retry (a reload) and Close (clears the error). It
// hides while there is no error; the screen places it.
class BoardErrorBanner : public QWidget {
    Q_OBJECT

public:
    explicit BoardErrorBanner(BoardStore& store, QWidget* parent = nullptr);

    void setError(const std::optional<QString>& error);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    QLabel* m_text;
};

} // namespace zelvane
