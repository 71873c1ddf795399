#pragma once

#include <QLabel>
#include <QPalette>

namespace zelvane {

// A plain-text label drawn in a theme colour (ink, muted, destructive, …) that
// is looked up again whenever the palette changes, so it follows light and dark,
// in a fixed colour (a tint) that stays as given, or (without a role) in its
// parent's text colour. Screens make them through
// `Text` (ui/kit/Text.h).
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    using Role = QColor (*)(const QPalette&);

    ThemedLabel(const QString& text, Role role, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, Role role, const QFont& font, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, const QColor& color, QWidget* parent = nullptr);

    void setRole(Role role);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    Role m_role;
    bool m_applying = false;
};

} // namespace zelvane
