#pragma once

#include "ui/kit/FocusRing.h"

#include <QAbstractButton>
#include <QFont>
#include <optional>

namespace zelvane {

// A text-only button in the accent colour: the link look (underlined while the
// pointer is over it) and the borderless look (never underlined). Screen
// readers hear it as a button, or as a link where it opens a web page.
class LinkButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Look { link, borderless };

    explicit LinkButton(const QString& text, QWidget* parent = nullptr);
    LinkButton(const QString& text, Look look, QWidget* parent = nullptr);

    // Shown as it stands: "&" is a plain character.
    void setText(const QString& text);
    QString text() const { return m_text; }

    void setLinkFont(const QFont& font);
    Look look() const { return m_look; }

    // Whether pressing it opens a web page in the browser: it is then heard
    // as a link, not as a button that acts in the app.
    void setOpensWebPage(bool opens) { m_opensWebPage = opens; }
    bool opensWebPage() const { return m_opensWebPage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_text;
    Look m_look;
    std::optional<QFont> m_font;
    bool m_hovered = false;
    bool m_opensWebPage = false;
    FocusRing m_focusRing;
};

} // namespace zelvane
