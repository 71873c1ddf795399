#include "ui/kit/AppStyle.h"

#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleDescription.h"
#include "ui/kit/DeferredIcon.h"
#include "ui/kit/FocusHeardFirst.h"
#include "ui/kit/MnemonicCues.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/RoundedFrame.h"
#include "ui/kit/Theme.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextEdit>

namespace zelvane {

namespace {

bool installed = false;

// The placeholder colour the style last gave a text field, so that a
// field that picks its own afterwards keeps it.
constexpr char themedPlaceholder[] = "zelvaneThemedPlaceholder";

bool isTextField(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object);
}

// Placeholders are painted with the field's palette, which a desktop palette
// may hand down with a light palette's grey in a dark theme.
void applyPlaceholder(QWidget* field)
{
    QPalette palette = field->palette();
    const QColor current = palette.color(QPalette::PlaceholderText);
    const QVariant given = field->property(themedPlaceholder);
    if (given.isValid() && given.value<QColor>() != current)
        return; // the field chose its own since
    const QColor wanted = Theme::placeholder(palette);
    field->setProperty(themedPlaceholder, wanted);
    if (current == wanted)
        return;
    palette.setColor(QPalette::PlaceholderText, wanted);
    field->setPalette(palette);
}

// A text field's frame in the theme's control outline, the focus ring's
// colour while it has the focus: the platform style draws it in a shade of
// the window colour that a dark window all but hides.
void paintFieldFrame(const QStyleOption& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const bool focused = option.state & QStyle::State_HasFocus;
    QColor outline = focused ? Theme::focusRing(palette) : Theme::controlOutline(palette);
    if (!(option.state & QStyle::State_Enabled))
        outline = Theme::withAlpha(outline, 0.5);
    constexpr qreal corner = 3;
    RoundedFrame::paint(painter, QRectF(option.rect), corner, Qt::transparent, outline);
}

// Qt hands a line edit's placeholder to screen readers as its description
// when it has none, so a field named "Task title" with the placeholder "Task
// title…" was heard twice over. Where the placeholder only restates the
// name, the description is the name itself, which readers leave unsaid; a
// placeholder that tells more ("Title, description or #number") stays heard.
constexpr char quietDescription[] = "zelvaneQuietDescription";

bool restates(QString placeholder, QString name)
{
    placeholder = comparedWords(placeholder);
    name = comparedWords(name);
    return !name.isEmpty() && (placeholder.startsWith(name) || name.startsWith(placeholder));
}

void quietRestatedPlaceholder(QWidget* widget)
{
    auto* field = qobject_cast<QLineEdit*>(widget);
    if (!field || field->placeholderText().isEmpty() || field->accessibleName().isEmpty())
        return;
    const QString description = field->accessibleDescription();
    const QVariant given = field->property(quietDescription);
    if (!description.isEmpty() && (!given.isValid() || given.toString() != description))
        return; // the field's own description
    const QString quiet =
        restates(field->placeholderText(), field->accessibleName()) ? field->accessibleName() : QString();
    field->setProperty(quietDescription, quiet);
    field->setAccessibleDescription(quiet);
}

// A multi-line field's viewport shares the field's focus (its focus proxy),
// and Qt lists it among the field's children: a screen reader met a second,
// nameless focused object ("filler") inside every such field. It is heard as
// the plain surface it is, neither focusable nor focused.
class TextViewportAccessible : public QAccessibleWidget {
public:
    explicit TextViewportAccessible(QWidget* viewport) : QAccessibleWidget(viewport, QAccessible::Client) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        s.focused = false;
        return s;
    }
};

QAccessibleInterface* textViewportFactory(const QString&, QObject* object)
{
    auto* viewport = qobject_cast<QWidget*>(object);
    auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!area || area->viewport() != viewport ||
        !(qobject_cast<QPlainTextEdit*>(area) || qobject_cast<QTextEdit*>(area)))
        return nullptr;
    return new TextViewportAccessible(viewport);
}

// A check box in the field colour with the theme's control outline; the
// platform style's outline is a shade of the window colour that all but
// vanishes on a dark window and stays under 3:1 on a light one.
void paintCheckBox(const QStyleOption& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const bool enabled = option.state & QStyle::State_Enabled;
    const PixelSnap::Outline edge = PixelSnap::inside(painter, QRectF(option.rect));
    const QRectF box = edge.path;
    QColor outline = Theme::controlOutline(palette);
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange))
        outline = Theme::primary(palette);
    else if (!enabled)
        outline = Theme::withAlpha(outline, 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, edge.width));
    painter.setBrush(palette.color(QPalette::Base));
    constexpr qreal corner = 2.5;
    painter.drawRoundedRect(box, corner, corner);
    if (option.state & QStyle::State_Sunken) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withAlpha(palette.color(QPalette::WindowText), 0.15));
        painter.drawRoundedRect(box, corner, corner);
    }
    const bool partly = option.state & QStyle::State_NoChange;
    if (partly || (option.state & QStyle::State_On)) {
        const qreal w = box.width(), h = box.height();
        QPen mark(palette.color(QPalette::WindowText), qMax<qreal>(1.5, w / 8));
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (partly) {
            path.moveTo(box.left() + w * 0.27, box.center().y());
            path.lineTo(box.right() - w * 0.27, box.center().y());
        } else {
            path.moveTo(box.left() + w * 0.24, box.top() + h * 0.52);
            path.lineTo(box.left() + w * 0.43, box.top() + h * 0.72);
            path.lineTo(box.left() + w * 0.77, box.top() + h * 0.30);
        }
        painter.drawPath(path);
    }
    painter.restore();
}

// Tooltips in the theme's card and ink, not the platform's yellow. Worked
// out from the application palette as each tooltip is made, so a tooltip
// follows a switch between light and dark.
bool isToolTip(const QWidget* widget)
{
    return widget->inherits("QTipLabel");
}

void applyToolTipPalette(QWidget* tip)
{
    const QPalette app = QGuiApplication::palette();
    QPalette palette = tip->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ToolTipBase, Theme::card(app));
        palette.setColor(group, QPalette::ToolTipText, Theme::ink(app));
        // The outline is worked out from these at paint time.
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base})
            palette.setColor(group, role, app.color(QPalette::Active, role));
    }
    tip->setPalette(palette);
}

// The tooltip's card with the control outline, made opaque and strong
// enough to stand 3:1 against its fill (the card colour) and the window it
// floats over, so that a tooltip over a card still shows where it ends.
// Square: a tooltip is a window of its own, and without a compositor its
// corners would not be see-through.
void paintToolTip(const QStyleOption& option, QPainter& painter)
{
    const QPalette& palette = option.palette;
    const QColor fill = palette.color(QPalette::ToolTipBase);
    const QColor line = Theme::controlOutline(palette);
    const qreal a = line.alphaF();
    const auto mix = [a](qreal top, qreal bottom) { return top * a + bottom * (1 - a); };
    const QColor painted =
        QColor::fromRgbF(float(mix(line.redF(), fill.redF())), float(mix(line.greenF(), fill.greenF())),
                         float(mix(line.blueF(), fill.blueF())));
    const QColor outline =
        Theme::standingOut(painted, {fill, palette.color(QPalette::Active, QPalette::Window)}, 3.0);
    const PixelSnap::Outline edge = PixelSnap::inside(painter, QRectF(option.rect));
    painter.save();
    painter.fillRect(option.rect, fill);
    painter.setPen(QPen(outline, edge.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(edge.path);
    painter.restore();
}

class ApplicationStyle : public QProxyStyle {
public:
    explicit ApplicationStyle(const QString& baseKey) : QProxyStyle(baseKey) {}

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* list = qobject_cast<QAbstractItemView*>(widget);
            list && list->parentWidget() && list->parentWidget()->inherits("QComboBoxPrivateContainer"))
            hearCurrentEntryWhenListOpens(list);
        if (auto* box = qobject_cast<QComboBox*>(widget))
            hearEntryChangesWhileClosed(box);
        if (isToolTip(widget))
            applyToolTipPalette(widget);
        if (isTextField(widget)) {
            widget->installEventFilter(this);
            applyPlaceholder(widget);
            quietRestatedPlaceholder(widget);
            static const bool viewportsQuiet = [] {
                QAccessible::installFactory(textViewportFactory);
                return true;
            }();
            Q_UNUSED(viewportsQuiet);
        }
    }
    using QProxyStyle::polish;

    void unpolish(QWidget* widget) override
    {
        if (isTextField(widget))
            widget->removeEventFilter(this);
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::unpolish;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange && isTextField(watched))
            applyPlaceholder(static_cast<QWidget*>(watched));
        // A name given after the field was first polished counts too.
        if (event->type() == QEvent::Show)
            quietRestatedPlaceholder(static_cast<QWidget*>(watched));
        if (event->type() == QEvent::FocusIn && isTextField(watched))
            holdTextEventsUntilFocusTold(static_cast<QWidget*>(watched));
        return QProxyStyle::eventFilter(watched, event);
    }

    // The menu bar's overflow button takes its icon when the bar is made;
    // the base style reads the pictures when the button is first drawn.
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIcon([style = QPointer<const QStyle>(baseStyle()), which] {
                return style ? style->standardIcon(which) : QIcon();
            }));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollView_ScrollBarSpacing:
        case PM_ScrollView_ScrollBarOverlap:
        case PM_ScrollBarSliderMin:
            return 0;
        case PM_ToolTipLabelFrameWidth:
            return 4; // a tooltip's text is not set tight against its outline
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
        if (hint == SH_ScrollBar_Transient || hint == SH_ScrollBar_ContextMenu)
            return 0;
        if (hint == SH_UnderlineShortcut)
            return MnemonicCues::shown() ? 1 : 0;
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
        switch (element) {
        case CE_ScrollBarAddLine:
        case CE_ScrollBarSubLine:
        case CE_ScrollBarAddPage:
        case CE_ScrollBarSubPage:
        case CE_ScrollBarSlider:
        case CE_ScrollBarFirst:
        case CE_ScrollBarLast:
            return;
        case CE_MenuBarItem:
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && (item->state & State_Selected) && !(item->state & State_Sunken) && widget &&
                widget->hasFocus()) {
                // The menu bar holds the keyboard (entered with Alt or F10):
                // the title it is on is marked as an open menu's title is.
                // The platform style marks only the open one, so a keyboard
                // user could not see where the arrows had got to.
                QStyleOptionMenuItem marked = *item;
                marked.state |= State_Sunken;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        default:
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelScrollAreaCorner)
            return;
        if (element == PE_IndicatorCheckBox) {
            paintCheckBox(*option, *painter);
            return;
        }
        if (element == PE_PanelTipLabel) {
            paintToolTip(*option, *painter);
            return;
        }
        if (element == PE_FrameLineEdit) {
            paintFieldFrame(*option, *painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

namespace AppStyle {

void install()
{
    if (installed || !qApp)
        return;
    installed = true;
    MnemonicCues::install();
    // Built from the current style's key: the proxy owns its base, and the
    // application's own style object must not be handed over.
    QApplication::setStyle(new ApplicationStyle(QApplication::style()->name()));
}

bool isInstalled()
{
    return installed;
}

} // namespace AppStyle

} // namespace zelvane
