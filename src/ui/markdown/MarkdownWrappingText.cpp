#include "ui/markdown/MarkdownWrappingText.h"

#include "core/markdown/MarkdownLongText.h"
#include "core/platform/Browser.h"
#include "core/text/LinkAddress.h"
#include "ui/kit/Icons.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownBlocksView.h"
#include "ui/markdown/MarkdownLinksAccessible.h"
#include "ui/markdown/MarkdownStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QEvent>
#include <QMimeData>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>

namespace zelvane {

namespace {
constexpr int longestUnbrokenRun = 20;
// A screen reader's name for a text with links: its start, not a whole page.
constexpr int wrappingTextNameLength = 200;
const QString taskMarkScheme = QStringLiteral("zelvane-task");
} // namespace

class MarkdownWrappingText::ScreenMetrics : public QPaintDevice {
public:
    void takeFrom(const QPaintDevice& device)
    {
        for (int m = PdmWidth; m <= PdmDevicePixelRatioScaled; ++m)
            m_values[m] = askOf(device, PaintDeviceMetric(m));
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override { return m_values[m]; }

private:
    static int askOf(const QPaintDevice& device, PaintDeviceMetric m)
    {
        switch (m) {
        case PdmWidth:
            return device.width();
        case PdmHeight:
            return device.height();
        case PdmWidthMM:
            return device.widthMM();
        case PdmHeightMM:
            return device.heightMM();
        case PdmNumColors:
            return device.colorCount();
        case PdmDepth:
            return device.depth();
        case PdmDpiX:
            return device.logicalDpiX();
        case PdmDpiY:
            return device.logicalDpiY();
        case PdmPhysicalDpiX:
            return device.physicalDpiX();
        case PdmPhysicalDpiY:
            return device.physicalDpiY();
        case PdmDevicePixelRatio:
            return device.devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return qRound(device.devicePixelRatioF() * QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

    int m_values[PdmDevicePixelRatioScaled + 1] = {};
};

MarkdownWrappingText::~MarkdownWrappingText()
{
    // The document outlives the copy by a moment.
    document()->documentLayout()->setPaintDevice(nullptr);
}

void MarkdownWrappingText::takeScreenMetrics() const
{
    m_screenMetrics->takeFrom(*viewport());
}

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

int MarkdownWrappingText::taskMarkSize(const QFontMetrics& metrics)
{
    return metrics.ascent() + MarkdownStyle::taskMarkOverAscent;
}

QString MarkdownWrappingText::taskMarkURL(bool done)
{
    return taskMarkScheme + (done ? QStringLiteral(":done") : QStringLiteral(":open"));
}

MarkdownWrappingText::MarkdownWrappingText(const QString& html, QWidget* parent, const QList<Panel>& panels,
                                           const QString& styleSheet)
    : QTextBrowser(parent), m_panels(panels), m_screenMetrics(std::make_unique<ScreenMetrics>())
{
    MarkdownLinksAccessible::install();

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
        if (const auto target = LinkAddress::webOrMail(url))
            Browser::open(*target);
    });
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, [this](const QUrl& url) {
        setToolTip(url.isEmpty() ? QString() : plainToolTip(LinkAddress::shown(url)));
        if (!url.isEmpty())
            QToolTip::showText(QCursor::pos(), toolTip(), this);
    });
    // No width yet, so no layout: the text is laid out once the view's
    // layout asks how high it is at the width it will get.
    document()->setPageSize(QSizeF(0, 0));
    document()->setDefaultStyleSheet(styleSheet);
    setHtml(html);
    takeScreenMetrics();
    document()->documentLayout()->setPaintDevice(m_screenMetrics.get());
    ruleTableHeaders();
    findPanelLines();
    if (html.contains(QLatin1String("href=")))
        findLinks();
    applyColors();
    // As with the plain labels of a text: selectable with a click, and a Tab
    // stop only where there are links to follow, heard by what it says.
    if (!m_links.isEmpty())
        setAccessibleName(document()->toPlainText().simplified().left(wrappingTextNameLength));
    else
        setFocusPolicy(Qt::ClickFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MarkdownWrappingText::ruleTableHeaders()
{
    // The line under a header, in the border colour (rich text draws a
    // styled border in the text colour). Header cells are read from the
    // document's formats: asking a cell for its format works out its row
    // and column, a good part of building a text with many tables.
    QList<QTextTable*> tables;
    const std::function<void(QTextFrame*)> collect = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                tables.append(table);
            collect(child);
        }
    };
    collect(document()->rootFrame());
    if (tables.isEmpty())
        return;
    const QList<QTextFormat> formats = document()->allFormats();
    QList<std::pair<QTextTableCell, QTextTableCellFormat>> headers;
    for (QTextTable* table : std::as_const(tables)) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(0, column);
            headers.append({cell, formats.value(cell.tableCellFormatIndex()).toTableCellFormat()});
        }
    }
    const QBrush border = Theme::border(palette());
    for (auto& [cell, format] : headers) {
        format.setBottomBorder(1);
        format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBottomBorderBrush(border);
        cell.setFormat(format);
    }
}

void MarkdownWrappingText::findPanelLines()
{
    // Each panel's first and last lines, in one pass over the text; the
    // text is read-only, so they hold for the text's life.
    m_panelLines = QList<std::pair<QTextBlock, QTextBlock>>(m_panels.size());
    if (m_panels.isEmpty())
        return;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (int number = block.userState(); number > 0 && number <= m_panels.size();
             number = m_panels.at(number - 1).parent) {
            auto& [first, last] = m_panelLines[number - 1];
            if (!first.isValid())
                first = block;
            last = block;
        }
    }
}

void MarkdownWrappingText::findLinks()
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().anchorHref().isEmpty()) {
                const int start = fragment.position();
                const int end = start + fragment.length();
                // One link may span several fragments (emphasis inside it).
                if (!m_links.isEmpty() && m_links.last().second == start)
                    m_links.last().second = end;
                else
                    m_links.append({start, end});
            }
        }
    }
}

QString MarkdownWrappingText::linkText(int index) const
{
    QTextCursor cursor(document());
    cursor.setPosition(m_links.at(index).first);
    cursor.setPosition(m_links.at(index).second, QTextCursor::KeepAnchor);
    return cursor.selectedText().remove(QChar(MarkdownLongText::zeroWidthSpace)).simplified();
}

QString MarkdownWrappingText::linkAddress(int index) const
{
    // A cursor's format is that of the character before it.
    QTextCursor cursor(document());
    cursor.setPosition(m_links.at(index).first + 1);
    return cursor.charFormat().anchorHref();
}

QRect MarkdownWrappingText::linkRect(int index) const
{
    QTextCursor cursor(document());
    cursor.setPosition(m_links.at(index).first);
    const QRect start = cursorRect(cursor);
    cursor.setPosition(m_links.at(index).second);
    return start.united(cursorRect(cursor));
}

int MarkdownWrappingText::keyboardLink() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return -1;
    for (int i = 0; i < m_links.size(); ++i)
        if (cursor.selectionStart() >= m_links[i].first && cursor.selectionStart() < m_links[i].second)
            return i;
    return -1;
}

void MarkdownWrappingText::followLink(int index)
{
    emit anchorClicked(QUrl(linkAddress(index)));
}

bool MarkdownWrappingText::focusNextPrevChild(bool next)
{
    const bool stayed = QTextBrowser::focusNextPrevChild(next);
    if (stayed && hasFocus())
        if (const int link = keyboardLink(); link >= 0)
            MarkdownLinksAccessible::announce(this, link);
    return stayed;
}

void MarkdownWrappingText::applyColors()
{
    const QPalette palette = this->palette();
    QList<QTextEdit::ExtraSelection> colors;
    const auto color = [&](int start, int end, const QColor& foreground) {
        QTextCursor cursor(document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(foreground);
        colors.append({cursor, format});
    };
    // Later colours win: a callout's title inside a quote, a link anywhere.
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const auto& [first, last] = m_panelLines.at(i);
        if (first.isValid() && m_panels.at(i).kind == Panel::Kind::quote)
            color(first.position(), last.position() + last.length() - 1, Theme::muted(palette));
    }
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const QTextBlock title = m_panelLines.at(i).first;
        if (title.isValid() && m_panels.at(i).kind == Panel::Kind::callout)
            color(title.position(), title.position() + title.length() - 1,
                  MarkdownBlocksView::calloutColor(m_panels.at(i).calloutKind, palette));
    }
    const QColor link = Theme::accent(palette);
    for (const auto& [start, end] : std::as_const(m_links))
        color(start, end, link);
    setExtraSelections(colors);
}

QMimeData* MarkdownWrappingText::createMimeDataFromSelection() const
{
    QMimeData* data = QTextBrowser::createMimeDataFromSelection();
    // A run too long to lay out whole was given places to break: they are
    // no part of what was written, and go as plain text without them.
    if (data && data->text().contains(QChar(MarkdownLongText::zeroWidthSpace))) {
        const QString text = data->text().remove(QChar(MarkdownLongText::zeroWidthSpace));
        delete data;
        data = new QMimeData;
        data->setText(text);
    }
    return data;
}

void MarkdownWrappingText::paintEvent(QPaintEvent* event)
{
    // The layouts above may have asked for the height at another width
    // after the last resize (their size hints): the text shows at its own.
    takeScreenMetrics();
    if (QTextDocument* doc = document(); doc->textWidth() != viewport()->width()) {
        const QSignalBlocker quiet(doc->documentLayout());
        doc->setTextWidth(viewport()->width());
    }
    if (!m_panels.isEmpty()) {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        painter.translate(-scrolled);
        const QRectF exposed = event->rect().translated(scrolled);
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        const qreal width = document()->textWidth();
        for (qsizetype i = 0; i < m_panels.size(); ++i) {
            const Panel& panel = m_panels.at(i);
            const auto& [first, last] = m_panelLines.at(i);
            if (!first.isValid())
                continue;
            const qreal top = layout->blockBoundingRect(first).top() - panel.top;
            const qreal bottom = layout->blockBoundingRect(last).bottom() + panel.bottom;
            const QRectF box(panel.left, top, width - panel.left - panel.right, bottom - top);
            if (!box.intersects(exposed))
                continue;
            if (panel.kind == Panel::Kind::quote) {
                painter.fillRect(QRectF(box.left(), box.top(), 3, box.height()), Theme::border(palette()));
            } else {
                QColor tint = MarkdownBlocksView::calloutColor(panel.calloutKind, palette());
                tint.setAlphaF(0.1f);
                painter.setBrush(tint);
                painter.drawRoundedRect(box, MarkdownStyle::corner, MarkdownStyle::corner);
            }
        }
    }
    QTextBrowser::paintEvent(event);
}

QVariant MarkdownWrappingText::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource || name.scheme() != taskMarkScheme)
        return {};
    return taskMark(name.path() == QLatin1String("done"));
}

QPixmap MarkdownWrappingText::taskMark(bool done) const
{
    const QColor color = done ? Theme::success(palette()) : Theme::muted(palette());
    const int size = taskMarkSize(fontMetrics());
    const qreal ratio = devicePixelRatioF();
    // Every text of a long description draws the same two marks: each is
    // drawn once for each colour, size and pixel ratio in use.
    static QCache<QString, QPixmap> drawn(32);
    const QString key = QStringLiteral("%1 %2 %3 %4").arg(done).arg(color.rgba()).arg(size).arg(ratio);
    if (const QPixmap* mark = drawn.object(key))
        return *mark;
    const QString symbol = done ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    const QPixmap mark = Icons::pixmap(symbol, size, color, ratio);
    drawn.insert(key, new QPixmap(mark));
    return mark;
}

int MarkdownWrappingText::heightForWidth(int width) const
{
    // The document stays laid out at the width asked for: the layout gives
    // the text that width next, and laying a long text out again at the old
    // width only to be asked for the new one is the expensive part. Asked
    // again at the same width, the document answers without a new layout.
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    takeScreenMetrics();
    QTextDocument* doc = document();
    if (doc->textWidth() != width) {
        // The text edit underneath answers the layout's size signals by
        // fitting its scroll bars, which lays much of the text out a second
        // time; this text never scrolls, so they are not needed.
        const QSignalBlocker quiet(doc->documentLayout());
        doc->setTextWidth(width);
    }
    const int height = qCeil(doc->size().height());
    if (m_heights.size() >= 8)
        m_heights.clear();
    m_heights.insert(width, height);
    return height;
}

QSize MarkdownWrappingText::sizeHint() const
{
    // Before the text has a width, a guess that costs no layout; the height
    // the view uses comes from heightForWidth.
    const qreal laidOutWidth = document()->textWidth();
    if (laidOutWidth <= 0)
        return {256, fontMetrics().height()};
    // Once shown, the width its lines take at its own width. A hint taken
    // from whatever width the text was last measured at feeds back: the
    // layouts above add their margins and ask for the height at the wider
    // width, which lays the text out again and widens the hint once more,
    // for every text of a long description.
    if (m_hintWidth >= 0)
        return {m_hintWidth, heightForWidth(width())};
    return {qCeil(document()->idealWidth()), heightForWidth(qCeil(laidOutWidth))};
}

QSize MarkdownWrappingText::minimumSizeHint() const
{
    // Any width will do: the text breaks inside words.
    return {16, QFontMetrics(font()).height()};
}

void MarkdownWrappingText::resizeEvent(QResizeEvent* event)
{
    takeScreenMetrics();
    // Laid out at this width already (the layout asked heightForWidth
    // first): laying a long text out again is the costly part of showing it.
    if (document()->textWidth() == viewport()->width())
        QAbstractScrollArea::resizeEvent(event);
    else
        QTextBrowser::resizeEvent(event);
    const int height = heightForWidth(width());
    const int hintWidth = qMin(qCeil(document()->idealWidth()), width());
    if (height != this->height() || hintWidth != m_hintWidth) {
        m_hintWidth = hintWidth;
        updateGeometry();
    }
}

void MarkdownWrappingText::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void MarkdownWrappingText::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_heights.clear();
        m_hintWidth = -1;
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        // Task marks are drawn at the text's height, in the palette's colours.
        for (const bool done : {true, false})
            document()->addResource(QTextDocument::ImageResource, QUrl(taskMarkURL(done)), taskMark(done));
        if (event->type() == QEvent::PaletteChange) {
            ruleTableHeaders();
            applyColors();
        }
        document()->markContentsDirty(0, document()->characterCount());
    }
}

} // namespace zelvane
