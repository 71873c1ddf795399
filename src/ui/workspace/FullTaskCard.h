#pragma once

#include "ui/kit/Card.h"

#include <QTimer>

class QBoxLayout;

namespace zelvane {

class FullTaskController;

// One card of the full task view: the card look with the view's card
// padding, and content that is built again from the controller whenever what it
// shows changes (changes in one turn of the event loop are built once). Its
// texts and fills resolve their theme roles themselves, so a palette change
// repaints the card without building it again. A card is never seen empty:
// its first content is built before it first shows.
class FullTaskCard : public Card {
    Q_OBJECT

public:
    FullTaskCard(FullTaskController& controller, int spacing, QWidget* parent = nullptr);

    // Builds the content again soon.
    void scheduleRebuild();

protected:
    // Fills content() afresh; it is empty when this runs (a layout aside, of
    // which only what changed is shown).
    virtual void build() {}
    // Brings the content up to what the controller has now: by default built
    // aside by build(), of which only what changed replaces what shows. A
    // card that keeps its widgets and sets them in place does that here.
    virtual void refresh();
    QBoxLayout* content() const { return m_content; }
    // The card's own layout: the built content first; cards add widgets that
    // keep their state (editors) after it.
    QBoxLayout* outer() const { return m_outer; }
    FullTaskController& controller() const { return m_controller; }
    void showEvent(QShowEvent* event) override;

private:
    // The content's layout, in `holder`, spaced as the card spaces it.
    QBoxLayout* contentLayout(QWidget* holder) const;

    FullTaskController& m_controller;
    int m_spacing;
    QBoxLayout* m_outer;
    QBoxLayout* m_content;
    QTimer m_rebuild;
};

} // namespace zelvane
