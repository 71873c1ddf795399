#include "ui/board/BoardZoomEnvironment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace zelvane {

namespace {

// A dynamic property rather than a registry, so that the value goes with the
// widget tree: a widget moved into another area reads that area's factor.
constexpr char property[] = "zelvane_boardZoom";

} // namespace

QEvent::Type BoardZoomEnvironment::changeEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void BoardZoomEnvironment::set(QWidget* area, qreal factor)
{
    if (!area)
        return;
    if (area->property(property) == QVariant(factor))
        return;
    area->setProperty(property, factor);
    // A widget may rebuild its children on the event: skip the ones it dropped.
    QList<QPointer<QWidget>> widgets{area};
    for (QWidget* child : area->findChildren<QWidget*>())
        widgets.append(child);
    for (const QPointer<QWidget>& widget : widgets) {
        if (!widget)
            continue;
        QEvent changed(changeEventType());
        QCoreApplication::sendEvent(widget, &changed);
        widget->updateGeometry();
        widget->update();
    }
}

qreal BoardZoomEnvironment::factor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant value = w->property(property);
        if (value.isValid())
            return value.toReal();
    }
    return 1.0;
}

} // namespace zelvane
