#pragma once

#include "ui/kit/Card.h"

#include <QTimer>

class QBoxLayout;

namespace zelvane {

class FullTaskController;

// One card of the full task view: the card look with the view's card
// padding, and content that is brought up to date from the controller
// whenever what it shows changes (changes in one turn of the event loop are
// taken once). Its texts and fills resolve their theme roles themselves, so a
// palette change repaints the card without touching its widgets. A card is
// never seen out of date: a change still waiting when it first shows is
// taken before.
class FullTaskCard : public Card {
    Q_OBJECT

public:
    FullTaskCard(FullTaskController& controller, int spacing, QWidget* parent = nullptr);

    // Brings the content up to date soon.
    void scheduleRebuild();

protected:
    // Brings the content up to what the controller has now. A card makes its
    // widgets once and sets them in place here, making anew only a part whose
    // shape changed (a row added or gone): the focus, a selection and a
    // screen reader's place in the card stay through a teammate's change.
    virtual void refresh() = 0;
    QBoxLayout* content() const { return m_content; }
    // The card's own layout: the built content first; cards add widgets that
    // keep their state (editors) after it.
    QBoxLayout* outer() const { return m_outer; }
    FullTaskController& controller() const { return m_controller; }
    void showEvent(QShowEvent* event) override;

private:
    FullTaskController& m_controller;
    QBoxLayout* m_outer;
    QBoxLayout* m_content;
    QTimer m_rebuild;
};

} // namespace zelvane
