/*
 * Draws a push button from its own state and reports it to assistive technology as a check box
 * when it stands for a toggle. Setters store a value and ask for a repaint; surfaceState() gathers
 * the values, currentLook() turns them into colours, and paintEvent() draws surface, symbol, text
 * and focus ring in that order. Hover events drive an animation whose progress currentLook()
 * blends by. sizeHint() and paintEvent() measure with the same font, symbol size and spacing, so a
 * change to one must be made in the other.
 */
#include "ui/kit/Button.h"

#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/Theme.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace zelvane {

namespace {

// Blends each channel, alpha included, linearly in RGB: t = 0.25 gives a quarter of the way from a
// to b. A t outside 0 to 1 yields the nearer end unchanged.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    const QColor ca = a.toRgb(), cb = b.toRgb();
    return QColor::fromRgbF(float(ca.redF() + (cb.redF() - ca.redF()) * t),
                            float(ca.greenF() + (cb.greenF() - ca.greenF()) * t),
                            float(ca.blueF() + (cb.blueF() - ca.blueF()) * t),
                            float(ca.alphaF() + (cb.alphaF() - ca.alphaF()) * t));
}

// Doubles each ampersand, so "Save & Quit" becomes "Save && Quit" and the base class finds no
// shortcut letter in it.
QString escapedMnemonics(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Dynamic property that marks a toggle. setHeardAsToggle() writes it; toggleFactory() and
// setSelected() read it.
const char* const toggleProperty = "zelvaneHeardAsToggle";

// A toggle is heard as a check box, checked while on: Qt 6.4 has no toggle
// button on AT-SPI, and the checked state of a push button goes unheard.
class ToggleAccessible : public QAccessibleWidget {
public:
    explicit ToggleAccessible(Button* button) : QAccessibleWidget(button, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override
    {
        const QString value = QAccessibleWidget::text(t);
        return t == QAccessible::Description ? descriptionBesideName(this, value) : value;
    }

    // The checked state is read from isSelected() on each query, not from QAbstractButton's own
    // checked flag, which this class leaves alone.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isSelected();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& action) override
    {
        // The press action is accepted too, though actionNames() offers only toggling. Both go
        // through click(), which does nothing on a disabled button.
        if (action == toggleAction() || action == pressAction())
            button()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
};

// Qt asks with the object's class name and then with those of its base classes, so a subclass of
// Button gets here as well and the cast holds. Null leaves the choice to other factories.
QAccessibleInterface* toggleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("zelvane::Button") || !object->property(toggleProperty).toBool())
        return nullptr;
    return new ToggleAccessible(static_cast<Button*>(object));
}

} // namespace

void Button::setHeardAsToggle(bool toggle)
{
    // A function-local static, so the factory is registered once, however many buttons call this.
    static const bool installed = [] {
        QAccessible::installFactory(toggleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Must be set before the query below, which may run toggleFactory() and so read it.
    setProperty(toggleProperty, toggle);
    // An interface made before (while accessibility was active) goes, so that
    // the next query makes the one that fits.
    if (QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(this);
        existing && (existing->role() == QAccessible::CheckBox) != toggle)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

Button::Button(QWidget* parent) : QAbstractButton(parent)
{
    init();
}

Button::Button(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    init();
    setText(text);
}

Button::Button(const QString& text, ControlEmphasis emphasis, QWidget* parent) : QAbstractButton(parent)
{
    init();
    m_emphasis = emphasis;
    setText(text);
}

// Shared by all constructors. WA_Hover is what makes Qt send the hover events that event()
// handles, and setHovered() relies on the animation created here. With TabFocus a mouse click does
// not take the focus.
void Button::init()
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(Surface::hoverAnimationMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toReal();
        update();
    });
}

void Button::setText(const QString& text)
{
    if (text == m_text)
        return;
    // m_text keeps the plain text for measuring and drawing; the base class gets the escaped copy.
    // Clearing the text leaves the previous accessible name in place.
    m_text = text;
    QAbstractButton::setText(escapedMnemonics(text));
    // A button drawn as its symbol alone keeps its title as its name.
    if (!text.isEmpty())
        setAccessibleName(text);
    updateGeometry();
    update();
}

void Button::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void Button::setEmphasis(ControlEmphasis emphasis)
{
    m_emphasis = emphasis;
    update();
}

void Button::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // Stored before the event goes out, so that a listener asking for the state at once gets the
    // new value. The flag set in `changed` says which state changed, not what it is now.
    m_selected = selected;
    if (property(toggleProperty).toBool()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void Button::setDestructiveRole(bool destructive)
{
    m_destructiveRole = destructive;
    update();
}

void Button::setControlSize(ControlSize size)
{
    m_size = size;
    updateGeometry();
    update();
}

// The destructive role overrides the emphasis only in this copy; m_emphasis is kept and shows
// again once the role is taken away.
SurfaceState Button::surfaceState() const
{
    SurfaceState s;
    s.emphasis = m_destructiveRole ? ControlEmphasis::destructive : m_emphasis;
    s.selected = m_selected;
    s.pressed = isDown();
    s.enabled = isEnabled();
    s.hovered = m_hovered;
    return s;
}

// Pressed and primary buttons skip the blend, as does a finished animation. Otherwise only fill
// and text colour are mixed; the rest of the look is the hovered one's. At progress 0.25 the fill
// is a quarter of the way from resting to hovered.
SurfaceLook Button::currentLook() const
{
    SurfaceState s = surfaceState();
    if (s.pressed || s.emphasis == ControlEmphasis::primary || m_hoverProgress <= 0 || m_hoverProgress >= 1)
        return Surface::look(s, palette());
    // Between resting and hovered while the hover change is animated.
    s.hovered = false;
    const SurfaceLook rest = Surface::look(s, palette());
    s.hovered = true;
    SurfaceLook hover = Surface::look(s, palette());
    hover.fill = mix(rest.fill, hover.fill, m_hoverProgress);
    hover.text = mix(rest.text, hover.text, m_hoverProgress);
    return hover;
}

QSize Button::sizeHint() const
{
    const SurfaceMetrics m = metrics();
    const QFontMetricsF fm(Surface::font(m_size));
    qreal w = 0;
    if (!m_text.isEmpty())
        w += fm.horizontalAdvance(m_text);
    if (!m_symbol.isEmpty())
        w += m.fontPixelSize + KitStyle::symbolOverTextSize +
             (m_text.isEmpty() ? 0 : KitStyle::buttonIconSpacing);
    // The symbol's side counts towards the height even without a symbol, so buttons of one control
    // size are equally tall.
    const qreal h = qMax<qreal>(fm.height(), m.fontPixelSize + KitStyle::symbolOverTextSize);
    // Rounding up plus one pixel leaves slack against eliding: a text 40.3 wide gets 42 between
    // the paddings.
    return QSize(qCeil(w) + 1 + 2 * m.horizontalPadding, qCeil(h) + 2 * m.verticalPadding);
}

QSize Button::minimumSizeHint() const
{
    return sizeHint();
}

// The one outline for both painting and hit testing, so the button reacts where its surface is
// drawn.
QRectF Button::surfaceRect() const
{
    return QRectF(rect());
}

// Does not apply the look's opacity; paintEvent() sets that on the painter itself.
void Button::paintSurface(QPainter& painter) const
{
    Surface::paint(painter, surfaceRect(), currentLook());
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const SurfaceLook look = currentLook();
    // Set before anything is drawn, so that surface, symbol and text fade alike.
    p.setOpacity(look.opacity);
    Surface::paint(p, surfaceRect(), look);

    const SurfaceMetrics m = metrics();
    const QFont f = Surface::font(m_size);
    const QFontMetricsF fm(f);
    const qreal iconSide = m_symbol.isEmpty() ? 0 : m.fontPixelSize + KitStyle::symbolOverTextSize;
    const qreal textWidth = m_text.isEmpty() ? 0 : fm.horizontalAdvance(m_text);
    const qreal available = width() - 2 * m.horizontalPadding;
    // Capped at the available width, so content that is too wide starts at the left padding
    // instead of before it. With 100 available, a 16 symbol, 6 spacing and 50 of text, the content
    // is 72 and starts 14 past the padding.
    const qreal contentWidth = qMin(
        available, iconSide + (iconSide > 0 && textWidth > 0 ? KitStyle::buttonIconSpacing : 0) + textWidth);
    qreal x = m.horizontalPadding + (available - contentWidth) / 2;
    const qreal cy = height() / 2.0;
    if (iconSide > 0) {
        Icons::paint(p, QRectF(x, cy - iconSide / 2, iconSide, iconSide), m_symbol, look.text);
        x += iconSide + KitStyle::buttonIconSpacing;
    }
    if (!m_text.isEmpty()) {
        p.setFont(f);
        p.setPen(look.text);
        // What is left from x to the right padding. The extra half pixel below keeps rounding from
        // eliding a text that just fits.
        const qreal room = m.horizontalPadding + available - x;
        const QString shown = fm.elidedText(m_text, Qt::ElideRight, room + 0.5);
        p.drawText(QRectF(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   shown);
    }
    paintFocusRing(p, look);
}

void Button::paintFocusRing(QPainter& p, const SurfaceLook& look) const
{
    if (!m_focusRing.shows(this))
        return;
    Theme::paintFocusRing(p, QRectF(rect()), Surface::cornerRadius, palette());
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(1.0);
    // On a filled button (primary, destructive) that ring melts into the
    // fill: a second ring inside it, in the text's colour, shows focus.
    if (look.fill.alpha() > 128 && look.fill.hslSaturationF() > 0.3f) {
        // Inset and corner radius both change by 3, so this ring's corners curve around the same
        // centres as the surface's.
        p.setPen(QPen(look.text, 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), Surface::cornerRadius - 3,
                          Surface::cornerRadius - 3);
    }
}

// Clicks in the cut-off corners, inside the widget but outside the rounded surface, do not count.
bool Button::hitButton(const QPoint& pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(surfaceRect(), Surface::cornerRadius, Surface::cornerRadius);
    return shape.contains(QPointF(pos));
}

void Button::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hoverAnimation->stop();
    // Starts from the current progress, so a reversal does not jump: leaving at 0.6 runs from 0.6
    // down to 0. Each run takes the full duration.
    m_hoverAnimation->setStartValue(m_hoverProgress);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
    update();
}

bool Button::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovered(true);
        break;
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

// The ring learns of the event first, since its reason decides whether the repaint that follows
// shows focus.
void Button::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

// Colours are worked out from palette and enabled state at paint time, so a repaint is enough.
void Button::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace zelvane
