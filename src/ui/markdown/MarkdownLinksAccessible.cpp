#include "ui/markdown/MarkdownLinksAccessible.h"

#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace zelvane {

namespace {

// One link: a leaf of the viewport. The text never changes after it is
// made, so a link is known by its place for the text's whole life.
class MarkdownLinkAccessible : public PaintedItemAccessible, public QAccessibleActionInterface {
public:
    MarkdownLinkAccessible(QWidget* viewport, MarkdownWrappingText* text, int index)
        : PaintedItemAccessible(viewport), m_text(text), m_index(index)
    {
    }

    bool isValid() const override { return m_text && m_index < m_text->linkCount(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_text->linkText(m_index);
        case QAccessible::Description:
            return m_text->linkAddress(m_index);
        default:
            return {};
        }
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_text->linkRect(m_index);
        return QRect(m_text->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.linked = true;
        s.focused = m_text->hasFocus() && m_text->keyboardLink() == m_index;
        s.invisible = !m_text->isVisible();
        s.offscreen =
            s.invisible || !m_text->viewport()->visibleRegion().intersects(m_text->linkRect(m_index));
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid())
            m_text->followLink(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<MarkdownWrappingText> m_text;
    int m_index;
};

class MarkdownLinksViewportAccessible : public QAccessibleWidget {
public:
    MarkdownLinksViewportAccessible(QWidget* viewport, MarkdownWrappingText* text)
        : QAccessibleWidget(viewport, QAccessible::Client), m_text(text)
    {
    }
    ~MarkdownLinksViewportAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_links))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return m_text ? m_text->linkCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto it = m_links.constFind(index); it != m_links.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* link = new MarkdownLinkAccessible(widget(), m_text, index);
        m_links.insert(index, QAccessible::registerAccessibleInterface(link));
        return link;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->role() != QAccessible::Link || child->parent() != this)
            return -1;
        return static_cast<const MarkdownLinkAccessible*>(child)->index();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return m_text && m_text->hasFocus() ? child(m_text->keyboardLink()) : nullptr;
    }

private:
    QPointer<MarkdownWrappingText> m_text;
    mutable QHash<int, QAccessible::Id> m_links;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    auto* viewport = qobject_cast<QWidget*>(object);
    if (!viewport)
        return nullptr;
    auto* text = qobject_cast<MarkdownWrappingText*>(viewport->parentWidget());
    if (!text || text->viewport() != viewport || text->linkCount() == 0)
        return nullptr;
    return new MarkdownLinksViewportAccessible(viewport, text);
}

} // namespace

void MarkdownLinksAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void MarkdownLinksAccessible::announce(MarkdownWrappingText* text, int index)
{
    announceListItem(text->viewport(), index, false);
}

} // namespace zelvane
