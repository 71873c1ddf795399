/*
 * Draws and drives one selectable tile: an icon and title over a detail text, sized from the
 * wrapped height of both. A left press, Space, Return, Enter or a screen reader's press ends in
 * choose(), which just runs the owner's callback; the look changes when setSelected() is called.
 * The chosen flag is kept twice, in m_selected for painting and in the "chosen" property for the
 * accessible interface, so both must change together.
 */
#include "ui/workspace/ReviewChoiceButton.h"

#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/ReviewActionTint.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zelvane {

namespace {

// A tile is heard as a check box, checked while its action is chosen (Qt
// 6.4 has no toggle button on AT-SPI, and a push button's checked state goes
// unheard), that a screen reader can press.
class ReviewChoiceAccessible : public QAccessibleWidget {
public:
    explicit ReviewChoiceAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = widget()->property("chosen").toBool();
        return s;
    }

    // Both names lead to the same choose(), so it does not matter which of them a client asks for.
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }

    void doAction(const QString& name) override
    {
        // The cast relies on the factory below, which makes this interface just for objects with
        // the button's class name in their class chain.
        if (name == pressAction() || name == toggleAction())
            static_cast<ReviewChoiceButton*>(widget())->choose();
    }
};

// Qt passes an object's class name, then those of its base classes. The name must include the
// namespace, as Q_OBJECT records it; if the class is renamed and this string is not, the tile
// falls back to a plain widget's interface. Null lets Qt go on looking.
QAccessibleInterface* reviewChoiceAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("zelvane::ReviewChoiceButton") && object && object->isWidgetType())
        return new ReviewChoiceAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

ReviewChoiceButton::ReviewChoiceButton(ReviewAction action, bool selected, std::function<void()> onSelect,
                                       QWidget* parent)
    : QWidget(parent), m_action(action), m_selected(selected), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("reviewChoice_") + action.rawValue());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The text is painted, not held in child labels, so a screen reader has these two strings to
    // go by.
    setAccessibleName(action.title());
    setAccessibleDescription(action.detail());
    setProperty("chosen", selected);
    // The static's initialiser runs once, with the first tile built, however many follow.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(reviewChoiceAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ReviewChoiceButton::setSelected(bool selected)
{
    // An unchanged value causes neither a repaint nor an announcement.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Set before the event is sent, since a screen reader may answer it by calling state(), which
    // reads this property.
    setProperty("chosen", selected);
    update();
    QAccessible::State changed;
    // In this event a set bit means "this state changed", not its new value, so it is true for
    // unchoosing as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// The room for the detail text: the width less the padding on both sides, and so tall that
// wrapping is bound by the width alone.
QRectF ReviewChoiceButton::textRect(int width) const
{
    return QRectF(WorkspaceStyle::choicePadding, WorkspaceStyle::choicePadding,
                  width - 2 * WorkspaceStyle::choicePadding, 1e6);
}

// The title beside its symbol, wrapped when the tile is narrow.
QRect ReviewChoiceButton::titleRect(int width) const
{
    // Must be the font paintEvent() uses, or the measured and drawn lines would break differently.
    // The symbol is a square as high as one line of it.
    const QFontMetrics title(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
    const int symbol = title.height();
    const QRect room(WorkspaceStyle::choicePadding + symbol + WorkspaceStyle::choiceSymbolGap, 0,
                     width - 2 * WorkspaceStyle::choicePadding - symbol - WorkspaceStyle::choiceSymbolGap,
                     1000000);
    return title.boundingRect(room, Qt::TextWordWrap, m_action.title());
}

// A narrower tile wraps into more lines and asks for more height, but it never goes below the
// minimum.
int ReviewChoiceButton::heightForWidth(int width) const
{
    const QFontMetrics detail(Theme::font(Theme::TextStyle::caption));
    const QRect wrapped = detail.boundingRect(textRect(width).toRect(), Qt::TextWordWrap, m_action.detail());
    return std::max(WorkspaceStyle::choiceMinimumHeight,
                    2 * WorkspaceStyle::choicePadding + titleRect(width).height() +
                        WorkspaceStyle::choiceDetailGap + wrapped.height());
}

QSize ReviewChoiceButton::sizeHint() const
{
    return QSize(220, heightForWidth(220));
}

void ReviewChoiceButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor tint = reviewActionTint(m_action, pal);
    // Inset by half the pen, so the whole stroke stays inside the widget. At a width of 200, a
    // chosen tile's 2-wide line runs at 1 and 199 and covers 0 to 200; the 1-wide line runs at 0.5
    // and 199.5.
    const QRectF frame = QRectF(rect()).adjusted(m_selected ? 1 : 0.5, m_selected ? 1 : 0.5,
                                                 m_selected ? -1 : -0.5, m_selected ? -1 : -0.5);
    QColor fill = tint;
    fill.setAlphaF(0.1f);
    QColor line = Theme::ink(pal);
    line.setAlphaF(0.08f);
    p.setBrush(m_selected ? fill : Theme::card(pal));
    p.setPen(QPen(m_selected ? tint : line, m_selected ? 2 : 1));
    p.drawRoundedRect(frame, 10, 10);

    const QFont titleFont = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    const QFontMetrics title(titleFont);
    const QFont detailFont = Theme::font(Theme::TextStyle::caption);
    const QFontMetrics detail(detailFont);
    const QRect wrapped =
        detail.boundingRect(textRect(width()).toRect(), Qt::TextWordWrap, m_action.detail());
    // At least one line high, so that the symbol keeps its room whatever the title measures.
    const int titleHeight = std::max(title.height(), titleRect(width()).height());
    const int block = titleHeight + 6 + wrapped.height();
    const qreal top = (height() - block) / 2.0;
    const qreal symbol = title.height();
    Icons::paint(p, QRectF(WorkspaceStyle::choicePadding, top, symbol, symbol), m_action.symbol(), tint);
    p.setFont(titleFont);
    p.setPen(tint);
    p.drawText(QRectF(WorkspaceStyle::choicePadding + symbol + WorkspaceStyle::choiceSymbolGap, top,
                      width() - 2 * WorkspaceStyle::choicePadding - symbol - WorkspaceStyle::choiceSymbolGap,
                      titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_action.title());
    p.setFont(detailFont);
    p.setPen(Theme::muted(pal));
    p.drawText(QRectF(WorkspaceStyle::choicePadding, top + titleHeight + WorkspaceStyle::choiceDetailGap,
                      width() - 2 * WorkspaceStyle::choicePadding, wrapped.height()),
               Qt::TextWordWrap | Qt::AlignLeft, m_action.detail());

    // The tile takes focus only from the keyboard (a click chooses without
    // it); the ring the themed buttons draw.
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(p, QRectF(rect()), 10, pal);
}

void ReviewChoiceButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class, which ignores the press so that the parent can have it.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The order below matters: in an active window the editor gets its focus-out before the
    // callback runs.
    event->accept();
    // Ends typing in the editor, as a click elsewhere would.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    if (rect().contains(event->position().toPoint()))
        choose();
}

void ReviewChoiceButton::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad's key. Keys not listed go to the base class, so Tab and the parent's
    // shortcuts still work.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Leaves m_selected alone: the callback decides what the press means. Calling an empty
// std::function would throw, hence the test.
void ReviewChoiceButton::choose()
{
    if (m_onSelect)
        m_onSelect();
}

// The ring is told of each focus event here, and paintEvent() asks it whether to draw.
void ReviewChoiceButton::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QWidget::focusInEvent(event);
}

} // namespace zelvane
