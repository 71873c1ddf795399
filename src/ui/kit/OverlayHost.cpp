#include "ui/kit/OverlayHost.h"

#include "ui/kit/FirstFocus.h"
#include "ui/kit/FocusReturn.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"

#include "ui/kit/HeldInput.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/SheetFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTimer>

namespace zelvane {

namespace {

constexpr qreal sheetBackdropOpacity = 0.30;

// A sheet's card: the panel look around content sized by its own size hint.
class SheetCard : public QWidget {
public:
    explicit SheetCard(QWidget* content, QWidget* parent = nullptr) : QWidget(parent), m_content(content)
    {
        setAttribute(Qt::WA_NoMousePropagation);
        layout::Column{layout::Margins{KitStyle::panelBorder}, layout::noSpacing, content}.attachTo(this);
    }
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        LockedPanel::paintCard(p, QRectF(rect()), palette());
    }

private:
    QWidget* m_content;
};

} // namespace

// One overlay: the backdrop over the whole host and the card in its middle.
class OverlayLayer : public QWidget {
public:
    OverlayLayer(OverlayHost* host, QWidget* content, OverlayHost::Options options, FocusReturn cameFrom)
        : QWidget(host), m_host(host), m_content(content), m_options(std::move(options)), m_cameFrom(cameFrom)
    {
        setObjectName(QStringLiteral("overlayLayer"));
        // A press on the backdrop, or on a part of the content that takes no
        // focus (a page's background, a button that takes focus only from
        // Tab), leaves the keyboard where it was inside the content. Were the
        // layer to take it, the content's own keys (Escape above all) would
        // no longer reach it.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoMousePropagation);
        if (m_options.kind == OverlayHost::Kind::panel)
            m_card = new LockedPanel(content, m_options.maxWidth, m_options.maxHeight, this);
        else
            m_card = new SheetCard(content, this);
        content->installEventFilter(this);
        if (m_options.centreOn)
            m_options.centreOn->installEventFilter(this);
        setGeometry(host->rect());
    }

    OverlayHost* host() const { return m_host; }
    QWidget* content() const { return m_content; }
    const OverlayHost::Options& options() const { return m_options; }
    // Where the keyboard was when the overlay came up.
    const FocusReturn& cameFrom() const { return m_cameFrom; }

    void layoutCard()
    {
        const QSizeF area = QSizeF(size());
        QSizeF cardSize;
        if (m_options.kind == OverlayHost::Kind::panel) {
            cardSize = LockedPanel::panelSize(area, m_options.maxWidth, m_options.maxHeight);
        } else {
            const QSize hint = m_card->sizeHint().expandedTo(m_card->minimumSizeHint());
            const qreal w = qMax<qreal>(0, SheetFit::width(hint.width(), area));
            const int forWidth = m_card->hasHeightForWidth() ? m_card->heightForWidth(qRound(w)) : -1;
            const qreal wantedH = forWidth > 0 ? forWidth : hint.height();
            const qreal h = qMax<qreal>(0, SheetFit::height(wantedH, area));
            cardSize = QSizeF(w, h);
        }
        const QSize s = cardSize.toSize();
        QRect card(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        if (m_options.kind == OverlayHost::Kind::sheet)
            card = centredOnAnchor(card);
        m_card->setGeometry(card);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_content && event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { layoutCard(); });
        if (watched == m_options.centreOn &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            QTimer::singleShot(0, this, [this] { layoutCard(); });
        return false;
    }

    void resizeEvent(QResizeEvent*) override { layoutCard(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const qreal dim =
            m_options.kind == OverlayHost::Kind::panel ? LockedPanel::backdropOpacity : sheetBackdropOpacity;
        p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * dim)));
        LockedPanel::paintShadow(p, QRectF(m_card->geometry()));
    }

    // Tab and Shift+Tab go round the overlay's own controls, past the last
    // to the first and before the first to the last, before Qt looks at the
    // window's chain: a control behind the overlay would take the focus, and
    // be announced, before the host could take it back. Every control of the
    // content hands the keys up to here through its parents.
    bool focusNextPrevChild(bool next) override
    {
        // A layer going away (its focus hidden with it) lets the window pick.
        if (!isVisible() || m_host->topContent() != m_content)
            return QWidget::focusNextPrevChild(next);
        QWidget* from = QApplication::focusWidget();
        if (!from || !isAncestorOf(from))
            from = this;
        if (QWidget* to = nextStop(from, next); to && to != from)
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool outside = !m_card->geometry().contains(event->position().toPoint());
        const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
        if (outside && button && m_options.kind == OverlayHost::Kind::sheet &&
            m_options.dismissOnOutsideClick && m_host->topContent() == m_content)
            m_host->leaveOverlay(m_content);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        event->accept(); // keys never reach the content below
        if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || m_forwarding)
            return;
        if (m_options.onEscape) {
            m_options.onEscape();
        } else if (m_options.kind == OverlayHost::Kind::sheet) {
            m_host->leaveOverlay(m_content);
        } else if (!focusInsideContent()) {
            // A panel's content decides what Escape does. Coming from inside
            // the content, the key has passed it by already; with the focus
            // on no control of the content (the layer itself holds it when
            // the content has none), the content gets it now.
            QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text());
            m_forwarding = true;
            QCoreApplication::sendEvent(m_content, &forwarded);
            m_forwarding = false;
        }
    }

private:
    // The control Tab (or Shift+Tab) reaches from `from` among the layer's
    // own, going round; the window's focus chain holds the order. A control
    // qualifies as it does for Qt's own Tab handling.
    QWidget* nextStop(QWidget* from, bool next) const
    {
        const bool allControls = QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls;
        const auto policy = static_cast<Qt::FocusPolicy>(allControls ? Qt::TabFocus : Qt::StrongFocus);
        for (QWidget* test = step(from, next); test && test != from; test = step(test, next)) {
            if (!isAncestorOf(test) || !test->isEnabled() || !test->isVisibleTo(this))
                continue;
            QWidget* proxy = nullptr;
            for (QWidget* p = test->focusProxy(); p; p = p->focusProxy())
                proxy = p;
            const QWidget* taker = proxy ? proxy : test;
            if (!taker->isEnabled() || (taker->focusPolicy() & policy) != policy)
                continue;
            // A compound widget and the part that stands for it are one stop,
            // and a widget standing for the focused one is no stop at all.
            if (proxy && (proxy == from || (next ? proxy->isAncestorOf(test) : test->isAncestorOf(proxy))))
                continue;
            return test;
        }
        return nullptr;
    }
    static QWidget* step(QWidget* w, bool next)
    {
        return next ? w->nextInFocusChain() : w->previousInFocusChain();
    }

    bool focusInsideContent() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (focus == m_content || m_content->isAncestorOf(focus));
    }

    // `card` moved so that its middle is the middle of the anchor's visible
    // part, kept inside the layer.
    QRect centredOnAnchor(QRect card) const
    {
        const QWidget* anchor = m_options.centreOn;
        if (!anchor || !anchor->isVisible() || anchor->window() != window())
            return card;
        const QRect area =
            QRect(anchor->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0)), anchor->size()) &
            rect();
        if (area.isEmpty())
            return card;
        card.moveCenter(area.center());
        // Over a screen narrower than itself (the sidebar) the card keeps
        // clear of the window's edge, where there is room for that.
        constexpr int edge = 16;
        const int marginX = qBound(0, (width() - card.width()) / 2, edge);
        const int marginY = qBound(0, (height() - card.height()) / 2, edge);
        card.moveLeft(qBound(marginX, card.left(), qMax(marginX, width() - card.width() - marginX)));
        card.moveTop(qBound(marginY, card.top(), qMax(marginY, height() - card.height() - marginY)));
        return card;
    }

    OverlayHost* m_host;
    QWidget* m_content;
    QWidget* m_card;
    OverlayHost::Options m_options;
    FocusReturn m_cameFrom;
    bool m_forwarding = false;
};

OverlayHost::OverlayHost(QWidget* covered) : QWidget(covered), m_covered(covered)
{
    setObjectName(QStringLiteral("overlayHost"));
    setGeometry(covered->rect());
    covered->installEventFilter(this);
    hide();
}

OverlayHost::~OverlayHost()
{
    if (m_trappingFocus && qApp)
        qApp->removeEventFilter(this);
    // The layers go while the host is whole: a content that closes another
    // overlay as it goes (the full task view its edit panel) must not reach
    // a host whose list is already gone. Whatever they close now is
    // closed already.
    m_layers.clear();
    while (auto* layer = findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        delete layer;
}

OverlayHost* OverlayHost::of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<OverlayHost*>(QString(), Qt::FindChildrenRecursively);
}

bool OverlayHost::dismiss(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* layer = dynamic_cast<OverlayLayer*>(w))
            return layer->host()->close(layer->content());
    }
    return false;
}

bool OverlayHost::leave(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* layer = dynamic_cast<OverlayLayer*>(w)) {
            layer->host()->leaveOverlay(layer->content());
            return true;
        }
    }
    return false;
}

void OverlayHost::leaveOverlay(QWidget* content)
{
    HeldInput::leave(content, [host = QPointer<OverlayHost>(this), content = QPointer<QWidget>(content)] {
        if (host && content)
            host->close(content);
    });
}

void OverlayHost::present(QWidget* content, Options options)
{
    Q_ASSERT(content);
    // Remembered so that closing the overlay puts a keyboard user back where
    // they were, not on whatever comes first in the window.
    auto* layer = new OverlayLayer(this, content, std::move(options), FocusReturn(window()->focusWidget()));
    m_layers.append(layer);
    updateVisibility();
    layer->setGeometry(rect());
    layer->layoutCard();
    layer->show();
    layer->raise();
    focusInto(layer);
    emit overlaysChanged();
}

void OverlayHost::presentSheet(QWidget* content, Options options)
{
    options.kind = Kind::sheet;
    present(content, std::move(options));
}

void OverlayHost::presentPanel(QWidget* content, qreal maxWidth, qreal maxHeight, Options options)
{
    options.kind = Kind::panel;
    options.maxWidth = maxWidth;
    options.maxHeight = maxHeight;
    present(content, std::move(options));
}

bool OverlayHost::close(QWidget* content)
{
    OverlayLayer* layer = nullptr;
    for (OverlayLayer* l : std::as_const(m_layers)) {
        if (l->content() == content)
            layer = l;
    }
    if (!layer)
        return false;
    const bool wasTop = m_layers.last() == layer;
    m_layers.removeOne(layer);
    const std::function<void()> onClosed = layer->options().onClosed;
    const FocusReturn cameFrom = layer->cameFrom();
    // The focus goes straight back before the layer hides: hiding the
    // focused control would first hand the focus (and a screen reader's
    // announcement) to the window's next control.
    if (wasTop)
        returnFocus(cameFrom);
    layer->hide();
    layer->deleteLater();
    updateVisibility();
    emit overlaysChanged();
    if (onClosed)
        onClosed();
    return true;
}

QWidget* OverlayHost::topContent() const
{
    return m_layers.isEmpty() ? nullptr : m_layers.last()->content();
}

QList<QWidget*> OverlayHost::contents() const
{
    QList<QWidget*> shown;
    for (const OverlayLayer* layer : m_layers) {
        if (QWidget* content = layer->content())
            shown.append(content);
    }
    return shown;
}

OverlayLayer* OverlayHost::layerOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* layer = dynamic_cast<const OverlayLayer*>(w))
            return m_layers.contains(const_cast<OverlayLayer*>(layer)) ? const_cast<OverlayLayer*>(layer)
                                                                       : nullptr;
    }
    return nullptr;
}

bool OverlayHost::coversWidget(const QWidget* widget) const
{
    if (m_layers.isEmpty() || !widget)
        return false;
    return layerOf(widget) != m_layers.last();
}

void OverlayHost::focusInto(OverlayLayer* layer)
{
    // Content that takes the focus itself (its keys are its own) gets it;
    // otherwise its first control does.
    QWidget* content = layer->content();
    if (content->focusPolicy() != Qt::NoFocus && content->isEnabled())
        content->setFocus(Qt::OtherFocusReason);
    else if (QWidget* target = firstFocus(content))
        target->setFocus(Qt::OtherFocusReason);
    else
        layer->setFocus(Qt::OtherFocusReason);
}

void OverlayHost::returnFocus(const FocusReturn& cameFrom)
{
    // Back to where the overlay was opened from while that is still there to
    // take it (or was built again), and not under another overlay; a widget
    // of a closed layer is hidden by now.
    QWidget* back = cameFrom.target();
    OverlayLayer* top = m_layers.isEmpty() ? nullptr : m_layers.last();
    if (back && layerOf(back) == top)
        back->setFocus(Qt::OtherFocusReason);
    else if (top)
        focusInto(top);
    else if (m_focusFallback)
        m_focusFallback();
}

void OverlayHost::updateVisibility()
{
    const bool any = !m_layers.isEmpty();
    if (any) {
        if (m_covered)
            setGeometry(m_covered->rect());
        show();
        raise();
    } else {
        hide();
    }
    // While an overlay is up, focus may not wander to the content below it.
    if (any != m_trappingFocus && qApp) {
        m_trappingFocus = any;
        if (any)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_covered) {
        if (event->type() == QEvent::Resize) {
            setGeometry(m_covered->rect());
            for (OverlayLayer* l : std::as_const(m_layers))
                l->setGeometry(rect());
        } else if (event->type() == QEvent::ChildAdded && !m_layers.isEmpty() &&
                   static_cast<QChildEvent*>(event)->child()->isWidgetType()) {
            // A widget added later would lie over the overlays. Plain objects
            // (the style's animations, timers) are not drawn and change nothing.
            QTimer::singleShot(0, this, [this] {
                raise();
                emit overlaysChanged(); // what is kept above the overlays rises again
            });
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn && !m_layers.isEmpty()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window() && !qobject_cast<QMenuBar*>(w) && !qobject_cast<QMenu*>(w) &&
            layerOf(w) != m_layers.last()) {
            QPointer<OverlayLayer> top = m_layers.last();
            QTimer::singleShot(0, this, [this, top] {
                // Focus that found its way into the overlay meanwhile (given
                // back to the control a closed overlay came from) stays.
                const QWidget* focus = QApplication::focusWidget();
                if (top && m_layers.contains(top.data()) && !(focus && top->isAncestorOf(focus)))
                    focusInto(top);
            });
        }
    }
    return false;
}

} // namespace zelvane
