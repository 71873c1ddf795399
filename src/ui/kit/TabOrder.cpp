#include "ui/kit/TabOrder.h"

#include <QLayout>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace zelvane {

namespace {

// The place of `widget` among the items of `layout`, depth first; -1 when
// the layout does not hold it.
int tabOrderLayoutIndex(QLayout* layout, const QWidget* widget, int& counter)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return counter;
        ++counter;
        if (QLayout* inner = item->layout()) {
            const int found = tabOrderLayoutIndex(inner, widget, counter);
            if (found >= 0)
                return found;
        }
    }
    return -1;
}

// Where `widget` stands in reading order under `root`: one number per level.
// Levels below a compound control are left out, so its own order holds.
QList<int> tabOrderKey(QWidget* root, QWidget* widget, const TabOrderOpensUp& opensUp)
{
    QList<QWidget*> chain;
    for (QWidget* w = widget; w && w != root; w = w->parentWidget())
        chain.prepend(w);
    QList<int> key;
    QWidget* parent = root;
    for (QWidget* w : chain) {
        if (opensUp && !opensUp(parent))
            break;
        int index = -1;
        if (QLayout* layout = parent->layout()) {
            int counter = 0;
            index = tabOrderLayoutIndex(layout, w, counter);
        }
        if (index < 0) // placed by hand, or a scroll area's viewport and content
            index = 100000 + int(parent->children().indexOf(w));
        key.append(index);
        parent = w;
    }
    return key;
}

} // namespace

void orderTabStopsInReadingOrder(QWidget* root, const TabOrderOpensUp& opensUp)
{
    // The stops under `root` as the focus chain has them now.
    QList<QWidget*> stops;
    QWidget* window = root->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            stops.append(w);
    }
    if (stops.size() < 2)
        return;
    QList<QPair<QList<int>, QWidget*>> keyed;
    keyed.reserve(stops.size());
    for (QWidget* w : stops)
        keyed.append({tabOrderKey(root, w, opensUp), w});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only stops out of place move: a move puts a stop right after another,
    // and would leave behind what lay between (a compound control's own
    // widget before its inner fields), so stops already in order stay.
    const QSet<QWidget*> isStop(stops.cbegin(), stops.cend());
    const auto nextStop = [&isStop, window](QWidget* from) -> QWidget* {
        for (QWidget* w = from->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (isStop.contains(w))
                return w;
        return nullptr;
    };
    // The first stop in reading order takes the place of the first one in
    // the chain, and the others follow it.
    QWidget* first = keyed.first().second;
    if (first != stops.first()) {
        QWidget::setTabOrder(stops.first(), first);
        QWidget::setTabOrder(first, stops.first());
    }
    for (int i = 1; i < keyed.size(); ++i) {
        if (nextStop(keyed[i - 1].second) != keyed[i].second)
            QWidget::setTabOrder(keyed[i - 1].second, keyed[i].second);
    }
}

void orderTabStopsByRow(QWidget* list, const std::function<qsizetype(const QWidget*)>& rowOf)
{
    QWidget* window = list->window();
    const auto isStop = [](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QList<std::pair<qsizetype, QWidget*>> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (isStop(w) && list->isAncestorOf(w))
            if (const qsizetype row = rowOf(w); row >= 0)
                stops.append({row, w});
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // They follow the last stop before the list, where the list stands in
    // the chain (it is no stop of its own).
    QWidget* previous = nullptr;
    for (QWidget* w = list->previousInFocusChain(); w && w != window && !previous;
         w = w->previousInFocusChain())
        if (isStop(w) && !list->isAncestorOf(w))
            previous = w;
    const auto nextStop = [&isStop, window](QWidget* from) -> QWidget* {
        for (QWidget* w = from->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
            if (isStop(w))
                return w;
        return nullptr;
    };
    for (const auto& [row, stop] : stops) {
        if (previous && nextStop(previous) != stop)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

} // namespace zelvane
