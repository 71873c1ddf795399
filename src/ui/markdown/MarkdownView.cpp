#include "ui/markdown/MarkdownView.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownParser.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownBlocksView.h"

#include <QEvent>
#include <QLayout>

namespace zelvane {

MarkdownView::MarkdownView(const QString& source, QWidget* parent, const APIClient& api)
    : QWidget(parent), m_api(api)
{
    layout::Column{layout::noMargins, layout::noSpacing}.attachTo(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    followTheme();
    setSource(source);
}

void MarkdownView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followTheme();
}

void MarkdownView::followTheme()
{
    // Links in the theme's accent, readable on light and dark alike (the
    // platform's link blue is not on a dark window).
    QPalette palette = this->palette();
    const QColor link = Theme::accent(palette);
    if (palette.color(QPalette::Link) == link)
        return;
    palette.setColor(QPalette::Link, link);
    palette.setColor(QPalette::LinkVisited, link);
    setPalette(palette);
}

void MarkdownView::setSource(const QString& source)
{
    m_source = source;
    delete m_blocks;
    m_blocks = new MarkdownBlocksView(MarkdownParser::parse(source), m_api, this);
    layout()->addWidget(m_blocks);
    // A child added to a widget already on screen stays hidden unless shown.
    // Showing it before then would lay the whole text out at a width it will
    // never have.
    if (isVisible())
        m_blocks->show();
}

} // namespace zelvane
