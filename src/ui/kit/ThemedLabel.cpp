#include "ui/kit/ThemedLabel.h"

#include <QEvent>
#include <QGuiApplication>

namespace zelvane {

ThemedLabel::ThemedLabel(const QString& text, Role role, QWidget* parent) : QLabel(parent), m_role(role)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    applyColor();
}

ThemedLabel::ThemedLabel(const QString& text, Role role, const QFont& font, QWidget* parent)
    : ThemedLabel(text, role, parent)
{
    setFont(font);
}

ThemedLabel::ThemedLabel(const QString& text, const QColor& color, QWidget* parent)
    : QLabel(parent), m_role(nullptr)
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
    m_role = role;
    applyColor();
}

void ThemedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) &&
        !m_applying)
        applyColor();
}

void ThemedLabel::applyColor()
{
    // Without a role the label keeps its parent's text colour.
    if (!m_role)
        return;
    // The roles derive from the window text colour, which this label overrides
    // for itself: look them up in the application palette.
    // Only the text colour is pinned: every other role keeps following the
    // parent and the application.
    m_applying = true;
    QPalette p;
    p.setResolveMask(0);
    const QColor c = m_role(QGuiApplication::palette());
    p.setColor(QPalette::Active, QPalette::WindowText, c);
    p.setColor(QPalette::Inactive, QPalette::WindowText, c);
    setPalette(p);
    m_applying = false;
}

} // namespace zelvane
