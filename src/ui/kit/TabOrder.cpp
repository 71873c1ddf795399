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

const char* const afterContentProperty = "zelvaneTabAfterContent";

// Where `widget` stands in reading order under `root`: first whether it comes
// after the content (its rank, 0 for the content), then one number per level.
// Levels below a compound control are left out, so its own order holds.
QList<int> tabOrderKey(QWidget* root, QWidget* widget, const TabOrderOpensUp& opensUp)
{
    QList<QWidget*> chain;
    int rank = 0;
    for (QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        chain.prepend(w);
        rank = qMax(rank, w->property(afterContentProperty).toInt());
    }
    QList<int> key{rank};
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

// A widget that hands its focus to a child of its own (a field's surface)
// must stand before that child in the chain: standing after it, it would
// take Tab from any stop between them back into the child, round and round.
// Moving stops can leave it there. Qt moves such a widget only as its
// child, so it is moved with its hand-over undone for the while.
void keepHandOversBeforeTheirChildren(QWidget* root)
{
    QWidget* window = root->window();
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* owner : widgets) {
        QWidget* proxy = owner->focusProxy();
        if (!proxy || !owner->isAncestorOf(proxy))
            continue;
        bool behind = false;
        for (QWidget* w = proxy->nextInFocusChain(); w && w != window && w != proxy;
             w = w->nextInFocusChain())
            if (w == owner) {
                behind = true;
                break;
            }
        if (!behind)
            continue;
        QWidget* before = nullptr;
        for (QWidget* w = proxy->previousInFocusChain(); w && w != window && !before;
             w = w->previousInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !owner->isAncestorOf(w))
                before = w;
        if (!before)
            continue;
        const Qt::FocusPolicy policy = owner->focusPolicy();
        owner->setFocusProxy(nullptr);
        owner->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(before, owner);
        owner->setFocusPolicy(policy);
        owner->setFocusProxy(proxy);
    }
}

} // namespace

void setTabAfterContent(QWidget* control, int rank)
{
    control->setProperty(afterContentProperty, rank);
}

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
    keepHandOversBeforeTheirChildren(root);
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
