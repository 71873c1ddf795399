#include "ui/kit/ThemedLabel.h"

#include "ui/kit/TextRole.h"

#include <QEvent>

namespace zelvane {

ThemedLabel::ThemedLabel(const QString& text, Role role, QWidget* parent)
    : QLabel(parent), m_role(std::move(role))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    // Without a role the label keeps its parent's text colour.
    if (m_role)
        applyTextRole(this, m_role);
}

ThemedLabel::ThemedLabel(const QString& text, Role role, const QFont& font, QWidget* parent)
    : ThemedLabel(text, role, parent)
{
    setFont(font);
}

ThemedLabel::ThemedLabel(const QString& text, const QColor& color, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    // A tint chosen for this text, pinned in every state: the label does not
    // look it up again.
    QPalette p;
    p.setResolveMask(0);
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void ThemedLabel::setRole(Role role)
{
    m_role = std::move(role);
    applyTextRole(this, m_role);
}

void ThemedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (m_role &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
        applyTextRole(this, m_role);
}

} // namespace zelvane
