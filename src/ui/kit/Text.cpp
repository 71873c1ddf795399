/*
 * Collects a label's settings through chained calls, then builds the widget in make() or elided().
 * Both are const and leave the settings as they were, so one Text can make several labels. Each
 * resolves the font first and ends in apply(), which holds the settings the two kinds of label
 * share.
 */
#include "ui/kit/Text.h"

#include "ui/kit/AccessibleRole.h"

#include <utility>

namespace zelvane {

Text::Text(QString text, ThemedLabel::Role role) : m_text(std::move(text)), m_role(role)
{
    Q_ASSERT(role);
}

Text::Text(QString text) : m_text(std::move(text)) {}

Text::Text(QString text, const QColor& color) : m_text(std::move(text)), m_color(color) {}

Text& Text::style(Theme::TextStyle style)
{
    // style() and font() write the same field, so the later call wins.
    m_font = Theme::font(style);
    return *this;
}

Text& Text::font(const QFont& font)
{
    m_font = font;
    return *this;
}

Text& Text::semibold()
{
    m_semibold = true;
    return *this;
}

Text& Text::wrap(bool on)
{
    m_wrap = on;
    return *this;
}

Text& Text::selectable(Qt::TextInteractionFlags flags)
{
    m_interaction = flags;
    return *this;
}

Text& Text::heading()
{
    m_heading = true;
    return *this;
}

std::optional<QFont> Text::resolvedFont() const
{
    // Semibold without a font of its own makes no sense to ask for: the weight
    // would have to freeze whatever font the parent has now.
    Q_ASSERT(m_font || !m_semibold);
    // The weight is set on a copy at build time, so semibold() works before or after style() or
    // font().
    std::optional<QFont> font = m_font;
    if (font && m_semibold)
        font->setWeight(QFont::DemiBold);
    return font;
}

ThemedLabel* Text::make(QWidget* parent) const
{
    // A role or an invalid colour takes the role constructor, which gets an empty role for text
    // without a colour of its own.
    auto* label = m_role || !m_color.isValid() ? new ThemedLabel(m_text, m_role, parent)
                                               : new ThemedLabel(m_text, m_color, parent);
    if (const std::optional<QFont> font = resolvedFont())
        label->setFont(*font);
    apply(label);
    return label;
}

ElidedLabel* Text::elided(QWidget* parent) const
{
    // An elided line is one line: wrapping would undo the cut.
    Q_ASSERT(!m_wrap);
    Q_ASSERT(!m_color.isValid());
    const std::optional<QFont> font = resolvedFont();
    Q_ASSERT(font);
    // The fallback font matters only where asserts are compiled out.
    auto* label = new ElidedLabel(m_text, m_role, font.value_or(QFont()), parent);
    apply(label);
    return label;
}

void Text::apply(ThemedLabel* label) const
{
    // Only settings that were asked for are passed on; otherwise the label keeps its own defaults.
    if (m_wrap)
        label->setWordWrap(true);
    if (m_interaction != Qt::NoTextInteraction)
        label->setTextInteractionFlags(m_interaction);
    if (m_heading)
        setAccessibleRole(label, QAccessible::Heading);
}

} // namespace zelvane
