/*
 * Paints one symbol in a fixed square. The role is called with the widget's current palette on
 * each paint, so no colour is stored; the setters just request a repaint.
 */
#include "ui/kit/Symbol.h"

#include "ui/kit/Icons.h"

#include <QPainter>

namespace zelvane {

Symbol::Symbol(const QString& symbol, int size, Role role, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_role(role)
{
    setFixedSize(size, size);
}

void Symbol::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void Symbol::setRole(Role role)
{
    m_role = role;
    update();
}

void Symbol::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Icons::paint(p, QRectF(rect()), m_symbol, m_role(palette()));
}

} // namespace zelvane
