#pragma once

#include "ui/kit/Theme.h"

#include <QLabel>
#include <QPalette>

namespace zelvane {

// A plain-text label drawn in a theme colour (ink, muted, destructive, …) that
// is looked up again whenever the palette changes (`applyTextRole`), so it
// follows light and dark, in a fixed colour (a tint) that stays as given, or
// (without a role) in its parent's text colour. Screens make them through
// `Text` (ui/kit/Text.h).
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    using Role = Theme::Role;

    ThemedLabel(const QString& text, Role role, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, Role role, const QFont& font, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, const QColor& color, QWidget* parent = nullptr);

    void setRole(Role role);

protected:
    void changeEvent(QEvent* event) override;

private:
    Role m_role;
};

} // namespace zelvane
