/*
 * Draws round colour buttons and makes the ones under one parent act as a single choice. A mouse
 * press, an arrow key or a screen reader's press all end in a click, which by itself chooses
 * nothing: the owner answers it by calling setChosen on the swatches, and that moves the ring, the
 * checked state and the Tab stop together. Swatches find their neighbours as direct children of
 * the shared parent, so the order in which they were created is also the arrow-key order.
 */
#include "ui/admin/ColorSwatch.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Theme.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace zelvane {

namespace {

// One colour of several, of which one is chosen: a radio button, not the
// check box Qt makes of a checkable button.
class ColorSwatchAccessible : public QAccessibleWidget {
public:
    explicit ColorSwatchAccessible(ColorSwatch* swatch) : QAccessibleWidget(swatch, QAccessible::RadioButton)
    {
    }

    QAccessible::State state() const override
    {
        // The base state has no notion of a choice, so checked is taken from isChosen, the same
        // flag that paints the ring.
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<ColorSwatch*>(widget())->isChosen();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<ColorSwatch*>(widget())->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* swatchAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("zelvane::ColorSwatch"))
        if (auto* swatch = qobject_cast<ColorSwatch*>(object))
            return new ColorSwatchAccessible(swatch);
    // Null declines the object, which leaves Qt free to ask its other factories.
    return nullptr;
}

} // namespace

QWidget* ColorSwatch::makeGroup(QWidget* parent)
{
    auto* group = new QWidget(parent);
    group->setObjectName(QStringLiteral("colourSwatches"));
    setAccessibleRole(group, QAccessible::Grouping);
    group->setAccessibleName(Tr::tr("Colour"));
    return group;
}

ColorSwatch::ColorSwatch(const QColor& color, int diameter, Ring unselectedRing, QWidget* parent)
    : QAbstractButton(parent), m_color(color), m_diameter(diameter), m_unselectedRing(unselectedRing)
{
    // The factory serves the whole process, so a static initialiser installs it once, with the
    // first swatch built.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(swatchAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Checked marks the chosen swatch for assistive technology; only the
    // owner changes it.
    setCheckable(true);
}

void ColorSwatch::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    // Clicks leave the checked state alone because nextCheckState is empty, so this call is what
    // keeps it equal to m_chosen.
    setChecked(chosen);
    update();
    updateTabStop();
}

QList<ColorSwatch*> ColorSwatch::group() const
{
    if (!parentWidget())
        return {const_cast<ColorSwatch*>(this)};
    return parentWidget()->findChildren<ColorSwatch*>(Qt::FindDirectChildrenOnly);
}

void ColorSwatch::updateTabStop()
{
    const QList<ColorSwatch*> swatches = group();
    // With nothing chosen the first swatch takes the Tab stop, so the group stays reachable by
    // keyboard. The others keep ClickFocus and can still be focused by mouse or by setFocus.
    ColorSwatch* stop = swatches.isEmpty() ? nullptr : swatches.first();
    for (ColorSwatch* swatch : swatches) {
        if (swatch->m_chosen) {
            stop = swatch;
            break;
        }
    }
    for (ColorSwatch* swatch : swatches)
        swatch->setFocusPolicy(swatch == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void ColorSwatch::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    // Each swatch starts with StrongFocus, and setChosen(false) on an unchosen one returns early.
    // Without this pass a group with no choice would have one Tab stop per swatch.
    updateTabStop();
}

void ColorSwatch::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        return;
    }
    const QList<ColorSwatch*> swatches = group();
    const qsizetype next = swatches.indexOf(this) + step;
    // The ends do not wrap: in a row of five, Left on index 0 gives -1 and Right on index 4 gives
    // 5, and both are ignored.
    if (next < 0 || next >= swatches.size())
        return;
    ColorSwatch* target = swatches[next];
    target->setFocus(Qt::TabFocusReason);
    target->click();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(circle);
    qreal ring = 0;
    QColor ringColor;
    if (m_chosen) {
        ring = 2;
        ringColor = Theme::ink(palette());
    } else if (m_unselectedRing == Ring::border) {
        ring = 1;
        ringColor = Theme::border(palette());
    }
    if (ring > 0) {
        // Drawn inside the circle.
        p.setPen(QPen(ringColor, ring));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the ring: on a 24-pixel
        // circle a 2-pixel ring runs along 1 to 23 and covers the outermost 2 pixels.
        p.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(p, circle, circle.width() / 2, palette());
}

void ColorSwatch::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
