#include "ui/markdown/MarkdownWrappingText.h"

#include "core/markdown/MarkdownInline.h"
#include "core/platform/Browser.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace zelvane {

namespace {
constexpr int longestUnbrokenRun = 20;
} // namespace

bool MarkdownWrappingText::needsBreaksInWords(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || c == QLatin1Char('-') ? 0 : run + 1;
        if (run > longestUnbrokenRun)
            return true;
    }
    return false;
}

MarkdownWrappingText::MarkdownWrappingText(const QString& html, QWidget* parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    // Typed links are vetted again when clicked.
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (MarkdownInline::isOpenable(url))
            Browser::open(url);
    });
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& url) {
        setToolTip(url.isEmpty() ? QString() : url.toDisplayString());
        if (!url.isEmpty())
            QToolTip::showText(QCursor::pos(), toolTip(), this);
    });
    setHtml(html);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MarkdownWrappingText::heightForWidth(int width) const
{
    QTextDocument* doc = document();
    const qreal previous = doc->textWidth();
    doc->setTextWidth(width);
    const int height = qCeil(doc->size().height());
    doc->setTextWidth(previous);
    return height;
}

QSize MarkdownWrappingText::sizeHint() const
{
    return {qCeil(document()->idealWidth()), heightForWidth(qMax(1, width()))};
}

QSize MarkdownWrappingText::minimumSizeHint() const
{
    // Any width will do: the text breaks inside words.
    return {16, QFontMetrics(font()).height()};
}

void MarkdownWrappingText::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    const int height = heightForWidth(width());
    if (height != this->height())
        updateGeometry();
}

} // namespace zelvane
