/*
 * Takes the smaller of a sheet's wanted size and the room in a main window. The one-argument
 * overloads measure the window through available() and pass the result to the two-argument ones,
 * which do only the arithmetic.
 */
#include "ui/kit/SheetFit.h"

#include <QApplication>
#include <QMainWindow>
#include <limits>

namespace zelvane {

namespace {

// An active main window wins, then the first visible one, then the first hidden one. While a
// dialog is active the cast fails and the search runs.
QMainWindow* mainWindow()
{
    if (auto* active = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        return active;
    QMainWindow* hidden = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* mw = qobject_cast<QMainWindow*>(w)) {
            if (mw->isVisible())
                return mw;
            if (!hidden)
                hidden = mw;
        }
    }
    return hidden;
}

} // namespace

namespace SheetFit {

QSizeF available()
{
    const qreal inf = std::numeric_limits<qreal>::infinity();
    QMainWindow* window = mainWindow();
    if (!window)
        return QSizeF(inf, inf);
    if (QWidget* central = window->centralWidget())
        return QSizeF(central->size());
    return QSizeF(window->size());
}

qreal width(qreal wanted)
{
    return width(wanted, available());
}

qreal height(qreal wanted)
{
    return height(wanted, available());
}

qreal width(qreal wanted, const QSizeF& available)
{
    // Wanted 600 with 500 available gives 460; infinity less the margin stays infinite, so the
    // wanted width comes back.
    return qMin(wanted, available.width() - margin);
}

qreal height(qreal wanted, const QSizeF& available)
{
    return qMin(wanted, available.height() - margin);
}

} // namespace SheetFit

} // namespace zelvane
