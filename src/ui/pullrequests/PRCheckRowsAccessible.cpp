/*
 * Presents the painted rows to assistive technology as a list: one child per row in row order,
 * then the real button while it is not hidden. A factory gives Qt the list interface for the
 * widget, and the list makes an item per row index that reads name, state, rectangle and link from
 * the widget at each query. The button's child index equals the row count, so counting, lookup and
 * hit testing must all agree on that slot. The factory takes effect only once install() has run.
 */
#include "ui/pullrequests/PRCheckRowsAccessible.h"

#include "ui/kit/Button.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"
#include "ui/pullrequests/PRCheckRows.h"

#include <QPointer>

namespace zelvane {

namespace {

// The real button, while it sits on a row.
Button* checkDetailsButton(const PRCheckRows* rows)
{
    // isHidden() reads the button's own hide flag, so the button still counts while only an
    // ancestor is not shown.
    Button* b = rows->findChild<Button*>(QStringLiteral("checkDetails"), Qt::FindDirectChildrenOnly);
    return b && !b->isHidden() ? b : nullptr;
}

// One row of the list: its name, its state word and, with a page, a press
// action that opens it.
class CheckRowAccessible : public PaintedItemAccessible, public QAccessibleActionInterface {
public:
    CheckRowAccessible(PRCheckRows* rows, int index)
        : PaintedItemAccessible(rows), m_rows(rows), m_index(index)
    {
    }

    // The guarded pointer turns null when the widget dies, so an item a reader still holds answers
    // with empty values.
    bool isValid() const override { return m_rows && m_index < m_rows->count(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        if (t == QAccessible::Name)
            return m_rows->row(m_index).name;
        if (t == QAccessible::Description)
            return m_rows->row(m_index).state;
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_rows->rowRect(m_index);
        // Readers expect screen coordinates; mapping moves the corner and leaves the size as it
        // is.
        return QRect(m_rows->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A row scrolled out of the card is not showing.
        s.invisible = !isValid() || !m_rows->isVisible() ||
                      !m_rows->visibleRegion().intersects(m_rows->rowRect(m_index));
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // A row without a link offers no action interface. The cast is needed because the action
        // base lies at a different address from the item, and a void pointer cannot correct that
        // later.
        if (type == QAccessible::ActionInterface && isValid() && m_rows->row(m_index).link)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (isValid() && m_rows->row(m_index).link)
            return {pressAction()};
        return {};
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_rows->openDetails(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PRCheckRows> m_rows;
    int m_index;
};

QAccessibleInterface* checkRowsAccessibleFactory(const QString& className, QObject* object)
{
    if (className == u"zelvane::PRCheckRows" && object && object->isWidgetType())
        return new PRCheckRowsAccessible(static_cast<PRCheckRows*>(object));
    // Null lets Qt try other factories for this object.
    return nullptr;
}

} // namespace

PRCheckRowsAccessible::PRCheckRowsAccessible(PRCheckRows* rows) : PaintedListAccessible(rows) {}

void PRCheckRowsAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(checkRowsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PRCheckRowsAccessible::buttonMoved(PRCheckRows* rows)
{
    // The button stays the focused widget, so nothing else tells a reader
    // that it now stands for another check.
    if (checkDetailsButton(rows))
        announceListItem(rows, rows->count(), false);
}

PRCheckRows* PRCheckRowsAccessible::rows() const
{
    return static_cast<PRCheckRows*>(widget());
}

int PRCheckRowsAccessible::childCount() const
{
    // With three rows and the button showing, there are four children: 0 to 2 are rows, 3 is the
    // button.
    return rows()->count() + (checkDetailsButton(rows()) ? 1 : 0);
}

QAccessibleInterface* PRCheckRowsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (index == rows()->count())
        return QAccessible::queryAccessibleInterface(checkDetailsButton(rows()));
    return item(index);
}

int PRCheckRowsAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Without the object() test, an interface that has no object would equal the null returned for
    // a hidden button and be taken for it.
    if (child && child->object() && child->object() == checkDetailsButton(rows()))
        return rows()->count();
    return PaintedListAccessible::indexOfChild(child);
}

QAccessibleInterface* PRCheckRowsAccessible::makeItem(const int& row) const
{
    return new CheckRowAccessible(rows(), row);
}

int PRCheckRowsAccessible::indexOfItem(const int& row) const
{
    return row < rows()->count() ? row : -1;
}

int PRCheckRowsAccessible::childIndexAt(QPoint at) const
{
    const QPoint local = rows()->mapFromGlobal(at);
    // The button sits on top of a row, so it is tested first; otherwise the row beneath would win.
    if (QWidget* b = checkDetailsButton(rows()); b && b->geometry().contains(local))
        return rows()->count();
    for (int i = 0; i < rows()->count(); ++i)
        if (rows()->rowRect(i).contains(local))
            return i;
    return -1;
}

} // namespace zelvane
