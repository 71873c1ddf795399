/*
 * Draws one sidebar row and keeps its siblings working together as a single Tab stop. The rows
 * share no list: each finds the others through the common parent widget, so they must be direct
 * children of it. A click or Return only emits the button's clicked signal; the checked state is
 * set from outside, and its toggled signal then repaints the row and moves the Tab stop. Painting
 * reads the checked, hovered, pressed and focus states afresh each time.
 */
#include "ui/account/SettingsSidebarRow.h"

#include "ui/account/AccountStyle.h"
#include "ui/kit/AccessiblePageTab.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace zelvane {

SettingsSidebarRow::SettingsSidebarRow(BoardPane pane, bool compact, QWidget* parent)
    : QAbstractButton(parent), m_pane(pane), m_compact(compact)
{
    setObjectName(QStringLiteral("settingsRow-") + pane.rawValue());
    setCheckable(true);
    makePageTab(this);
    setText(pane.title());
    setAccessibleName(pane.title());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    if (compact)
        setToolTip(pane.title());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The selection only changes through the panel's selection.
    connect(this, &QAbstractButton::toggled, this, [this] {
        update();
        updateTabStop();
    });
}

// Tests isHidden rather than isVisible, so rows still count while the panel around them has not
// been shown yet. A row without a parent gets an empty list.
QList<SettingsSidebarRow*> SettingsSidebarRow::sidebarRows() const
{
    QList<SettingsSidebarRow*> rows;
    if (!parentWidget())
        return rows;
    for (SettingsSidebarRow* row :
         parentWidget()->findChildren<SettingsSidebarRow*>(Qt::FindDirectChildrenOnly))
        if (!row->isHidden())
            rows.append(row);
    return rows;
}

// The first checked row becomes the stop, else the first row. With rows A, B and C and C checked,
// C gets StrongFocus while A and B get ClickFocus. When the selection moves, two rows toggle one
// after the other; both run this, so the second run settles the result whichever comes first.
void SettingsSidebarRow::updateTabStop()
{
    const QList<SettingsSidebarRow*> rows = sidebarRows();
    SettingsSidebarRow* stop = rows.isEmpty() ? nullptr : rows.first();
    for (SettingsSidebarRow* row : rows) {
        if (row->isChecked()) {
            stop = row;
            break;
        }
    }
    for (SettingsSidebarRow* row : rows)
        row->setFocusPolicy(row == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void SettingsSidebarRow::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    // The constructor gives each row StrongFocus, so without this pass a fresh sidebar would stop
    // Tab at every row until one toggled.
    updateTabStop();
}

void SettingsSidebarRow::keyPressEvent(QKeyEvent* event)
{
    // Keys on the number pad carry KeypadModifier, so its Enter is accepted as well; Shift, Ctrl
    // or Alt leave the key to the base class.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    int step = 0;
    if (plain && event->key() == Qt::Key_Up)
        step = -1;
    else if (plain && event->key() == Qt::Key_Down)
        step = 1;
    if (step == 0) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    const QList<SettingsSidebarRow*> rows = sidebarRows();
    // Movement stops at both ends instead of wrapping: from row 0, Up gives -1 and nothing
    // happens. Only focus moves here, not the selection.
    const qsizetype next = rows.indexOf(this) + step;
    if (next >= 0 && next < rows.size())
        rows[next]->setFocus(Qt::TabFocusReason);
}

QSize SettingsSidebarRow::sizeHint() const
{
    // The taller of symbol and text sets the height. A symbol of 18, text 21 high and padding of 7
    // would give 21 + 14 = 35.
    const int h =
        qMax(AccountStyle::settingsRowSymbol, fontMetrics().height()) + 2 * AccountStyle::settingsRowPaddingY;
    if (m_compact)
        return {AccountStyle::settingsRowSymbol + 2 * AccountStyle::settingsRowPaddingX, h};
    return {2 * AccountStyle::settingsRowPaddingX + AccountStyle::settingsRowSymbol +
                AccountStyle::settingsRowGap + fontMetrics().horizontalAdvance(text()),
            h};
}

bool SettingsSidebarRow::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        m_hovered = event->type() == QEvent::Enter;
        update();
    }
    // Hover events still go on to the base class, which does its own handling of them.
    return QAbstractButton::event(event);
}

void SettingsSidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    if (isChecked() || m_hovered || isDown()) {
        QColor fill = Theme::fill(pal);
        if (!isChecked())
            fill.setAlphaF(fill.alphaF() * 0.5);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(shape, fill);
    }
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(p, QRectF(rect()), 8, pal);
    const QColor tint = isChecked() ? Theme::primary(pal) : Theme::ink(pal);
    // Dividing by 2.0 keeps the half pixel: a height of 35 and a symbol of 18 give 8.5.
    const qreal top = (height() - AccountStyle::settingsRowSymbol) / 2.0;
    if (m_compact) {
        Icons::paint(p,
                     QRectF((width() - AccountStyle::settingsRowSymbol) / 2.0, top,
                            AccountStyle::settingsRowSymbol, AccountStyle::settingsRowSymbol),
                     m_pane.symbol(), tint);
        return;
    }
    Icons::paint(p,
                 QRectF(AccountStyle::settingsRowPaddingX, top, AccountStyle::settingsRowSymbol,
                        AccountStyle::settingsRowSymbol),
                 m_pane.symbol(), tint);
    p.setPen(Theme::ink(pal));
    const int left =
        AccountStyle::settingsRowPaddingX + AccountStyle::settingsRowSymbol + AccountStyle::settingsRowGap;
    p.drawText(
        QRect(left, 0, width() - left - AccountStyle::settingsRowPaddingX, height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        fontMetrics().elidedText(text(), Qt::ElideRight, width() - left - AccountStyle::settingsRowPaddingX));
}

void SettingsSidebarRow::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

} // namespace zelvane
