#include "ui/markdown/MarkdownView.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownParser.h"
#include "ui/markdown/MarkdownBlocksView.h"

#include <QVBoxLayout>

namespace zelvane {

MarkdownView::MarkdownView(const QString& source, QWidget* parent, const APIClient* api)
    : QWidget(parent), m_api(api ? *api : APIClient::shared())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setSource(source);
}

void MarkdownView::setSource(const QString& source)
{
    m_source = source;
    delete m_blocks;
    m_blocks = new MarkdownBlocksView(MarkdownParser::parse(source), m_api, this);
    layout()->addWidget(m_blocks);
    // A child added to a widget already on screen stays hidden unless shown.
    m_blocks->show();
}

} // namespace zelvane
