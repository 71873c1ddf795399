/*
 * Shows rendered markdown in a scroll area that sets its own height. New text, a new least height,
 * a resize and a layout request from the content end in the same fitting step, which fixes the
 * height from what the content needs at the current width. The content widget holds the view above
 * a stretch, so a short text stays at the top of the box.
 */
#include "ui/markdown/MarkdownEditorPreview.h"

#include "core/platform/Tr.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/MarkdownView.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>

namespace zelvane {

MarkdownEditorPreview::MarkdownEditorPreview(const APIClient& api, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("markdownPreview"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    // The content lies over the viewport, so a background of its own would cover the rounded fill
    // painted there.
    m_content->setAutoFillBackground(false);
    m_view = new MarkdownView(QString(), m_content, api);
    layout::Column{layout::Margins{MarkdownStyle::previewPadding}, m_view, layout::Stretch{}}.attachTo(
        m_content);
    setWidget(m_content);
    m_content->installEventFilter(this);
    // The view starts with an empty source; this call puts the placeholder in and fits the first
    // height.
    setMarkdown(QString());
}

void MarkdownEditorPreview::setMarkdown(const QString& text)
{
    const QString shown = text.isEmpty() ? Tr::tr("Nothing to preview") : text;
    if (shown != m_view->source())
        m_view->setSource(shown);
    fitHeight();
}

void MarkdownEditorPreview::setMinHeight(int minHeight)
{
    m_minHeight = qMax(0, minHeight);
    fitHeight();
}

void MarkdownEditorPreview::paintEvent(QPaintEvent*)
{
    // A scroll area's paint event is for its viewport, so the painter must be opened on that and
    // not on this widget.
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(palette()));
    painter.drawRoundedRect(QRectF(viewport()->rect()), MarkdownStyle::corner, MarkdownStyle::corner);
}

void MarkdownEditorPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

bool MarkdownEditorPreview::eventFilter(QObject* watched, QEvent* event)
{
    // Images that finish loading and sections that open change the height.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QScrollArea::eventFilter(watched, event);
}

void MarkdownEditorPreview::fitHeight()
{
    const int width = qMax(1, viewport()->width());
    const int content = m_content->layout()->heightForWidth(width) > 0
                            ? m_content->layout()->heightForWidth(width)
                            : m_content->sizeHint().height();
    // A least height above the usual maximum wins: the maximum grows with it.
    const int height = qBound(m_minHeight, content, qMax(maxHeight, m_minHeight));
    // With a least height of 120, content of 50 gives 120, 200 gives 200 and 900 gives 360; with a
    // least height of 400 both bounds are 400.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

} // namespace zelvane
