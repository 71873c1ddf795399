/*
 * Draws one entry of the board list and turns mouse, keyboard and screen reader input into signals
 * that carry the board's id; opening a board, a menu or a drag is left to whoever listens. A left
 * press is held in m_pressPos until it becomes a drag, a click or nothing, and endPress() closes
 * it in each case. The selected and hovered flags feed both the painting and the share button, so
 * a change to either has to refresh the two together.
 */
#include "ui/sidebar/BoardSidebarRow.h"

#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "ui/kit/FocusReturn.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"
#include "ui/sidebar/SidebarIconButton.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace zelvane {

namespace {

// What a screen reader hears of a row: a selectable item of the board list,
// named after the board (its repository as the description), with the
// actions a click and a right click have.
class BoardSidebarRowAccessible : public QAccessibleWidget {
public:
    explicit BoardSidebarRowAccessible(BoardSidebarRow* row) : QAccessibleWidget(row, QAccessible::ListItem)
    {
    }

    // The cast holds because the constructor takes nothing but a BoardSidebarRow.
    BoardSidebarRow* row() const { return static_cast<BoardSidebarRow*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return row()->board().name;
        // A board without a repository gives an empty description.
        if (t == QAccessible::Description)
            return row()->board().githubRepo.value_or(QString());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.selectable = true;
        // Read from the row at each query, so setSelected() must change its flag before it sends
        // the event that makes a reader ask.
        st.selected = row()->isSelected();
        return st;
    }

    QStringList actionNames() const override
    {
        // The base class's own actions follow these two, which is why doAction() hands on the
        // names it doesn't know.
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Both calls are queued: the reader's request returns before a menu opens or the list
        // changes, and Qt drops the call if the row is destroyed first.
        if (action == pressAction())
            QMetaObject::invokeMethod(row(), &BoardSidebarRow::activate, Qt::QueuedConnection);
        else if (action == showMenuAction())
            QMetaObject::invokeMethod(row(), &BoardSidebarRow::showMenu, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt tries the installed factories with an object's class name and then with those of its base
// classes. Returning null leaves the object to the other factories or to the next name.
QAccessibleInterface* boardSidebarRowAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(BoardSidebarRow::staticMetaObject.className())) {
        if (auto* row = qobject_cast<BoardSidebarRow*>(object))
            return new BoardSidebarRowAccessible(row);
    }
    return nullptr;
}

} // namespace

BoardSidebarRow::BoardSidebarRow(const Board& board, bool canShare, QWidget* parent)
    : SidebarDropTarget(parent), m_board(board), m_canShare(canShare)
{
    // A function-level static runs its initialiser once, so the factory is installed with the
    // first row and not again for later ones.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(boardSidebarRowAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A new row takes focus from a click but is not reached by Tab until setTabStop(true).
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(ShownText::label(board.name));
    // The board list builds its rows again as it reloads: a panel opened
    // from this row gives the keyboard back to the board's new row.
    setFocusKey(this, QStringLiteral("boardRow:") + board.id);
    if (m_canShare) {
        m_shareButton = new SidebarIconButton(this);
        m_shareButton->setObjectName(QStringLiteral("shareButton"));
        m_shareButton->setAutoRaise(true);
        m_shareButton->setFixedSize(SidebarMetrics::rowShareSymbol, SidebarMetrics::rowShareSymbol);
        // Four pixels less than the button each way, which leaves two on every side of the icon.
        m_shareButton->setIconSize(
            QSize(SidebarMetrics::rowShareSymbol - 4, SidebarMetrics::rowShareSymbol - 4));
        m_shareButton->setToolTip(Tr::tr("Share board"));
        // Every row has one: the name says which board it shares.
        m_shareButton->setAccessibleName(Tr::tr("Share board, ") + ShownText::label(board.name));
        m_shareButton->setCursor(Qt::PointingHandCursor);
        // Hidden unless the row is selected or under the pointer, so Tab
        // reaches it right after the selected row.
        m_shareButton->setFocusPolicy(Qt::TabFocus);
        m_shareButton->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(m_shareButton, &QToolButton::clicked, this, [this] { emit shareRequested(m_board.id); });
    }
    updateShareButton();
}

bool BoardSidebarRow::hasRepository() const
{
    return m_board.githubRepo && !m_board.githubRepo->isEmpty();
}

void BoardSidebarRow::setSelected(bool selected)
{
    // Without this early return, setting the same value again would make a screen reader hear a
    // change that did not happen.
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateShareButton();
    update();
    // Heard at once: the board list's choice moved here (or away).
    QAccessible::State changed;
    // In a state change event the bit names what changed, not its new value, so it is set on
    // deselecting too.
    changed.selected = true;
    QAccessibleStateChangeEvent stateEvent(this, changed);
    QAccessible::updateAccessibility(&stateEvent);
    if (selected) {
        QAccessibleEvent selection(this, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
}

void BoardSidebarRow::setTabStop(bool tabStop)
{
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void BoardSidebarRow::activate()
{
    emit activated(m_board.id);
}

void BoardSidebarRow::showMenu()
{
    emit contextMenuRequested(m_board.id, mapToGlobal(rect().center()));
}

// Refreshes the button but does not repaint the row; the callers call update() themselves.
void BoardSidebarRow::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    updateShareButton();
}

// Takes the hover from where the pointer is now, not from enter and leave events, so it is also
// right after the row has moved under a still pointer. A hidden row never counts as hovered.
void BoardSidebarRow::refreshHover()
{
    setHovered(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())));
    update();
}

// Sets icon, visibility and place in one go, so it can be called after any change that touches one
// of them. Rows that cannot be shared have no button and return at once.
void BoardSidebarRow::updateShareButton()
{
    if (!m_shareButton)
        return;
    m_shareButton->setIcon(Icons::icon(QStringLiteral("link"), Theme::success(palette())));
    m_shareButton->setVisible(showsShare());
    m_shareButton->move(width() - SidebarMetrics::inset - SidebarMetrics::rowShareSymbol,
                        (height() - SidebarMetrics::rowShareSymbol) / 2);
}

QSize BoardSidebarRow::sizeHint() const
{
    const QFontMetrics name(font());
    int textHeight = name.height();
    // The same sum as blockHeight in paintEvent(); the two must change together or the lines no
    // longer fit the row.
    if (hasRepository())
        textHeight +=
            SidebarMetrics::rowLineSpacing + QFontMetrics(Theme::font(Theme::TextStyle::caption2)).height();
    // The share symbol sets the least height even while hidden, so hovering never resizes the row.
    // With text 16 high, a symbol of 20 and padding of 4, the row is 20 + 8 = 28.
    return {SidebarMetrics::rowHintWidth,
            qMax(textHeight, SidebarMetrics::rowShareSymbol) + 2 * SidebarMetrics::rowPaddingY};
}

// Leaves no room for text, so the row can shrink until just the icon is left.
QSize BoardSidebarRow::minimumSizeHint() const
{
    return {SidebarMetrics::inset * 2 + SidebarMetrics::rowIcon + SidebarMetrics::rowSpacing,
            sizeHint().height()};
}

void BoardSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // A row can be selected and hovered at once; the selection fill wins.
    if (m_selected) {
        QColor fill = Theme::primary(pal);
        fill.setAlphaF(0.22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), SidebarMetrics::selectionRadius,
                                SidebarMetrics::selectionRadius);
    } else if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::fill(pal));
        painter.drawRoundedRect(QRectF(rect()), SidebarMetrics::selectionRadius,
                                SidebarMetrics::selectionRadius);
    }

    int x = SidebarMetrics::inset;
    const QRectF iconRect(x, (height() - SidebarMetrics::rowIcon) / 2.0, SidebarMetrics::rowIcon,
                          SidebarMetrics::rowIcon);
    Icons::paint(painter, iconRect, QStringLiteral("rectangle.split.3x1"), Theme::primary(pal));
    x += SidebarMetrics::rowIcon + SidebarMetrics::rowSpacing;
    // The text gives way to the share button only while that shows, so a long name is cut shorter
    // then. With width 240, inset 8, icon 16, spacing 6 and symbol 20, text starts at 30 and is
    // 176 wide, or 202 without the button.
    const int right = width() - SidebarMetrics::inset -
                      (showsShare() ? SidebarMetrics::rowShareSymbol + SidebarMetrics::rowSpacing : 0);
    // A row narrower than its icon and insets would otherwise give a negative width.
    const int textWidth = qMax(0, right - x);

    const QFontMetrics nameMetrics(font());
    const QFont repoFont = Theme::font(Theme::TextStyle::caption2);
    const QFontMetrics repoMetrics(repoFont);
    const int blockHeight =
        nameMetrics.height() + (hasRepository() ? SidebarMetrics::rowLineSpacing + repoMetrics.height() : 0);
    // Centres the one or two lines as a block: 30 high in a row of 40 starts at 5.
    int y = (height() - blockHeight) / 2;
    painter.setFont(font());
    painter.setPen(Theme::ink(pal));
    painter.drawText(QRect(x, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     LongText::elidedLine(m_board.name, nameMetrics, textWidth));
    if (hasRepository()) {
        y += nameMetrics.height() + SidebarMetrics::rowLineSpacing;
        painter.setFont(repoFont);
        painter.setPen(Theme::muted(pal));
        painter.drawText(QRect(x, y, textWidth, repoMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         LongText::elidedLine(*m_board.githubRepo, repoMetrics, textWidth));
    }

    if (m_focusRing.shows(this))
        Theme::paintFocusRing(painter, QRectF(rect()), SidebarMetrics::selectionRadius + 1, pal);

    // Painted last, so the bar along the top edge lies over the fill, the text and the focus ring.
    if (isTargeted()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(0, 0, width(), SidebarMetrics::dropBarHeight), Theme::primary(pal));
    }
}

void BoardSidebarRow::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    update();
    SidebarDropTarget::enterEvent(event);
}

void BoardSidebarRow::leaveEvent(QEvent* event)
{
    setHovered(false);
    update();
    SidebarDropTarget::leaveEvent(event);
}

void BoardSidebarRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Nothing is activated yet, since the press may still turn into a drag.
        m_pressPos = event->position().toPoint();
        event->accept();
        return;
    }
    SidebarDropTarget::mousePressEvent(event);
}

void BoardSidebarRow::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the sum of both axes: from (10, 10) to (16, 15) is 11, enough for a drag
    // distance of 10.
    if (m_pressPos && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Copied first, because endPress() clears m_pressPos. Closing the press before asking for
        // the drag also keeps a later release from counting as a click.
        const QPoint grabbedAt = *m_pressPos;
        endPress();
        emit dragRequested(m_board.id, grabbedAt);
        return;
    }
    SidebarDropTarget::mouseMoveEvent(event);
}

void BoardSidebarRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressPos) {
        endPress();
        // Letting go outside the row calls the click off, but the press has still ended.
        if (rect().contains(event->position().toPoint()))
            emit activated(m_board.id);
        event->accept();
        return;
    }
    SidebarDropTarget::mouseReleaseEvent(event);
}

void BoardSidebarRow::hideEvent(QHideEvent* event)
{
    // A hidden row hears no release: the press must not stay open.
    if (m_pressPos)
        endPress();
    SidebarDropTarget::hideEvent(event);
}

// Callers check m_pressPos first, so pressEnded() is sent only for a press that was open.
void BoardSidebarRow::endPress()
{
    m_pressPos.reset();
    emit pressEnded();
}

void BoardSidebarRow::contextMenuEvent(QContextMenuEvent* event)
{
    // From the menu key the menu opens on the row, wherever the pointer is.
    if (event->reason() == QContextMenuEvent::Keyboard)
        showMenu();
    else
        emit contextMenuRequested(m_board.id, event->globalPos());
    // Accepted in both cases, so the parent does not get the same request.
    event->accept();
}

void BoardSidebarRow::keyPressEvent(QKeyEvent* event)
{
    // Arrows and Enter on the number pad carry KeypadModifier and still work; with any other
    // modifier the key goes to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        SidebarDropTarget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        // The row does not know its neighbours: it asks for a step of -1 up or 1 down.
        emit stepRequested(-1);
        break;
    case Qt::Key_Down:
        emit stepRequested(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        break;
    default:
        SidebarDropTarget::keyPressEvent(event);
        // Returns past the accept() below, so the base class decides whether the key travels on.
        return;
    }
    event->accept();
}

void BoardSidebarRow::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    SidebarDropTarget::focusInEvent(event);
    update();
}

void BoardSidebarRow::focusOutEvent(QFocusEvent* event)
{
    SidebarDropTarget::focusOutEvent(event);
    update();
}

void BoardSidebarRow::resizeEvent(QResizeEvent* event)
{
    SidebarDropTarget::resizeEvent(event);
    // The share button is placed by hand, not by a layout, so each new size has to move it.
    updateShareButton();
}

void BoardSidebarRow::changeEvent(QEvent* event)
{
    SidebarDropTarget::changeEvent(event);
    // The icon is made with a colour from the palette and has to be made again when that changes.
    if (event->type() == QEvent::PaletteChange)
        updateShareButton();
}

} // namespace zelvane
