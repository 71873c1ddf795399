#pragma once

#include <QLabel>
#include <QPalette>

namespace zelvane {

// A plain-text label drawn in a theme colour (ink, muted, destructive, …) that
// is looked up again whenever the palette changes, so it follows light and dark.
class ThemedLabel : public QLabel {
    Q_OBJECT

public:
    using Role = QColor (*)(const QPalette&);

    ThemedLabel(const QString& text, Role role, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, Role role, const QFont& font, QWidget* parent = nullptr);

    void setRole(Role role);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();

    Role m_role;
    bool m_applying = false;
};

} // namespace zelvane
