#pragma once

#include "ui/kit/Theme.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace zelvane {

// A symbol from the icon helper, drawn in a theme colour looked up at paint time.
class Symbol : public QWidget {
    Q_OBJECT

public:
    using Role = Theme::Role;

    Symbol(const QString& symbol, int size, Role role, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setRole(Role role);

    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
    Role m_role;
};

} // namespace zelvane
