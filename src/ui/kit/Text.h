#pragma once

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace zelvane {

// The one way screens make a text label, so every text keeps the same rules:
// it is shown as plain text (a name or message from the service or another
// user is never read as markup), in a theme colour that follows light and
// dark, in a text style's font or a font of the caller's; without either it
// takes its parent's font.
//
//     auto* title = Text(name, &Theme::ink).font(Theme::heading(20)).heading().make(this);
//     auto* note = Text(help, &Theme::muted).style(Theme::TextStyle::caption).wrap().make(card);
class Text {
public:
    Text(QString text, ThemedLabel::Role role);
    // In its parent's text colour (a banner's, a rendered document's).
    explicit Text(QString text);
    // In a colour of its own (a label's chosen colour) that stays as given;
    // a colour of the theme is passed as a role instead, so it follows the
    // palette.
    Text(QString text, const QColor& color);

    Text& style(Theme::TextStyle style);
    Text& font(const QFont& font);
    // The style's or font's semibold weight.
    Text& semibold();
    Text& wrap(bool on = true);
    // The reader can select the text (and copy an error or an address).
    Text& selectable(Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse);
    // A title that screen readers announce as a heading.
    Text& heading();

    ThemedLabel* make(QWidget* parent = nullptr) const;
    // One line that ends in "…" when narrower than its text, for data that
    // must not widen its column; needs a style or a font.
    ElidedLabel* elided(QWidget* parent = nullptr) const;

private:
    std::optional<QFont> resolvedFont() const;
    void apply(ThemedLabel* label) const;

    QString m_text;
    ThemedLabel::Role m_role = nullptr;
    QColor m_color;
    std::optional<QFont> m_font;
    bool m_semibold = false;
    bool m_wrap = false;
    bool m_heading = false;
    Qt::TextInteractionFlags m_interaction;
};

} // namespace zelvane
