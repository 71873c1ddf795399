#pragma once

#include "ui/kit/FocusRing.h"
#include "ui/kit/Surface.h"

#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

namespace zelvane {

// The application's push button: the themed control surface (fill, outline,
// hover and press feedback) with an optional symbol before the text.
//
// The text is shown as it stands: "&" is a plain character, never a mnemonic.
class Button : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(ControlEmphasis emphasis READ emphasis WRITE setEmphasis)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
    Q_PROPERTY(bool destructiveRole READ hasDestructiveRole WRITE setDestructiveRole)

public:
    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);
    Button(const QString& text, ControlEmphasis emphasis, QWidget* parent = nullptr);

    // Shadows QAbstractButton's text so that "&" stays a plain character.
    void setText(const QString& text);
    QString text() const { return m_text; }

    // A symbol name for the icon helper, drawn before the text; empty for none.
    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }

    ControlEmphasis emphasis() const { return m_emphasis; }
    void setEmphasis(ControlEmphasis emphasis);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // A button that stands for an on/off state (the Filter toggle) is heard
    // as one, on while it is drawn selected.
    void setHeardAsToggle(bool toggle);

    // A button whose role is destructive is drawn destructive whatever its emphasis.
    bool hasDestructiveRole() const { return m_destructiveRole; }
    void setDestructiveRole(bool destructive);

    ControlSize controlSize() const { return m_size; }
    void setControlSize(ControlSize size);

    // The state the surface is drawn from (hover as the pointer last left it).
    SurfaceState surfaceState() const;
    // The colours the button would be drawn with now.
    SurfaceLook currentLook() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

    // For subclasses that draw more into the surface (the menu button).
    SurfaceMetrics metrics() const { return Surface::metrics(m_size); }
    QRectF surfaceRect() const;
    void paintSurface(QPainter& painter) const;
    // The ring that shows keyboard focus, drawn last over what the control drew.
    void paintFocusRing(QPainter& p, const SurfaceLook& look) const;
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);

private:
    void init();

    QString m_text;
    QString m_symbol;
    ControlEmphasis m_emphasis = ControlEmphasis::secondary;
    ControlSize m_size = ControlSize::regular;
    bool m_selected = false;
    bool m_destructiveRole = false;
    bool m_hovered = false;
    FocusRing m_focusRing;
    qreal m_hoverProgress = 0; // 0 resting … 1 hovered, eased over 120 ms
    QVariantAnimation* m_hoverAnimation = nullptr;
};

} // namespace zelvane
