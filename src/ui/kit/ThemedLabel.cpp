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
