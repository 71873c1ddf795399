#include "ui/workspace/LayoutRefresh.h"

#include "ui/markdown/MarkdownView.h"
#include "ui/workspace/FullTaskWidgets.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace zelvane {

namespace {

QString itemLook(QLayoutItem* item);

void addLookOfMargins(QString& out, const QMargins& m)
{
    out += QStringLiteral("%1,%2,%3,%4;").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
}

QString widgetLook(const QWidget* w)
{
    QString out = QString::fromLatin1(w->metaObject()->className()) + u'#' + w->objectName() + u'|';
    if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
        out += u'h';
    if (w->testAttribute(Qt::WA_Disabled))
        out += u'd';
    out += w->accessibleName() + u'|' + w->accessibleDescription() + u'|' + w->toolTip() + u'|' +
           w->font().key() + u'|' + QString::number(w->palette().color(w->foregroundRole()).rgba(), 16) +
           u'|';
    addLookOfMargins(out, w->contentsMargins());
    const QSize hint = w->sizeHint();
    out += QStringLiteral("%1x%2-%3x%4~%5x%6;")
               .arg(w->minimumWidth())
               .arg(w->minimumHeight())
               .arg(w->maximumWidth())
               .arg(w->maximumHeight())
               .arg(hint.width())
               .arg(hint.height());
    // Its blocks are laid out as it shows: its source tells what it shows.
    if (const auto* markdown = qobject_cast<const MarkdownView*>(w))
        return out + markdown->source();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        out += label->text() + u'|' + QString::number(int(label->alignment())) +
               (label->wordWrap() ? u'w' : u'-');
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        out += button->text() + (button->isChecked() ? u'c' : u'-');
    if (QLayout* layout = w->layout())
        out += itemLook(layout);
    out += u'{';
    for (const QObject* child : w->children())
        if (child->isWidgetType())
            out += widgetLook(static_cast<const QWidget*>(child));
    return out + u'}';
}

QString itemLook(QLayoutItem* item)
{
    if (const QWidget* w = item->widget())
        return widgetLook(w);
    if (QLayout* layout = item->layout()) {
        // The spacing as laid out: one the layout has not been given is its
        // parent layout's.
        QString out = QString::fromLatin1(layout->metaObject()->className()) + u'(' +
                      QString::number(layout->spacing()) + u';';
        addLookOfMargins(out, layout->contentsMargins());
        const auto* box = qobject_cast<const QBoxLayout*>(layout);
        const auto* grid = qobject_cast<const QGridLayout*>(layout);
        if (grid)
            out += QStringLiteral("%1,%2;").arg(grid->horizontalSpacing()).arg(grid->verticalSpacing());
        for (int i = 0; i < layout->count(); ++i) {
            out += itemLook(layout->itemAt(i)) + u'*' + QString::number(box ? box->stretch(i) : 0) + u';';
            if (grid) {
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                out += QStringLiteral("@%1,%2,%3,%4;").arg(row).arg(column).arg(rows).arg(columns);
            }
        }
        return out + u')';
    }
    const QSize hint = item->sizeHint();
    return QStringLiteral("space %1x%2 %3")
        .arg(hint.width())
        .arg(hint.height())
        .arg(int(item->expandingDirections()));
}

// Takes away an item that shows: its widgets hidden first, so nothing is
// told twice, and deleted once the events about them are handled.
void discardShown(QLayoutItem* item)
{
    if (QWidget* w = item->widget()) {
        w->hide();
        w->deleteLater();
    } else if (QLayout* inner = item->layout()) {
        FullTaskWidgets::clear(inner);
    }
    delete item;
}

} // namespace

void refreshLayout(QBoxLayout* shown, QBoxLayout* fresh)
{
    // The fresh build spaces its items as it means them to show. A nested
    // layout given no spacing of its own takes its parent's, and none once
    // taken out: each fresh item is looked at while still in `fresh`, which
    // spaces as `shown` now does.
    shown->setSpacing(fresh->spacing());
    shown->setContentsMargins(fresh->contentsMargins());
    int i = 0;
    for (; fresh->count() > 0; ++i) {
        const int stretch = fresh->stretch(0);
        const Qt::Alignment alignment = fresh->itemAt(0)->alignment();
        const QString look = itemLook(fresh->itemAt(0));
        QLayoutItem* item = fresh->takeAt(0);
        if (i < shown->count() && shown->stretch(i) == stretch &&
            shown->itemAt(i)->alignment() == alignment && itemLook(shown->itemAt(i)) == look) {
            // The fresh widgets stay with `fresh`'s widget, never shown.
            delete item;
            continue;
        }
        if (i < shown->count())
            discardShown(shown->takeAt(i));
        if (QWidget* w = item->widget()) {
            shown->insertWidget(i, w, stretch, alignment);
            delete item;
        } else if (QLayout* inner = item->layout()) {
            shown->insertLayout(i, inner, stretch);
        } else {
            shown->insertItem(i, item);
            shown->setStretch(i, stretch);
        }
    }
    while (shown->count() > i)
        discardShown(shown->takeAt(i));
    FullTaskWidgets::reveal(shown);
}

} // namespace zelvane
