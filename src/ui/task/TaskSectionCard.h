#pragma once

#include "ui/kit/Card.h"

#include <QString>

class QBoxLayout;

namespace zelvane {

// A titled card of the task panels: a title (with an optional symbol before
// it) over the caller's content. `compact` is the card of the new-task and
// preview panels (12-pixel padding, 8 between title and content, the small
// radius); `settings` the edit panel's settings cards (14, 12, radius 12).
// The help text is the title's tooltip and is not drawn.
class TaskSectionCard : public Card {
    Q_OBJECT

public:
    enum class Look { compact, settings };

    TaskSectionCard(const QString& title, Look look, const QString& symbol = QString(),
                    const QString& help = QString(), QWidget* parent = nullptr);

    QBoxLayout* body() const { return m_body; }
    void addWidget(QWidget* widget);

private:
    QBoxLayout* m_body;
};

} // namespace zelvane
