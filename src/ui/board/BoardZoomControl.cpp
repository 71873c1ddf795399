#include "ui/board/BoardZoomControl.h"

#include "core/board/BoardZoom.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/Theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace zelvane {

namespace {

// A plain, bezel-less button in the ink colour: a symbol or a text centred in
// a fixed frame that is clickable as a whole.
class PlainButton : public QAbstractButton {
public:
    PlainButton(QSize frame, QString symbol, QWidget* parent)
        : QAbstractButton(parent), m_symbol(std::move(symbol))
    {
        setFixedSize(frame);
        setCursor(Qt::ArrowCursor);
        // Tab reaches each button; a click leaves the keyboard where it was.
        setFocusPolicy(Qt::TabFocus);
        // Qt 6.4 cannot ask for tabular figures; the fixed frame keeps the
        // row from shifting as the digits change.
        if (m_symbol.isEmpty())
            setFont(Theme::font(Theme::TextStyle::caption));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ink = Theme::ink(palette());
        if (!isEnabled())
            ink.setAlphaF(0.3);
        else if (isDown())
            ink.setAlphaF(0.6);
        const QRectF frame = rect();
        if (m_symbol.isEmpty()) {
            painter.setPen(ink);
            painter.drawText(frame, Qt::AlignCenter, m_label);
        } else {
            const qreal half = BoardStyle::zoomSymbol / 2.0;
            Icons::paint(painter,
                         QRectF(frame.center() - QPointF(half, half),
                                QSizeF(BoardStyle::zoomSymbol, BoardStyle::zoomSymbol)),
                         m_symbol, ink);
        }
        if (m_focusRing.shows(this))
            Theme::paintFocusRing(painter, frame, 7, palette());
    }
    void focusInEvent(QFocusEvent* event) override
    {
        m_focusRing.focusIn(event);
        QAbstractButton::focusInEvent(event);
    }

public:
    // Not QAbstractButton's text, which would read "&" as a mnemonic. The
    // text drawn is the "label" property too.
    void setLabel(const QString& label)
    {
        m_label = label;
        setProperty("label", label);
        update();
    }

private:
    QString m_symbol;
    QString m_label;
    FocusRing m_focusRing;
};

} // namespace

BoardZoomControl::BoardZoomControl(int percent, QWidget* parent) : QWidget(parent), m_percent(percent)
{
    m_zoomOut = new PlainButton(BoardStyle::zoomStepButton, QStringLiteral("minus"), this);

    m_zoomOut->setObjectName(QStringLiteral("zoomOutButton"));
    m_zoomOut->setToolTip(Tr::tr("Zoom out (Ctrl -)"));
    m_zoomOut->setAccessibleName(Tr::tr("Zoom out"));

    m_reset = new PlainButton(BoardStyle::zoomResetButton, QString(), this);

    m_reset->setObjectName(QStringLiteral("resetButton"));
    m_reset->setToolTip(Tr::tr("Reset to 100% (Ctrl 0)"));

    // Help texts name the keys as they are on this platform (Ctrl).
    m_zoomIn = new PlainButton(BoardStyle::zoomStepButton, QStringLiteral("plus"), this);
    m_zoomIn->setObjectName(QStringLiteral("zoomInButton"));
    m_zoomIn->setToolTip(Tr::tr("Zoom in (Ctrl +)"));
    m_zoomIn->setAccessibleName(Tr::tr("Zoom in"));

    layout::Row{
        layout::Margins{BoardStyle::zoomControlPadding},
        layout::Spacing{BoardStyle::zoomButtonSpacing},
        m_zoomOut,
        m_reset,
        m_zoomIn,
    }
        .attachTo(this);

    connect(m_zoomOut, &QAbstractButton::clicked, this, [this] { stepTo(BoardZoom::zoomedOut(m_percent)); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { stepTo(BoardZoom::standard); });
    connect(m_zoomIn, &QAbstractButton::clicked, this, [this] { stepTo(BoardZoom::zoomedIn(m_percent)); });

    // The shortcuts step at once, each press on its own. A button's own
    // shortcut animates a click and folds the presses that come during the
    // animation into one, so quick presses would be lost.
    // One shortcut per button with all of its keys: two shortcuts on one key
    // would be ambiguous and neither would fire.
    const auto shortcut = [this](QList<QKeySequence> keys, QAbstractButton* button) {
        auto* s = new QShortcut(this);
        s->setKeys(keys);
        connect(s, &QShortcut::activated, button, &QAbstractButton::click);
        m_shortcuts.append({s, button});
    };
    // The desktop's own zoom keys (Ctrl++ and Ctrl+-, on any layout; the
    // keypad's too), and Ctrl+= for the "+" key of a US keyboard without Shift.
    const auto withStandard = [](QKeySequence::StandardKey standard, QKeySequence extra) {
        QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
        if (!keys.contains(extra))
            keys.append(extra);
        return keys;
    };
    shortcut(withStandard(QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)), m_zoomOut);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, m_reset);
    shortcut(withStandard(QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)), m_zoomIn);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void BoardZoomControl::setPercent(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    refresh();
    emit percentChanged(m_percent);
}

void BoardZoomControl::stepTo(int percent)
{
    setPercent(percent);
    // The keys zoom from anywhere on the board, the keyboard staying where
    // it is: what the board came to is told, once the presses pause.
    announceAfterTyping(this, Tr::tr("Zoom %1 percent").arg(m_percent));
}

void BoardZoomControl::refresh()
{
    const QString shown = QString::number(m_percent);
    static_cast<PlainButton*>(m_reset)->setLabel(shown + QLatin1Char('%'));
    m_reset->setAccessibleName(Tr::tr("Zoom %1 percent. Reset to 100 percent").arg(shown));
    // A disabled button ignores its shortcut as well.
    m_zoomOut->setEnabled(m_percent > BoardZoom::minimum);
    m_zoomIn->setEnabled(m_percent < BoardZoom::maximum);
    for (const auto& [shortcut, button] : std::as_const(m_shortcuts))
        shortcut->setEnabled(button->isEnabled());
}

void BoardZoomControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the capsule's edge.
    const PixelSnap::Outline edge = PixelSnap::inside(painter, QRectF(rect()));
    const QRectF capsule = edge.path;
    const qreal radius = capsule.height() / 2;
    painter.setPen(QPen(Theme::border(palette()), edge.width));
    painter.setBrush(Theme::card(palette()));
    painter.drawRoundedRect(capsule, radius, radius);
}

} // namespace zelvane
