#pragma once

#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QString>
#include <QWidget>

namespace zelvane {

// Small pieces the task panels share.
namespace TaskPanelWidgets {

// The wheel over a value control (a menu, a date) scrolls the panel instead
// of changing the value under the pointer unseen.
void scrollPastOnWheel(QWidget* control);
// Puts the Tab stops inside `root` in reading order: the order of its
// layouts, depth first (children outside any layout, such as chips placed
// by hand, follow their creation order). Rows built after the panel
// (members, labels, chips, checklist items) would otherwise come last, after
// the buttons at the bottom. A control that is a compound of its own (an
// editor, a picker) keeps the order within it. Call it after each rebuild.
void orderTabStops(QWidget* root);

} // namespace TaskPanelWidgets

// A widget that paints the panel background (the theme's window colour).
class TaskPanelSurface : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvane
