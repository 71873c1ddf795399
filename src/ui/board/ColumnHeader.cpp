/*
 * Paints a column's header and turns mouse input on it into signals, while two child tool buttons
 * handle adding and the options menu. The setters store their value, refresh accessible texts or
 * button sizes and ask for a repaint; no rectangle is cached. Painting and tooltips both take
 * their areas from geometry(), so what is hovered matches what is drawn. placeButtons() repeats
 * the right-hand arithmetic of geometry() for the real buttons, so the two must change together.
 */
#include "ui/board/ColumnHeader.h"

#include "core/text/ShownText.h"

#include "core/model/ColumnType.h"
#include "core/platform/Tr.h"
#include "ui/kit/Icons.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace zelvane {

namespace {

// Used only for its line height, which sets the side of the drag handle. The floor of 1 matters
// because Qt refuses pixel sizes of zero or less; at zoom 1.5, 19.5 rounds to 20.
QFont rowFont(qreal zoom)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(13 * zoom)));
    return f;
}

QFont countFont(qreal zoom)
{
    QFont f = QGuiApplication::font();
    f.setPixelSize(qMax(1, qRound(10 * zoom)));
    return f;
}

QToolButton* borderless(const QString& symbol, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol));
    button->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but clicking it does not take the keyboard focus away from where it
    // was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

ColumnHeader::ColumnHeader(QWidget* parent) : QWidget(parent)
{
    m_add = borderless(QStringLiteral("plus"), this);
    m_add->setObjectName(QStringLiteral("columnAddButton"));
    connect(m_add, &QToolButton::clicked, this, &ColumnHeader::createRequested);

    m_options = borderless(QStringLiteral("ellipsis"), this);
    m_options->setObjectName(QStringLiteral("columnOptionsButton"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // setMenu() does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(m_options);
    connect(menu->addAction(Tr::tr("Edit Column…")), &QAction::triggered, this, &ColumnHeader::editRequested);
    QAction* remove = menu->addAction(Tr::tr("Delete Column…"));
    remove->setObjectName(QStringLiteral("deleteColumn"));
    markDestructive(remove);
    connect(remove, &QAction::triggered, this, &ColumnHeader::deleteRequested);
    openOnCurrentItem(menu);
    m_options->setMenu(menu);
    setCursor(Qt::OpenHandCursor);
}

QMenu* ColumnHeader::optionsMenu() const
{
    return m_options->menu();
}

void ColumnHeader::setColumn(const Column& column)
{
    m_column = column;
    // Names are the service's text: shown as typed, "&" included, cut to
    // what a header shows and without direction controls.
    m_name = ShownText::line(column.name);
    const QString name = ShownText::isolated(m_name);
    // Hiding the button also frees its slot: geometry() then moves the count to the right and the
    // name gains the width.
    m_add->setVisible(!column.isManaged());
    m_add->setToolTip(plainToolTip(Tr::tr("New task in %1").arg(name)));
    m_add->setAccessibleName(Tr::tr("New task in %1").arg(name));
    // Every column has one: the name says which column's options it opens.
    m_options->setAccessibleName(Tr::tr("Column options, %1").arg(name));
    setAccessibleName(name);
    placeButtons();
    update();
}

void ColumnHeader::setCount(qsizetype count)
{
    if (count == m_count)
        return;
    m_count = count;
    setAccessibleDescription(QLocale().toString(count));
    update();
}

// The buttons are placed here as well as on resize, since a zoom change need not change the
// header's size. Icons stop shrinking at 8 pixels: zoom 0.5 gives 7, raised to 8.
void ColumnHeader::setZoom(qreal zoom)
{
    m_zoom = zoom;
    const int icon = qMax(8, qRound(14 * zoom));
    m_add->setIconSize(QSize(icon, icon));
    m_options->setIconSize(QSize(icon, icon));
    updateGeometry();
    placeButtons();
    update();
}

QSize ColumnHeader::sizeHint() const
{
    const qreal height = qMax(QFontMetricsF(Theme::heading(15 * m_zoom)).height(), 22 * m_zoom);
    // Rounding up keeps the row at least as tall as the buttons: at zoom 1.1 they are 24 pixels
    // high and 24.2 becomes 25. The width of 100 does not follow the zoom.
    return QSize(100, qCeil(height));
}

QSize ColumnHeader::minimumSizeHint() const
{
    return sizeHint();
}

// Returns the title and help of the matching entry. An unset type, an empty one and one not in the
// list all give no badge, and geometry() then reserves no room for it.
std::optional<std::pair<QString, QString>> ColumnHeader::badge() const
{
    const QString type = m_column.columnType.value_or(QString());
    if (type.isEmpty())
        return std::nullopt;
    for (const ColumnType::Entry& entry : ColumnType::all())
        if (!entry.value.isEmpty() && entry.value == type)
            return std::make_pair(entry.title, entry.help);
    return std::nullopt;
}

// Lays out from both ends towards the middle, and the name gets what is left. At zoom 1 and width
// 300, the dot starts at 4 and the handle at 22; the count ends at 236, or at 266 in a managed
// column, which has no add button.
ColumnHeader::Geometry ColumnHeader::geometry() const
{
    Geometry g;
    const qreal z = m_zoom;
    const qreal gap = 8 * z;
    const qreal h = height();
    qreal x = 4 * z;
    const qreal dot = 10 * z;
    g.dot = QRectF(x, (h - dot) / 2, dot, dot);
    x += dot + gap;
    const qreal handle = QFontMetricsF(rowFont(z)).height();
    g.handle = QRectF(x, (h - handle) / 2, handle, handle);
    x += handle + gap;
    if (badge()) {
        const qreal size = QFontMetricsF(countFont(z)).height();
        g.badge = QRectF(x, (h - size) / 2, size, size);
        x += size + gap;
    }
    // Right side: options (22 z), add, count.
    qreal right = width() - 4 * z - 22 * z;
    if (!m_column.isManaged())
        right -= gap + 22 * z;
    const QFontMetricsF countMetrics(countFont(z));
    const qreal countWidth = countMetrics.horizontalAdvance(QLocale().toString(m_count)) + 12 * z;
    const qreal countHeight = countMetrics.height() + 2 * z;
    right -= gap;
    g.count = QRectF(right - countWidth, (h - countHeight) / 2, countWidth, countHeight);
    // In a narrow column the two sides can meet; the width is then held at 0 instead of going
    // negative.
    g.name = QRectF(x, 0, qMax<qreal>(0, g.count.left() - gap - x), h);
    return g;
}

// The add button gets its place even while hidden, so it is right once shown. At zoom 1 and width
// 300, options sits at 274 and add at 244, the slots geometry() leaves free.
void ColumnHeader::placeButtons()
{
    const qreal z = m_zoom;
    const int size = qRound(22 * z);
    qreal right = width() - 4 * z - 22 * z;
    m_options->setGeometry(qRound(right), (height() - size) / 2, size, size);
    right -= 8 * z + 22 * z;
    m_add->setGeometry(qRound(right), (height() - size) / 2, size, size);
}

void ColumnHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Geometry g = geometry();
    const QPalette& pal = palette();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::column(m_column.color, pal));
    painter.drawEllipse(g.dot);
    Icons::paint(painter, g.handle, QStringLiteral("line.3.horizontal"), Theme::ink(pal));
    if (badge())
        Icons::paint(painter, g.badge,
                     m_column.isManaged() ? QStringLiteral("bolt.fill")
                                          : QStringLiteral("arrow.triangle.pull"),
                     Theme::accent(pal));
    const QFont name = Theme::heading(15 * m_zoom);
    painter.setFont(name);
    // The shapes above were filled with no pen, so text needs one set again.
    painter.setPen(Theme::ink(pal));
    // The name is shortened first and isolated afterwards, so elision cannot cut into what
    // isolated() returns.
    painter.drawText(
        g.name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        ShownText::isolated(QFontMetricsF(name).elidedText(m_name, Qt::ElideRight, g.name.width())));
    QColor capsule = Theme::ink(pal);
    capsule.setAlphaF(0.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(capsule);
    // A radius of half the height gives the capsule fully round ends.
    painter.drawRoundedRect(g.count, g.count.height() / 2, g.count.height() / 2);
    painter.setFont(countFont(m_zoom));
    painter.setPen(Theme::muted(pal));
    painter.drawText(g.count, Qt::AlignCenter, QLocale().toString(m_count));
}

void ColumnHeader::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

// The base handler is not called, so the press stays accepted here and does not go on to the
// parent widget.
void ColumnHeader::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressPos = event->position().toPoint();
    }
}

void ColumnHeader::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the signal, so one press starts at most one drag. The signal carries the
        // press position, not the current one, so the drag image can be held where it was taken.
        m_pressed = false;
        emit dragRequested(m_pressPos);
    }
}

bool ColumnHeader::event(QEvent* event)
{
    // A release of any button ends the pending press, and the event still goes on to the base
    // class below.
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressed = false;
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const Geometry g = geometry();
        QString tip;
        if (g.handle.contains(help->pos()))
            tip = Tr::tr("Drag the column header to reorder");
        else if (const auto entry = badge(); entry && g.badge.contains(help->pos()))
            tip = entry->first + QStringLiteral(": ") + entry->second;
        else if (g.name.contains(help->pos()))
            tip = m_name;
        // With nothing to explain under the pointer, a tip left from another part of the header is
        // taken down. The name's tip is m_name before elision, so a shortened name can be read
        // there.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace zelvane
