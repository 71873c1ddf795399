#include "ui/kit/Menu.h"

#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/AccessibleValueText.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/MenuCurrentItem.h"

#include <QAccessibleWidget>
#include <QCursor>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace zelvane {

namespace {

// A menu button heard as one. One that shows a choice (a role, a
// visibility, a grouping: its menu holds a checked entry, or its name says
// what it chooses and its title the choice) is heard as a combo box named
// after what it chooses, the choice its value, read as its text: Qt 6.4
// passes neither a textual value nor "has popup" over AT-SPI, and a push
// button's value is never read. Any other (Help, Share) is a button that
// expands into its menu. Either can be opened by a screen reader.
class MenuAccessible : public QAccessibleWidget, public AccessibleValueText {
public:
    explicit MenuAccessible(Menu* menu) : QAccessibleWidget(menu, QAccessible::ButtonMenu) {}

    QAccessible::Role role() const override
    {
        return valueText().isEmpty() ? QAccessible::ButtonMenu : QAccessible::ComboBox;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return valueText();
        if (t == QAccessible::Description)
            return descriptionBesideName(this, QAccessibleWidget::text(t));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        s.pressed = menu()->isDown();
        s.expandable = true;
        s.expanded = menu()->menu()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() || action == showMenuAction())
            menu()->showMenu();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !valueText().isEmpty())
            return static_cast<AccessibleValueText*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString valueText() const override { return menu()->valueText(); }

private:
    Menu* menu() const { return static_cast<Menu*>(widget()); }
};

QAccessibleInterface* menuAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("zelvane::Menu"))
        if (auto* menu = qobject_cast<Menu*>(object))
            return new MenuAccessible(menu);
    return nullptr;
}

} // namespace

Menu::Menu(const QString& title, const QString& systemImage, QWidget* parent)
    : Button(title, parent), m_menu(new QMenu(this))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(menuAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setSymbol(systemImage);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &Menu::showMenu);
    openOnCurrentItem(m_menu);
    // A choice made in the menu is heard once the menu has closed.
    connect(m_menu, &QMenu::triggered, this,
            [this] { QMetaObject::invokeMethod(this, &Menu::announceValue, Qt::QueuedConnection); });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        setDown(false);
        // The open menu kept the pointer: the button never saw it leave, so
        // it would stay drawn hovered until the pointer passed over it again.
        setHovered(rect().contains(mapFromGlobal(QCursor::pos())));
        update();
    });
    updateToolTip();
}

void Menu::setTitle(const QString& title)
{
    const bool ownName = accessibleName() != text();
    const QString name = accessibleName();
    setText(title);
    updateToolTip();
    // A name the caller gave (what the menu chooses) outlasts the title.
    if (ownName)
        setAccessibleName(name);
    announceValue();
}

void Menu::announceValue()
{
    const QString value = valueText();
    if (value == m_heardValue)
        return;
    const QString before = std::exchange(m_heardValue, value);
    if (!QAccessible::isActive())
        return;
    // Heard as the text of the picker replaced, which a screen reader reads
    // out on the focused picker.
    QAccessibleTextUpdateEvent event(this, 0, before, value);
    QAccessible::updateAccessibility(&event);
}

QString Menu::valueText() const
{
    const QList<QAction*> entries = m_menu->actions();
    for (QAction* entry : entries)
        if (entry->isCheckable() && entry->isChecked())
            return entry->iconText();
    const QString title = text();
    return title == accessibleName() ? QString() : title;
}

void Menu::setMinWidth(std::optional<int> minWidth)
{
    m_minWidth = minWidth;
    updateGeometry();
    update();
}

void Menu::setIconOnly(bool iconOnly)
{
    m_iconOnly = iconOnly;
    updateToolTip();
    updateGeometry();
    update();
}

void Menu::updateToolTip()
{
    // The name stays as the title or the caller set it: an icon-only button
    // keeps "Group" though its title says "Group: Label".
    setToolTip(m_iconOnly ? text() : QString());
}

qreal Menu::labelContentWidth() const
{
    const SurfaceMetrics m = metrics();
    const QFontMetricsF fm(Surface::font(controlSize()));
    QList<qreal> parts;
    if (!symbol().isEmpty())
        parts << m.fontPixelSize + KitStyle::symbolOverTextSize;
    if (!m_iconOnly && !text().isEmpty())
        parts << fm.horizontalAdvance(text());
    if (m_minWidth)
        parts << KitStyle::menuMinFlexibleSpace;
    parts << KitStyle::menuChevronWidth;
    qreal w = 0;
    for (qreal p : parts)
        w += p;
    w += KitStyle::menuPartSpacing * (parts.size() - 1);
    if (m_minWidth)
        w = qMax<qreal>(w, *m_minWidth);
    return w;
}

QSize Menu::sizeHint() const
{
    const SurfaceMetrics m = metrics();
    const QFontMetricsF fm(Surface::font(controlSize()));
    const qreal h = qMax<qreal>(fm.height(), m.fontPixelSize + KitStyle::symbolOverTextSize);
    return QSize(qCeil(labelContentWidth()) + 2 * m.horizontalPadding, qCeil(h) + 2 * m.verticalPadding);
}

void Menu::showMenu()
{
    if (!isEnabled())
        return;
    setDown(true);
    m_menu->popup(mapToGlobal(QPoint(0, height() + KitStyle::menuDropGap)));
}

void Menu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
        showMenu();
        event->accept();
        return;
    }
    Button::mousePressEvent(event);
}

void Menu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const SurfaceLook look = currentLook();
    p.setOpacity(look.opacity);
    Surface::paint(p, surfaceRect(), look);

    const SurfaceMetrics m = metrics();
    const QFont f = Surface::font(controlSize());
    const QFontMetricsF fm(f);
    const qreal cy = height() / 2.0;
    const qreal left = m.horizontalPadding;
    const qreal right = width() - m.horizontalPadding;
    qreal x = left;
    const qreal iconSide = m.fontPixelSize + KitStyle::symbolOverTextSize;
    if (!symbol().isEmpty()) {
        Icons::paint(p, QRectF(x, cy - iconSide / 2, iconSide, iconSide), symbol(), look.text);
        x += iconSide + KitStyle::menuPartSpacing;
    }
    qreal chevronX = x;
    if (!m_iconOnly && !text().isEmpty()) {
        const qreal room = qMax<qreal>(0, right - KitStyle::menuChevronWidth - KitStyle::menuPartSpacing - x);
        const QString shown = fm.elidedText(text(), Qt::ElideRight, room + 0.5);
        p.setFont(f);
        p.setPen(look.text);
        p.drawText(QRectF(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   shown);
        chevronX = x + qMin(room, fm.horizontalAdvance(shown)) + KitStyle::menuPartSpacing;
    }
    if (m_minWidth)
        chevronX = right - KitStyle::menuChevronWidth; // the flexible space pushes it to the trailing edge
    // The glyph has room around its stroke; draw it larger than its slot.
    const qreal glyph = 15;
    Icons::paint(p,
                 QRectF(chevronX + KitStyle::menuChevronWidth / 2 - glyph / 2, cy - glyph / 2, glyph, glyph),
                 QStringLiteral("chevron.down"), look.text);
    paintFocusRing(p, look);
}

} // namespace zelvane
