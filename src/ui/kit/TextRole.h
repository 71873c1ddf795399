#pragma once

#include "ui/kit/Theme.h"

class QWidget;

namespace zelvane {

// Gives `widget` the text colour of a theme role: a label, or a widget holding
// texts that take their parent's colour (a quote's blocks). The role is
// resolved from the application palette now and again on every palette
// change, so the text follows light and dark without the widget being built
// again. Only the text colour is pinned: every other colour keeps following
// the parent. An empty role gives the text back its parent's colour; setting
// a role again replaces the one before. (`ThemedLabel`, which every `Text`
// is, follows its role itself through `applyTextRole`.)
void setTextRole(QWidget* widget, Theme::Role role);

// Sets `widget`'s text colour to `role` once, as `setTextRole` does on each
// palette change.
void applyTextRole(QWidget* widget, const Theme::Role& role);

} // namespace zelvane
