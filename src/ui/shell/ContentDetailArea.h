#pragma once

#include "ui/kit/QuietStack.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace zelvane {

class AppState;
struct ScreenMakers;

// The detail column of the signed-in window: the selected board's screen, or
// "Select a board" while no listed board is selected. A board's screen is made
// when its board is selected and kept while the board list changes; another
// selection replaces it. A board's screen carries its board's id in the
// dynamic property "boardID". When the shown board leaves the board list
// (deleted, or the user is no longer a member), its screen goes too, but the
// panels in it that hold input are handed out first (heldPanelsLeft) so
// that the user can still copy what they typed.
class ContentDetailArea : public QuietStack {
    Q_OBJECT

public:
    // `makers` builds the board screens; it outlives the area.
    ContentDetailArea(AppState& app, const ScreenMakers& makers, QWidget* parent = nullptr);

    // How far a control of the window reaches into the area's top-leading
    // corner; each board screen gets it as its property "leadingInset" and
    // keeps its title clear of it.
    void setLeadingInset(int inset);

signals:
    // Another screen came to the front.
    void screenChanged();
    // The board of the screen that goes has left the board list: these
    // panels of it (HeldInput widgets that hold input, the outermost ones)
    // are no longer its own and must be given a place before the event loop
    // runs again, or they go with it.
    void heldPanelsLeft(const QList<QWidget*>& panels);

private:
    void updateScreen();
    // Whether `id` names a board of the signed-in user's list.
    bool listed(const QString& id) const;

    AppState& m_app;
    const ScreenMakers& m_makers;
    QWidget* m_emptyState;
    QPointer<QWidget> m_boardView;
    std::optional<QString> m_boardViewID;
    int m_leadingInset = 0;
};

} // namespace zelvane
