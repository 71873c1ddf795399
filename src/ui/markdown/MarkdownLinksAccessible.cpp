/*
 * Builds the accessibility objects for the links of a rich text. A factory gives the text's
 * viewport an interface, that interface makes a child for a link, and the child asks the text for
 * its words, address, rectangle and keyboard state whenever it is read. Only the link's index is
 * kept, so there is no copy to bring up to date. Both kinds hold the text through a QPointer,
 * which turns null when the text is destroyed.
 */
#include "ui/markdown/MarkdownLinksAccessible.h"

#include "core/text/LinkAddress.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/PaintedItemAccessible.h"
#include "ui/kit/PaintedListAccessible.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QPointer>

namespace zelvane {

namespace {

// One link: a leaf of the viewport. The text never changes after it is
// made, so a link is known by its place for the text's whole life.
class MarkdownLinkAccessible : public PaintedActionItemAccessible {
public:
    MarkdownLinkAccessible(QWidget* viewport, MarkdownWrappingText* text, int index)
        : PaintedActionItemAccessible(viewport, text, pressAction()), m_text(text), m_index(index)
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
            return LinkAddress::shown(QUrl(m_text->linkAddress(m_index)));
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Link; }

protected:
    QRect paintedRect() const override { return m_text->linkRect(m_index); }
    bool isCurrent() const override { return m_text->keyboardLink() == m_index; }
    void addStates(QAccessible::State& state) const override { state.linked = true; }
    void press() override { m_text->followLink(m_index); }

private:
    QPointer<MarkdownWrappingText> m_text;
    int m_index;
};

// A link's index serves as the list's item, as the child index and as the link's place in the
// text, which is why indexOfItem returns its argument.
class MarkdownLinksViewportAccessible : public PaintedListAccessible<int> {
public:
    MarkdownLinksViewportAccessible(QWidget* viewport, MarkdownWrappingText* text)
        : PaintedListAccessible(viewport, QAccessible::Client), m_text(text)
    {
    }

    int childCount() const override { return m_text ? m_text->linkCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        // An index out of range gives null, so focusChild can pass keyboardLink() on unchecked: a
        // value that names no link means no focused child.
        return index >= 0 && index < childCount() ? item(index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return m_text && m_text->hasFocus() ? child(m_text->keyboardLink()) : nullptr;
    }

protected:
    QAccessibleInterface* makeItem(const int& index) const override
    {
        return new MarkdownLinkAccessible(widget(), m_text, index);
    }
    int indexOfItem(const int& index) const override { return index; }
    int childIndexAt(QPoint at) const override
    {
        if (!m_text)
            return -1;
        // Link rectangles are compared in viewport coordinates, so the global point is mapped
        // first. A point on no link gives -1.
        const QPoint local = m_text->viewport()->mapFromGlobal(at);
        for (int i = 0; i < childCount(); ++i)
            if (m_text->linkRect(i).contains(local))
                return i;
        return -1;
    }

private:
    QPointer<MarkdownWrappingText> m_text;
};

// Qt takes null as "not handled here" and goes on to its other factories. The parent leads from
// the viewport to its text, and the comparison with viewport() rules out the text's other child
// widgets. A text without links is left to Qt's default.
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
    // A function's static is initialized once, so calls from further texts do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void MarkdownLinksAccessible::announce(MarkdownWrappingText* text, int index)
{
    // The index counts the children of the viewport's interface, so the viewport is passed and not
    // the text.
    announceListItem(text->viewport(), index, false);
}

} // namespace zelvane
