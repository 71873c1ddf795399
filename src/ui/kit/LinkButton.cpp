#include "ui/kit/LinkButton.h"

#include "core/text/ShownText.h"
#include "ui/kit/Theme.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

namespace zelvane {

namespace {

// Qt would hear every link button as a push button: one that opens a web
// page is a link, named by its text, and a screen reader can follow it.
class LinkButtonAccessible : public QAccessibleWidget {
public:
    explicit LinkButtonAccessible(LinkButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    // Asked each time: the interface may be made before the button learns
    // what it opens.
    QAccessible::Role role() const override
    {
        return button()->opensWebPage() ? QAccessible::Link : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        s.linked = button()->opensWebPage();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    LinkButton* button() const { return static_cast<LinkButton*>(widget()); }
};

QAccessibleInterface* linkButtonAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("zelvane::LinkButton"))
        if (auto* button = qobject_cast<LinkButton*>(object))
            return new LinkButtonAccessible(button);
    return nullptr;
}

} // namespace

LinkButton::LinkButton(const QString& text, QWidget* parent) : LinkButton(text, Look::link, parent) {}

LinkButton::LinkButton(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(linkButtonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void LinkButton::setText(const QString& text)
{
    // A link can be named by data (an attachment's file name): it is as wide
    // as its text, so it shows the length of a menu entry, on one line, its
    // direction kept inside it.
    m_text = ShownText::entry(text);
    QAbstractButton::setText(QString(m_text).replace(QLatin1Char('&'), QLatin1String("&&")));
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void LinkButton::setLinkFont(const QFont& font)
{
    m_font = font;
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics fm(m_font.value_or(font()));
    return QSize(fm.horizontalAdvance(m_text) + 4, fm.height() + 4);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = m_font.value_or(font());
    f.setUnderline(m_look == Look::link && m_hovered && isEnabled());
    p.setFont(f);
    // Text in the accent: made readable at 4.5:1 where the accent alone is not.
    QColor c = isEnabled() ? Theme::readable(Theme::primary(palette()), palette()) : Theme::muted(palette());
    if (isDown())
        c = c.darker(125);
    p.setPen(c);
    p.drawText(rect().adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    if (m_focusRing.shows(this)) {
        p.setPen(QPen(Theme::focusRing(palette()), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool LinkButton::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hovered = event->type() == QEvent::HoverEnter;
        update();
    }
    return QAbstractButton::event(event);
}

void LinkButton::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
