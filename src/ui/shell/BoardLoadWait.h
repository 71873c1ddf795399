#pragma once

#include <QObject>
#include <functional>

namespace zelvane {

class AppState;

// Runs what is asked once the open board has loaded (or failed to load),
// following the open board as another is chosen meanwhile. Waiting screens
// are laid out first: the board screen lays the loaded cards out on the same
// signal, so its first card is there to be found. A new ask replaces the one
// waiting.
class BoardLoadWait : public QObject {
    Q_OBJECT

public:
    BoardLoadWait(AppState& app, QObject* parent);

    // Runs `then` now when the open board has loaded, else once it has.
    void whenLoaded(std::function<void()> then);

private:
    void check();

    AppState& m_app;
    std::function<void()> m_then;
    QMetaObject::Connection m_storeLoad;
};

} // namespace zelvane
