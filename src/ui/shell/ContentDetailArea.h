#pragma once

#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <optional>

namespace zelvane {

class AppState;

// The detail column of the signed-in window: the selected board's screen, or
// "Select a board" while no listed board is selected. A board's screen is made
// when its board is selected and kept while the board list changes; another
// selection replaces it. A board's screen carries its board's id in the
// dynamic property "boardID".
class ContentDetailArea : public QStackedWidget {
    Q_OBJECT

public:
    explicit ContentDetailArea(AppState& app, QWidget* parent = nullptr);

signals:
    // Another screen came to the front.
    void screenChanged();

private:
    void updateScreen();

    AppState& m_app;
    QWidget* m_emptyState;
    QPointer<QWidget> m_boardView;
    std::optional<QString> m_boardViewID;
};

} // namespace zelvane
