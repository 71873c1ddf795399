#pragma once

// Counts the paints of one widget while it lives: a screen that changes
// nothing on screen paints nothing.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace zelvane {

struct PaintCount : QObject {
    int seen = 0;
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        seen += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace zelvane
