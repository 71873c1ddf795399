#include "ui/kit/TextRole.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace zelvane {

namespace {

class TextRoleFollower : public QObject {
public:
    TextRoleFollower(QWidget* widget, Theme::Role role)
        : QObject(widget), m_widget(widget), m_role(std::move(role))
    {
        widget->installEventFilter(this);
        applyTextRole(m_widget, m_role);
    }

    void setRole(Theme::Role role)
    {
        m_role = std::move(role);
        applyTextRole(m_widget, m_role);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget &&
            (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            applyTextRole(m_widget, m_role);
        return false;
    }

private:
    QWidget* m_widget;
    Theme::Role m_role;
};

} // namespace

void setTextRole(QWidget* widget, Theme::Role role)
{
    for (QObject* child : widget->children())
        if (auto* follower = dynamic_cast<TextRoleFollower*>(child)) {
            follower->setRole(std::move(role));
            return;
        }
    if (role)
        new TextRoleFollower(widget, std::move(role));
}

void applyTextRole(QWidget* widget, const Theme::Role& role)
{
    // The roles derive from the window text colour, which the widget
    // overrides for itself: they are looked up in the application palette.
    // A palette with nothing else set leaves every other colour to the
    // parent. Setting the palette the widget has already sends no further
    // change, so applying on a change ends there.
    QPalette palette;
    palette.setResolveMask(0);
    if (role) {
        const QColor color = role(QGuiApplication::palette());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, color);
            palette.setColor(group, QPalette::Text, color);
        }
    }
    widget->setPalette(palette);
}

} // namespace zelvane
