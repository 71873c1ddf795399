#include "ui/kit/PlainToolTip.h"

#include "core/text/ShownText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>

namespace zelvane {

namespace {

const char* const describedProperty = "zelvaneToolTipDescription";
constexpr qsizetype longestToolTip = 500;

// Screen readers take a widget's tooltip as its description, markup and
// all. A tooltip that only shows as typed through markup gets the text it
// shows as the widget's description; a widget that describes itself keeps
// its own description.
class ToolTipDescriptions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTipChange || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool ours = widget->property(describedProperty).toBool();
        if (!ours && !widget->accessibleDescription().isEmpty())
            return false;
        const QString tip = widget->toolTip();
        if (Qt::mightBeRichText(tip)) {
            widget->setProperty(describedProperty, true);
            widget->setAccessibleDescription(QTextDocumentFragment::fromHtml(tip).toPlainText());
        } else if (ours) {
            widget->setProperty(describedProperty, false);
            widget->setAccessibleDescription(QString());
        }
        return false;
    }
};

void describeToolTipsAsText()
{
    auto* app = QCoreApplication::instance();
    static const QString name = QStringLiteral("zelvaneToolTipDescriptions");
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ToolTipDescriptions(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

} // namespace

QString plainToolTip(const QString& text)
{
    if (text.isEmpty())
        return QString();
    describeToolTipsAsText();
    // A teammate's text of any length (an address of a megabyte): a tooltip
    // shows a few lines of it, and only those are laid out; its direction
    // stays inside it.
    return Qt::convertFromPlainText(ShownText::prose(text, longestToolTip), Qt::WhiteSpaceNormal);
}

} // namespace zelvane
