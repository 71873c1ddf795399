#include "ui/task/TaskPanelWidgets.h"

#include "ui/kit/Symbol.h"
#include "ui/kit/TabOrder.h"
#include "ui/kit/ThemedLabel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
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

ThemedLabel* TaskPanelWidgets::text(const QString& text, Theme::TextStyle style,
                                    QColor (*role)(const QPalette&), QWidget* parent, bool semibold)
{
    QFont font = Theme::font(style);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    auto* label = new ThemedLabel(text, role, font, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* TaskPanelWidgets::errorLine(const QString& objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(objectName);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        new Symbol(QStringLiteral("exclamationmark.triangle.fill"), 14, &Theme::destructive, line), 0,
        Qt::AlignTop);
    auto* label = text(QString(), Theme::TextStyle::callout, &Theme::destructive, line);
    label->setObjectName(QStringLiteral("errorText"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 1);
    line->hide();
    return line;
}

void TaskPanelWidgets::setErrorText(QWidget* errorLine, const std::optional<QString>& text)
{
    errorLine->findChild<QLabel*>(QStringLiteral("errorText"))->setText(text.value_or(QString()));
    errorLine->setVisible(bool(text));
}

void TaskPanelWidgets::orderTabStops(QWidget* root)
{
    orderTabStopsInReadingOrder(root, tabOrderOpensUp);
}

void TaskPanelSurface::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::background(palette()));
}

} // namespace zelvane
