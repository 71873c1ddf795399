/*
 * Puts a proxy style over the application's style that answers questions about scroll bars with
 * zero and skips their painting, and passes everything else to the base style. Sizes, hints and
 * painting are separate style calls, so each is overridden on its own. isInstalled() reports that
 * install() has run; it does not look at the current style.
 */
#include "ui/kit/HideAppScrollBars.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace zelvane {

namespace {

// Set once and never cleared, so a second install() cannot wrap one proxy in another.
bool installed = false;

class HiddenScrollBarStyle : public QProxyStyle {
public:
    explicit HiddenScrollBarStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        // Spacing and overlap are zeroed along with the extent, since a base style can set them
        // independently of it.
        case PM_ScrollBarExtent:
        case PM_ScrollView_ScrollBarSpacing:
        case PM_ScrollView_ScrollBarOverlap:
        case PM_ScrollBarSliderMin:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_ScrollBar)
            return QSize(0, 0);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero turns off both the overlay kind of bar that fades in while scrolling and the bar's
        // own context menu.
        if (hint == SH_ScrollBar_Transient || hint == SH_ScrollBar_ContextMenu)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ScrollBar)
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The parts can also be drawn one by one, without a CC_ScrollBar call, so they are stopped
        // here too.
        switch (element) {
        case CE_ScrollBarAddLine:
        case CE_ScrollBarSubLine:
        case CE_ScrollBarAddPage:
        case CE_ScrollBarSubPage:
        case CE_ScrollBarSlider:
        case CE_ScrollBarFirst:
        case CE_ScrollBarLast:
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The corner where two bars would meet is painted by the scroll area, not by either bar.
        if (element == PE_PanelScrollAreaCorner)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

namespace HideAppScrollBars {

void install()
{
    // Without an application this returns before the flag is set, so a later call can still
    // install the style.
    if (installed || !qApp)
        return;
    installed = true;
    // Built from the current style's key: the proxy owns its base, and the
    // application's own style object must not be handed over.
    QApplication::setStyle(new HiddenScrollBarStyle(QApplication::style()->name()));
}

bool isInstalled()
{
    return installed;
}

} // namespace HideAppScrollBars

} // namespace zelvane
