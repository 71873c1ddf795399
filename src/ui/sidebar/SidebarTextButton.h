#pragma once

#include "ui/kit/FocusRing.h"

#include <QAbstractButton>

namespace zelvane {

// A borderless sidebar button: a symbol and one line of text, both drawn in
// theme colours looked up at paint time, so it follows the palette.
class SidebarTextButton : public QAbstractButton {
    Q_OBJECT

public:
    using Role = QColor (*)(const QPalette&);

    SidebarTextButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

    // The text is plain: "&" is not a mnemonic.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setSymbol(const QString& symbol, Role symbolRole);
    void setTextRole(Role role);
    QString symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_symbol;
    QString m_text;
    Role m_symbolRole;
    Role m_textRole;
    FocusRing m_focusRing;
};

} // namespace zelvane
