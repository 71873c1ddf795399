/*
 * Scrolls widgets into view, and works out how much of a widget its ancestors leave unclipped. One
 * filter on the application hears focus arriving, then climbs from the focused widget and scrolls
 * the areas marked by a dynamic property. The other two functions need no mark: they climb the
 * same parent chain with a rectangle in the widget's coordinates.
 */
#include "ui/kit/ScrollFocusIntoView.h"

#include "ui/kit/KitStyle.h"

#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>

namespace zelvane {

namespace {

const char* const keepsFocusInView = "zelvaneScrollsFocusIntoView";

class FocusIntoView : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason)
            return false;
        auto* focused = static_cast<QWidget*>(watched);
        for (QWidget* w = focused->parentWidget(); w; w = w->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(w);
            // A scroll bar is a descendant of the area too, but only what lies within the content
            // widget can be scrolled to.
            if (area && area->property(keepsFocusInView).toBool() && area->widget() &&
                area->widget()->isAncestorOf(focused))
                area->ensureWidgetVisible(focused, KitStyle::focusViewMargin, KitStyle::focusViewMargin);
        }
        return false;
    }
};

} // namespace

void scrollFocusIntoView(QScrollArea* area)
{
    static const QString name = QStringLiteral("zelvaneFocusIntoView");
    if (!qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        auto* filter = new FocusIntoView(qApp);
        filter->setObjectName(name);
        qApp->installEventFilter(filter);
    }
    area->setProperty(keepsFocusInView, true);
}

void bringIntoView(QWidget* widget, const QRect& part)
{
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        // A point and margins around it stand for the rectangle: a part 40 high asks for 20 above
        // and below its centre, plus the view margin.
        const QPoint centre = widget->mapTo(area->widget(), part.center());
        area->ensureVisible(centre.x(), centre.y(), part.width() / 2 + KitStyle::focusViewMargin,
                            part.height() / 2 + KitStyle::focusViewMargin);
    }
}

QRect shownPart(const QWidget* widget, const QRect& part)
{
    QRect shown = part;
    QPoint offset; // of `widget` in the coordinates of `w`'s parent
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        // The parent's rectangle moves into the widget's coordinates: with the widget at y -30 in
        // a parent 100 high it spans 30 to 130, so a part from 0 to 50 keeps 30 to 50.
        shown &= w->parentWidget()->rect().translated(-offset);
        if (shown.isEmpty())
            return {};
    }
    return shown;
}

} // namespace zelvane
