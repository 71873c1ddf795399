#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zelvane {

class FocusReturn;
class OverlayLayer;

enum class OverlayKind { sheet, panel };

// How an overlay is shown and closed.
struct OverlayOptions {
    OverlayKind kind = OverlayKind::sheet;
    // Panels: the LockedPanel maxima (may be infinite).
    qreal maxWidth = 960;
    qreal maxHeight = 660;
    // Sheets: a left or right press on the backdrop closes the sheet.
    bool dismissOnOutsideClick = false;
    // Sheets: the card stands in the middle of this widget (kept inside the
    // host) while it is there, so a question sits over the screen it is
    // about; otherwise in the middle of the host.
    QPointer<QWidget> centreOn;
    // Escape with the focus anywhere in the overlay. Without an action a sheet
    // closes and a panel hands the key to its content, which decides.
    std::function<void()> onEscape;
    // Runs once the overlay is gone, however it was closed.
    std::function<void()> onClosed;
};

// The one place where panels and sheets are shown: in-window overlays over the
// window's content area. Each overlay is a layer with a dim backdrop that
// swallows every click, and a centred card holding the content. Panels use the
// LockedPanel look and size; sheets take their content's size hint, capped by
// SheetFit. Overlays stack: the newest is on top and takes the keyboard focus
// (the content itself when it accepts focus, else its first control); Tab
// and Shift+Tab go round its controls and never reach one behind it. Closing
// the top overlay gives the focus straight back to the widget that had it
// when the overlay came up, while that widget is still on show and not
// covered; otherwise to the overlay now on top. A press on the
// backdrop or on a part of the card that takes no focus leaves the focus
// where it was. Escape closes a sheet (or runs the overlay's own Escape
// action); a press on the backdrop closes a sheet that asks for it. Both
// are ways out (leave): a sheet holding input asks before it goes.
//
// Content is owned by the host once presented and deleted after it is closed.
// Content closes itself with OverlayHost::dismiss(this). Each overlay is a
// child of the host named "overlayLayer" (the backdrop); the card is the
// layer's child that holds the content.
class OverlayHost : public QWidget {
    Q_OBJECT

public:
    using Kind = OverlayKind;
    using Options = OverlayOptions;

    // Covers `covered` (normally the main window's central widget) as a child of it.
    explicit OverlayHost(QWidget* covered);
    ~OverlayHost() override;

    // The host of the window `widget` is in; none when that window has none.
    static OverlayHost* of(const QWidget* widget);
    // Closes the overlay holding `widget` (the content or anything inside it).
    static bool dismiss(QWidget* widget);
    // The user's way out of the overlay holding `widget` (a sheet's Cancel
    // or Done, Escape, a press outside it): while its content holds input
    // (HeldInput) the overlay closes only after "Discard Changes". False
    // when `widget` is in no overlay.
    static bool leave(QWidget* widget);

    void present(QWidget* content, Options options);
    void presentSheet(QWidget* content, Options options = {});
    void presentPanel(QWidget* content, qreal maxWidth = 960, qreal maxHeight = 660, Options options = {});

    // Closes the overlay of `content`: runs its onClosed; false when not shown.
    bool close(QWidget* content);

    int count() const { return int(m_layers.size()); }
    QWidget* topContent() const;
    // The content of every overlay on show, the oldest first.
    QList<QWidget*> contents() const;
    // True when an overlay lies over `widget`, so it cannot be reached.
    bool coversWidget(const QWidget* widget) const;
    // Where the keyboard goes when the last overlay closes and what had it
    // before is gone (a column emptied by a teammate meanwhile): the work on
    // the screen below, rather than whatever control comes first in the
    // window.
    void setFocusFallback(std::function<void()> fallback) { m_focusFallback = std::move(fallback); }

signals:
    // An overlay was shown or closed, or the host rose over a newly added widget.
    void overlaysChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OverlayLayer* layerOf(const QWidget* widget) const;
    friend class OverlayLayer;
    void leaveOverlay(QWidget* content);
    void focusInto(OverlayLayer* layer);
    void returnFocus(const FocusReturn& cameFrom);
    void updateVisibility();

    QPointer<QWidget> m_covered;
    QList<OverlayLayer*> m_layers;
    bool m_trappingFocus = false;
    std::function<void()> m_focusFallback;
};

} // namespace zelvane
