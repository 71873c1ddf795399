/*
 * Draws and drives a one-line control that looks like a combo box and opens a QMenu. The owner
 * pushes in the text through setTitle and a fill callback through setFillMenu. A left click,
 * Space, Down and a screen reader's action all end in openMenu, which builds a new menu, lets the
 * callback fill it and pops it up under the face. Nothing here reads the chosen entry: the face
 * shows a new title only when setTitle is called again.
 */
#include "ui/pullrequests/PullRequestPickerFace.h"

#include "core/platform/Tr.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zelvane {

namespace {

// Heard as the picker it looks like: a combo box named by what it picks,
// the request it shows as its value, its menu opened by a screen reader's
// press.
class PickerFaceAccessible : public QAccessibleWidget {
public:
    explicit PickerFaceAccessible(PullRequestPickerFace* face)
        : QAccessibleWidget(face, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Only the value is answered here. The name set in the constructor and the other texts
        // come from the base class, so a reader can announce the name and the current title
        // separately.
        if (t == QAccessible::Value)
            return face()->title();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            face()->openMenu();
    }

private:
    PullRequestPickerFace* face() const { return static_cast<PullRequestPickerFace*>(widget()); }
};

QAccessibleInterface* pickerFaceAccessibleFactory(const QString& className, QObject* object)
{
    // Returning nullptr for other classes lets Qt go on to its remaining factories. The string
    // must match the class's full name, namespace included, or the face is announced as a plain
    // widget.
    if (className == QLatin1String("zelvane::PullRequestPickerFace"))
        if (auto* face = qobject_cast<PullRequestPickerFace*>(object))
            return new PickerFaceAccessible(face);
    return nullptr;
}

} // namespace

PullRequestPickerFace::PullRequestPickerFace(QWidget* parent) : FieldSurface(parent)
{
    // The static initializer runs once per process, so further faces do not install the factory
    // again.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(pickerFaceAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(Tr::tr("Pull or merge request"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PullRequestPickerFace::setTitle(const QString& title, bool placeholder)
{
    // Compared before m_title is overwritten. The event below goes out only after the new title is
    // stored, so a reader that asks for the value in response gets the new one.
    const bool changed = title != m_title;
    m_title = title;
    m_placeholder = placeholder;
    setToolTip(plainToolTip(title));
    QWidget::update();
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, title);
        QAccessible::updateAccessibility(&event);
    }
}

QSize PullRequestPickerFace::sizeHint() const
{
    const QFontMetrics fm(font());
    return {240, fm.height() + 2 * padding};
}

QSize PullRequestPickerFace::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {80, fm.height() + 2 * padding};
}

void PullRequestPickerFace::openMenu()
{
    // Qt keeps mouse and key events from a disabled widget, but the accessible action calls this
    // method directly, so the check is needed here.
    if (!isEnabled())
        return;
    // One menu at a time: an earlier one still waiting for deletion goes now.
    delete m_menu;
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing. m_menu is a QPointer and turns null then, so the delete
    // above cannot hit a menu that is already gone.
    m_menu = menu;
    menu->setObjectName(QStringLiteral("pullRequestMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(width());
    if (m_fill)
        m_fill(menu);
    // Must follow the fill, since there are no entries to start on before it.
    openOnCurrentItem(menu);
    menu->popup(mapToGlobal(QPoint(0, height() + KitStyle::menuDropGap)));
}

void PullRequestPickerFace::paintEvent(QPaintEvent* event)
{
    FieldSurface::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.55);
    const QRect inner = contentsRect();
    // QRect::right() is left + width - 1, hence the + 1. With inner.left() 0, a width of 100 and a
    // 9 px chevron, x is 99 - 9 + 1 = 91 and the chevron ends flush at pixel 99.
    const QRect chevron(inner.right() - PullRequestStyle::pickerChevron + 1,
                        inner.center().y() - PullRequestStyle::pickerChevron / 2,
                        PullRequestStyle::pickerChevron, PullRequestStyle::pickerChevron);
    Icons::paint(p, chevron, QStringLiteral("chevron.down"), Theme::muted(palette()));
    // The text stops short of the chevron by the part spacing: in a width of 100 it gets 100 - 9 -
    // 8 = 83 px.
    const QRect text(inner.left(), inner.top(),
                     inner.width() - PullRequestStyle::pickerChevron -
                         qMax(PullRequestStyle::pickerPartSpacing, 4),
                     inner.height());
    p.setPen(m_placeholder ? Theme::muted(palette()) : Theme::ink(palette()));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(m_title, Qt::ElideMiddle, text.width()));
    if (m_focusRing.shows(this)) {
        p.setPen(QPen(Theme::accent(palette()), 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen reaches 1 px to either side of its path, so the 1 px inset keeps the whole
        // ring inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Theme::radiusSm, Theme::radiusSm);
    }
}

void PullRequestPickerFace::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        openMenu();
        event->accept();
        return;
    }
    FieldSurface::mousePressEvent(event);
}

void PullRequestPickerFace::keyPressEvent(QKeyEvent* event)
{
    // As a combo box: Space and Down open the menu; Return is left to the
    // form's default action.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Down:
        m_focusRing.keyUsed();
        openMenu();
        event->accept();
        return;
    default:
        FieldSurface::keyPressEvent(event);
    }
}

void PullRequestPickerFace::focusInEvent(QFocusEvent* event)
{
    FieldSurface::focusInEvent(event);
    m_focusRing.focusIn(event);
    QWidget::update();
}

void PullRequestPickerFace::changeEvent(QEvent* event)
{
    // paintEvent reads both the enabled state (for its opacity) and the palette, so a change of
    // either needs a repaint.
    FieldSurface::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        QWidget::update();
}

} // namespace zelvane
