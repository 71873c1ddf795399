#include "ui/markdown/MarkdownThemeColor.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace zelvane {

namespace {

class ThemeColorFollower : public QObject {
public:
    ThemeColorFollower(QWidget* widget, ThemeColor color) : QObject(widget), m_color(std::move(color))
    {
        apply(widget);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void apply(QWidget* widget) const
    {
        // Worked out from the palette of the window the widget is in: theme
        // colours derive from the text colour, which this widget's own
        // palette holds changed already. Setting the same colour again sends
        // no further change.
        QPalette palette = widget->palette();
        const QColor color =
            m_color(widget->isWindow() ? QApplication::palette(widget) : widget->window()->palette());
        if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color)
            return;
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        widget->setPalette(palette);
    }

    ThemeColor m_color;
};

} // namespace

void followThemeColor(QWidget* widget, ThemeColor color)
{
    widget->installEventFilter(new ThemeColorFollower(widget, color));
}

} // namespace zelvane
