#pragma once

// Walks a window's keyboard focus chain the way a keyboard user does: Tab from
// the widget that has focus, over and over, until focus comes back to where
// it started. An editor that keeps Tab as a character (a plain-text or rich
// text edit whose Tab does not change focus) is left with Ctrl+Tab, as users
// are told to. Each stop records the widget and what a screen reader hears.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace zelvane {

struct TabStop {
    QPointer<QWidget> widget;
    QString name;           // the accessible name: what is heard on arrival
    QAccessible::Role role; // the focused object's role (a list's current child when it has one)
    QRect inWindow;         // where it stood in the window when it had focus
    bool shown = false;     // whether it was visible when it had focus
    // Widgets that had the focus for a moment on the way here: a screen
    // reader announces each of them. The first stop's are those passed on
    // the way back to it at the end of the walk.
    QStringList passed;
};

enum class TabDirection { forward, backward };

// Every widget that takes the keyboard focus while it lives, also for a
// moment only: a screen reader announces each of them.
class FocusTrail {
public:
    FocusTrail()
    {
        QObject::connect(qApp, &QApplication::focusChanged, &m_watch, [this](QWidget*, QWidget* now) {
            if (now)
                m_reached.append(now);
        });
    }
    void clear() { m_reached.clear(); }
    QList<QWidget*> reached() const
    {
        QList<QWidget*> widgets;
        for (const QPointer<QWidget>& w : m_reached)
            widgets.append(w.data());
        return widgets;
    }

private:
    QObject m_watch;
    QList<QPointer<QWidget>> m_reached;
};

namespace tabwalk {

inline bool keepsTab(const QWidget* widget)
{
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->tabChangesFocus() && !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->tabChangesFocus() && !rich->isReadOnly();
    return false;
}

inline QString describe(const QWidget* widget)
{
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return QString::fromLatin1(widget->metaObject()->className());
}

inline TabStop stopAt(QWidget* widget)
{
    // Where it stands now: a scroll area brings a stop that takes focus into
    // view, so a long page walked to its end still has every stop inside.
    TabStop stop{widget,
                 QString(),
                 QAccessible::NoRole,
                 QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()),
                 widget->isVisible(),
                 {}};
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return stop;
    // A list or a painted card area reports the item the keyboard is on.
    if (QAccessibleInterface* focused = face->focusChild(); focused && focused != face)
        face = focused;
    stop.name = face->text(QAccessible::Name);
    stop.role = face->role();
    return stop;
}

} // namespace tabwalk

// Tabs through `window` (Shift+Tab for a backward walk) starting at its
// current focus widget (give one focus first). Stops when focus returns to the
// first stop or after `maxSteps` presses; a focus that stops moving ends the
// walk too. The result starts with the first stop.
inline QList<TabStop> walkTabStops(QWidget* window, TabDirection direction = TabDirection::forward,
                                   int maxSteps = 150)
{
    QList<TabStop> stops;
    QWidget* first = window->focusWidget() ? window->focusWidget() : QApplication::focusWidget();
    if (!first)
        return stops;
    stops.append(tabwalk::stopAt(first));
    FocusTrail trail;
    const auto passedOnTheWay = [&trail](const QWidget* arrived) {
        QStringList passed;
        for (const QWidget* w : trail.reached()) {
            if (w && w != arrived)
                passed.append(tabwalk::describe(w));
        }
        return passed;
    };
    QWidget* current = first;
    for (int step = 0; step < maxSteps; ++step) {
        Qt::KeyboardModifiers mods = tabwalk::keepsTab(current) ? Qt::ControlModifier : Qt::NoModifier;
        if (direction == TabDirection::backward)
            mods |= Qt::ShiftModifier;
        trail.clear();
        QTest::keyClick(current, direction == TabDirection::backward ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        if (!next || next == current)
            break;
        if (next == first) {
            stops.first().passed = passedOnTheWay(next);
            return stops;
        }
        stops.append(tabwalk::stopAt(next));
        stops.last().passed = passedOnTheWay(next);
        current = next;
    }
    return stops;
}

// The names heard along a walk, in order: what a test compares against the
// reading order it expects.
inline QStringList tabStopNames(const QList<TabStop>& stops)
{
    QStringList names;
    for (const TabStop& stop : stops)
        names.append(stop.name);
    return names;
}

// Problems a walk shows whatever the screen: a stop with no name, a widget
// reached twice, a stop outside the window or hidden, a widget the focus
// passes on its way to a stop. Empty when the walk is
// sound.
inline QStringList tabWalkProblems(QWidget* window, const QList<TabStop>& stops)
{
    QStringList problems;
    QList<QWidget*> seen;
    const QRect area = window->rect();
    for (const TabStop& stop : stops) {
        QWidget* widget = stop.widget.data();
        if (!widget) {
            problems.append(QStringLiteral("a stop was deleted during the walk"));
            continue;
        }
        const QString who = widget->objectName().isEmpty()
                                ? QString::fromLatin1(widget->metaObject()->className())
                                : widget->objectName();
        if (stop.name.trimmed().isEmpty())
            problems.append(who + QStringLiteral(" has no accessible name"));
        if (seen.contains(widget))
            problems.append(who + QStringLiteral(" is reached twice"));
        for (const QString& passed : stop.passed)
            problems.append(QStringLiteral("the focus passes ") + passed + QStringLiteral(" on the way to ") +
                            who);
        seen.append(widget);
        if (!stop.shown)
            problems.append(who + QStringLiteral(" is hidden"));
        const QRect inWindow = stop.inWindow.translated(-window->mapTo(window->window(), QPoint(0, 0)));
        if (!area.intersects(inWindow))
            problems.append(who + QStringLiteral(" lies outside the window"));
    }
    return problems;
}

} // namespace zelvane
