#pragma once

#include "ui/kit/Button.h"

#include <QMenu>
#include <optional>

namespace zelvane {

// A menu button with the themed surface: [symbol] [title] [space] chevron. The
// caller fills menu(); pressing the button (or Space/Return on it) opens it.
class Menu : public Button {
    Q_OBJECT

public:
    Menu(const QString& title, const QString& systemImage = QString(), QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString& title);

    // The label's minimum width (the title then sits at the leading edge and the
    // chevron at the trailing edge); none to let the chevron follow the title.
    void setMinWidth(std::optional<int> minWidth);
    std::optional<int> minWidth() const { return m_minWidth; }

    // Only the symbol and the chevron; the title becomes the tooltip.
    void setIconOnly(bool iconOnly);
    bool isIconOnly() const { return m_iconOnly; }

    QMenu* menu() const { return m_menu; }

    // The choice it shows, as screen readers hear it: the checked entry of
    // its menu, else its title where its name says what it chooses; empty
    // for a menu of commands.
    QString valueText() const;
    void showMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateToolTip();
    void announceValue();
    qreal labelContentWidth() const;

    QMenu* m_menu;
    std::optional<int> m_minWidth;
    bool m_iconOnly = false;
    QString m_heardValue; // the value screen readers last heard
};

} // namespace zelvane
