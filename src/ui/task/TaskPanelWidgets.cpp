#include "ui/task/TaskPanelWidgets.h"

#include "ui/kit/TabOrder.h"
#include "ui/kit/Text.h"
#include "ui/kit/ThemedLabel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QSet>
#include <algorithm>

namespace zelvane {

namespace {

// Declines wheel events, which Qt then hands to the enclosing scroll area.
class WheelPassing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void TaskPanelWidgets::scrollPastOnWheel(QWidget* control)
{
    static WheelPassing* filter = new WheelPassing(qApp);
    control->installEventFilter(filter);
}

namespace {

// Whether the order inside `widget` is the panel's to set: plain containers,
// cards and scroll areas are; a control with children of its own arranges
// them itself.
bool tabOrderOpensUp(const QWidget* widget)
{
    const QMetaObject* meta = widget->metaObject();
    return meta == &QWidget::staticMetaObject || qobject_cast<const QAbstractScrollArea*>(widget) ||
           widget->inherits("zelvane::Card") || widget->inherits("zelvane::FlexibleChipRow") ||
           widget->inherits("zelvane::ChecklistEditorView") ||
           widget->inherits("zelvane::TaskPanelSurface") || widget->inherits("zelvane::TaskDetailView") ||
           widget->inherits("zelvane::NewTaskView") || widget->inherits("zelvane::TaskPreviewView");
}

} // namespace

void TaskPanelWidgets::orderTabStops(QWidget* root)
{
    orderTabStopsInReadingOrder(root, tabOrderOpensUp);
}

void TaskPanelSurface::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::background(palette()));
}

} // namespace zelvane
