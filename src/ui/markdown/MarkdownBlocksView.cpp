#include "ui/markdown/MarkdownBlocksView.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownInline.h"
#include "core/markdown/MarkdownLongText.h"
#include "core/platform/Tr.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextRole.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownCodeBlock.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/MarkdownVideo.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// A callout's panel: a rounded rectangle behind its children, filled with
// the callout's colour at a tenth of its opacity.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(QString kind, QWidget* parent) : QWidget(parent), m_kind(std::move(kind)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor tint = MarkdownBlocksView::calloutColor(m_kind, palette());
        tint.setAlphaF(0.1f);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), MarkdownStyle::corner, MarkdownStyle::corner);
    }

private:
    QString m_kind;
};

// The bar beside a quote.
class QuoteBar : public QWidget {
public:
    explicit QuoteBar(QWidget* parent) : QWidget(parent) { setFixedWidth(MarkdownStyle::quoteBarWidth); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::border(palette()));
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    return Text(text)
        .wrap()
        .selectable(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)
        .make(parent);
}

// Plain text that wraps inside words when it holds a run too long for a
// narrow panel.
QWidget* plainText(const QString& text, QWidget* parent)
{
    if (!MarkdownWrappingText::needsBreaksInWords(text))
        return plainLabel(text, parent);
    return new MarkdownWrappingText(QStringLiteral("<span style=\"white-space:pre-wrap\">") +
                                        MarkdownLongText::withBreaks(text).toHtmlEscaped() +
                                        QStringLiteral("</span>"),
                                    parent);
}

QFont monospaceFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(Theme::font(Theme::TextStyle::callout).pixelSize());
    return font;
}

} // namespace

MarkdownBlocksView::MarkdownBlocksView(QList<MarkdownBlock> blocks, const APIClient& api, QWidget* parent)
    : QWidget(parent), m_blocks(std::move(blocks)), m_api(api), m_monospaceFamily(monospaceFont().family())
{
    layout::Column{layout::noMargins, layout::Spacing{MarkdownStyle::blockSpacing}}.attachTo(this);
    // A text longer than a piece shows in pieces, each laid out on its own;
    // the first slice of the blocks is built now, the rest a slice at a
    // time once the view is back in the event loop, so that no text, however
    // long, holds the window for long. A text of ordinary length is one
    // slice, built here.
    m_pending = MarkdownLongText::inPieces(m_blocks, pieceLength);
    buildSlice();
}

void MarkdownBlocksView::buildSlice()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Consecutive blocks of text share one document: a long description
    // holds thousands of them, and a widget each is what makes it slow to
    // build, lay out and close.
    QList<MarkdownBlock> run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            layout->addWidget(textRun(run));
        run.clear();
    };
    qsizetype built = 0;
    for (; m_next < m_pending.size(); ++m_next) {
        const MarkdownBlock& block = m_pending.at(m_next);
        const qsizetype size = MarkdownLongText::sizeOf(block);
        if (built > 0 && built + size > sliceLength)
            break;
        built += size;
        if (isText(block)) {
            run.append(block);
            continue;
        }
        endRun();
        layout->addWidget(row(block));
    }
    endRun();
    const bool building = m_next < m_pending.size();
    setProperty("building", building);
    if (building)
        QTimer::singleShot(0, this, &MarkdownBlocksView::buildSlice);
    else
        m_pending.clear();
}

bool MarkdownBlocksView::isText(const MarkdownBlock& block) const
{
    switch (block.type()) {
    case MarkdownBlock::Type::heading:
    case MarkdownBlock::Type::bullet:
    case MarkdownBlock::Type::task:
    case MarkdownBlock::Type::table:
        return true;
    case MarkdownBlock::Type::paragraph:
        return !MarkdownInline::videoURL(block.text(), resolver());
    case MarkdownBlock::Type::quote:
    case MarkdownBlock::Type::callout: {
        // Drawn as a panel of the text when all it holds is text too, and
        // it starts and ends with a line of text that its edges are
        // measured from (a quote's first line, a callout's title). One
        // that holds more than a slice is a panel of widgets instead,
        // whose blocks build a slice at a time: inside the text it would
        // be built and laid out whole (a quote of a megabyte, or quotes
        // nested to the last level of a long ladder, held the window for
        // seconds).
        if (MarkdownLongText::sizeOf(block) > sliceLength)
            return false;
        const QList<MarkdownBlock>& inner = block.blocks();
        const auto edge = [](const MarkdownBlock& end) { return end.type() != MarkdownBlock::Type::table; };
        if (block.type() == MarkdownBlock::Type::quote && (inner.isEmpty() || !edge(inner.first())))
            return false;
        if (!inner.isEmpty() && !edge(inner.last()))
            return false;
        return std::all_of(inner.cbegin(), inner.cend(),
                           [this](const MarkdownBlock& b) { return isText(b); });
    }
    default:
        return false;
    }
}

QString MarkdownBlocksView::inlineHtml(const QString& text) const
{
    // White space stays as typed: the text it goes into keeps it
    // ("white-space:pre-wrap" on its body).
    return MarkdownInline::toHtml(text, resolver(), m_monospaceFamily);
}

// Block styles become classes of one style sheet per text: a style
// attribute on each of thousands of paragraphs and cells is parsed one by
// one, and that was a good part of building a long text.
struct MarkdownBlocksView::RunStyles {
    QHash<QString, QString> classes;
    // No colours: the text paints them from its palette (links, quotes,
    // callout titles), so that they follow a switch between light and dark.
    QString sheet;

    // The class of `style`.
    QString name(const QString& style)
    {
        QString& name = classes[style];
        if (name.isEmpty()) {
            name = QStringLiteral("s%1").arg(classes.size());
            sheet += QLatin1Char('.') + name + QLatin1Char('{') + style + QLatin1Char('}');
        }
        return name;
    }
    // The opening tag of `tag` with `style`.
    QString open(const QString& tag, const QString& style)
    {
        return QLatin1Char('<') + tag + QStringLiteral(" class=\"") + name(style) + QStringLiteral("\">");
    }
};

QWidget* MarkdownBlocksView::textRun(const QList<MarkdownBlock>& blocks)
{
    QList<MarkdownWrappingText::Panel> panels;
    RunStyles styles;
    const RunHtml run = runHtml(blocks, 0, 0, RunPlace(), panels, styles);
    auto* text = new MarkdownWrappingText(QStringLiteral("<body style=\"white-space:pre-wrap\">") + run.html +
                                              QStringLiteral("</body>"),
                                          this, panels, styles.sheet);
    // The last block's bottom margin is not part of the text's height: the
    // padding of a callout that ends the text is the text's own margin.
    QTextFrame* root = text->document()->rootFrame();
    QTextFrameFormat format = root->frameFormat();
    format.setBottomMargin(run.bottom);
    root->setFrameFormat(format);
    return text;
}

MarkdownBlocksView::RunHtml MarkdownBlocksView::runHtml(const QList<MarkdownBlock>& blocks, int firstTop,
                                                        int lastBottom, const RunPlace& place,
                                                        QList<MarkdownWrappingText::Panel>& panels,
                                                        RunStyles& styles) const
{
    RunHtml run;
    // Margins of neighbouring blocks overlap (the larger one counts), so
    // a block's margin is the whole distance to its neighbour: the spacing
    // plus the padding of every callout that opens or closes between them.
    // A block inside a panel carries the panel's number as its state, which
    // is how the text finds the panel's first and last lines.
    const QString state = place.panel > 0 ? QStringLiteral("-qt-user-state:%1;").arg(place.panel) : QString();
    int closed = 0; // the padding of the panels that closed at the end of the block before
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const MarkdownBlock& block = blocks.at(i);
        const bool first = i == 0;
        const bool last = i == blocks.size() - 1;
        BlockMargins margins;
        margins.top = first ? firstTop : MarkdownStyle::blockSpacing + closed;
        margins.bottom = last ? lastBottom : 0;
        margins.edges =
            QStringLiteral("margin-bottom:%1px;margin-right:%2px;").arg(margins.bottom).arg(place.right) +
            state;
        margins.left = place.left > 0 ? QStringLiteral("margin-left:%1px;").arg(place.left) : QString();
        const QString top = QStringLiteral("margin-top:%1px;").arg(margins.top) + margins.edges;
        closed = 0;
        switch (block.type()) {
        case MarkdownBlock::Type::heading:
            run.html += styles.open(QStringLiteral("p"), QStringLiteral("%1%2font-size:%3px;font-weight:600")
                                                             .arg(top, margins.left)
                                                             .arg(headingSize(block.level()))) +
                        inlineHtml(block.text()) + QStringLiteral("</p>");
            break;
        case MarkdownBlock::Type::bullet:
        case MarkdownBlock::Type::task:
            run.html += listItemHtml(block, margins, place, styles);
            break;
        case MarkdownBlock::Type::table:
            run.html += tableHtml(block, top + margins.left, state, styles);
            break;
        case MarkdownBlock::Type::quote:
        case MarkdownBlock::Type::callout: {
            const RunHtml panel = block.type() == MarkdownBlock::Type::quote
                                      ? quoteHtml(block, margins, place, panels, styles)
                                      : calloutHtml(block, margins, place, panels, styles);
            run.html += panel.html;
            closed = panel.bottom;
            if (first)
                run.top = panel.top;
            if (last)
                run.bottom = panel.bottom;
            break;
        }
        default:
            run.html += styles.open(QStringLiteral("p"), top + margins.left) + inlineHtml(block.text()) +
                        QStringLiteral("</p>");
            break;
        }
    }
    return run;
}

QString MarkdownBlocksView::listItemHtml(const MarkdownBlock& block, const BlockMargins& margins,
                                         const RunPlace& place, RunStyles& styles) const
{
    // The marker hangs before the text, which wraps under itself.
    const QFontMetrics metrics(font());
    const int markSize = MarkdownWrappingText::taskMarkSize(metrics);
    const bool task = block.type() == MarkdownBlock::Type::task;
    const int indent = int(MarkdownStyle::listLevelIndent * qBound(qint64(0), block.indent(), qint64(100)));
    const int markerWidth = task ? markSize : metrics.horizontalAdvance(block.marker());
    const int hang = markerWidth + MarkdownStyle::listMarkerGap;
    QString marker;
    if (task) {
        const QString done = block.done() ? Tr::tr("Done") : Tr::tr("Not done");
        marker = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" title=\"%3\" class=\"%4\">")
                     .arg(MarkdownWrappingText::taskMarkURL(block.done()))
                     .arg(markSize)
                     .arg(done.toHtmlEscaped(), styles.name(QStringLiteral("vertical-align:middle")));
    } else {
        marker = block.marker().toHtmlEscaped();
    }
    return styles.open(QStringLiteral("p"),
                       QStringLiteral("margin-top:%1px;%2margin-left:%3px;text-indent:-%4px")
                           .arg(margins.top)
                           .arg(margins.edges)
                           .arg(place.left + indent + hang)
                           .arg(hang)) +
           marker +
           styles.open(QStringLiteral("span"),
                       QStringLiteral("letter-spacing:%1px")
                           .arg(MarkdownStyle::listMarkerGap - metrics.horizontalAdvance(QLatin1Char(' ')))) +
           QStringLiteral(" </span>") + inlineHtml(block.text()) + QStringLiteral("</p>");
}

MarkdownBlocksView::RunHtml MarkdownBlocksView::quoteHtml(const MarkdownBlock& block,
                                                          const BlockMargins& margins, const RunPlace& place,
                                                          QList<MarkdownWrappingText::Panel>& panels,
                                                          RunStyles& styles) const
{
    using Panel = MarkdownWrappingText::Panel;
    const int number = int(panels.size()) + 1;
    panels.append({Panel::Kind::quote, {}, place.panel, place.left, place.right, 0, 0});
    const RunPlace inner{place.left + MarkdownStyle::quoteIndent, place.right, number};
    const RunHtml content = runHtml(block.blocks(), margins.top, margins.bottom, inner, panels, styles);
    panels[number - 1].top = content.top;
    panels[number - 1].bottom = content.bottom;
    return content;
}

MarkdownBlocksView::RunHtml MarkdownBlocksView::calloutHtml(const MarkdownBlock& block,
                                                            const BlockMargins& margins,
                                                            const RunPlace& place,
                                                            QList<MarkdownWrappingText::Panel>& panels,
                                                            RunStyles& styles) const
{
    using Panel = MarkdownWrappingText::Panel;
    const int number = int(panels.size()) + 1;
    using MarkdownStyle::calloutPadding;
    panels.append(
        {Panel::Kind::callout, block.kind(), place.panel, place.left, place.right, calloutPadding, 0});
    const RunPlace inner{place.left + calloutPadding, place.right + calloutPadding, number};
    const int closing = calloutPadding + margins.bottom;
    QString title = block.kind();
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    RunHtml run;
    run.html =
        styles.open(QStringLiteral("p"), QStringLiteral("margin-top:%1px;margin-bottom:%2px;margin-left:%3px;"
                                                        "margin-right:%4px;font-size:%5px;font-weight:600;"
                                                        "-qt-user-state:%6")
                                             .arg(margins.top + calloutPadding)
                                             .arg(block.blocks().isEmpty() ? closing : 0)
                                             .arg(inner.left)
                                             .arg(inner.right)
                                             .arg(Theme::font(Theme::TextStyle::callout).pixelSize())
                                             .arg(number)) +
        title.toHtmlEscaped() + QStringLiteral("</p>");
    const RunHtml content =
        runHtml(block.blocks(), MarkdownStyle::calloutTitleGap, closing, inner, panels, styles);
    run.html += content.html;
    panels[number - 1].bottom = calloutPadding + content.bottom;
    run.top = calloutPadding;
    run.bottom = panels[number - 1].bottom;
    return run;
}

QString MarkdownBlocksView::tableHtml(const MarkdownBlock& block, const QString& top, const QString& state,
                                      RunStyles& styles) const
{
    // The columns apart by their cells' trailing padding, the rows by their
    // top and bottom; the table keeps to the leading edge at the width of its
    // cells.
    QString html =
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"%1border-collapse:collapse\">")
            .arg(top);
    const auto padding = [](int bottom) {
        return QStringLiteral("padding:%1px %2px %3px 0;")
            .arg(MarkdownStyle::tableCellPaddingY)
            .arg(MarkdownStyle::tableColumnGap)
            .arg(bottom);
    };
    const QString cell = styles.open(QStringLiteral("td"), padding(MarkdownStyle::tableCellPaddingY) + state);
    const QString header =
        styles.open(QStringLiteral("td"), padding(MarkdownStyle::tableHeaderPaddingBottom) + state +
                                              QStringLiteral("font-weight:600"));
    html += QStringLiteral("<tr>");
    for (const QString& text : block.header())
        html += header + inlineHtml(text) + QStringLiteral("</td>");
    html += QStringLiteral("</tr>");
    for (const QStringList& cells : block.rows()) {
        html += QStringLiteral("<tr>");
        for (const QString& text : cells)
            html += cell + inlineHtml(text) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

MarkdownInline::MediaResolver MarkdownBlocksView::resolver() const
{
    return [api = &m_api](const QString& reference) { return api->mediaURL(reference); };
}

QColor MarkdownBlocksView::calloutColor(const QString& kind, const QPalette& palette)
{
    if (kind == QLatin1String("tip"))
        return Theme::success(palette);
    if (kind == QLatin1String("important"))
        return Theme::merged(palette);
    if (kind == QLatin1String("warning"))
        return Theme::warning(palette);
    if (kind == QLatin1String("caution"))
        return Theme::destructive(palette);
    return Theme::accent(palette);
}

qreal MarkdownBlocksView::headingSize(qint64 level)
{
    static constexpr qreal sizes[] = {22, 19, 16, 15, 14, 13};
    return sizes[qBound(qint64(1), level, qint64(6)) - 1];
}

QWidget* MarkdownBlocksView::row(const MarkdownBlock& block)
{
    switch (block.type()) {
    case MarkdownBlock::Type::paragraph:
        if (const std::optional<QUrl> video = MarkdownInline::videoURL(block.text(), resolver()))
            return new MarkdownVideo(*video, m_api.baseURL(), this);
        return textRun({block});
    case MarkdownBlock::Type::heading:
    case MarkdownBlock::Type::bullet:
    case MarkdownBlock::Type::task:
    case MarkdownBlock::Type::table:
        // Text joins a run of text before it gets here; alone it is a run of its own.
        return textRun({block});
    case MarkdownBlock::Type::quote:
        return quote(block);
    case MarkdownBlock::Type::callout:
        return callout(block);
    case MarkdownBlock::Type::code:
        return code(block);
    case MarkdownBlock::Type::details:
        return details(block);
    case MarkdownBlock::Type::image:
        return image(block);
    case MarkdownBlock::Type::rule: {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        setTextRole(line, &Theme::border);
        return line;
    }
    }
    return new QWidget(this);
}

QWidget* MarkdownBlocksView::quote(const MarkdownBlock& block)
{
    auto* widget = new QWidget(this);
    auto* bar = new QuoteBar(widget);
    auto* nested = new MarkdownBlocksView(block.blocks(), m_api, widget);
    setTextRole(nested, &Theme::muted);
    layout::Row{
        layout::noMargins,
        layout::Spacing{MarkdownStyle::quoteIndent - MarkdownStyle::quoteBarWidth},
        bar,
        layout::Cell{nested, 1},
    }
        .attachTo(widget);
    return widget;
}

QWidget* MarkdownBlocksView::callout(const MarkdownBlock& block)
{
    auto* panel = new RoundedPanel(block.kind(), this);
    panel->setObjectName(QStringLiteral("callout"));
    QString title = block.kind();
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    QLabel* heading = plainLabel(title, panel);
    QFont font = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    heading->setFont(font);
    setTextRole(heading,
                [kind = block.kind()](const QPalette& palette) { return calloutColor(kind, palette); });
    layout::Column{
        layout::Margins{MarkdownStyle::calloutPadding},
        layout::Spacing{MarkdownStyle::calloutTitleGap},
        heading,
        new MarkdownBlocksView(block.blocks(), m_api, panel),
    }
        .attachTo(panel);
    return panel;
}

QWidget* MarkdownBlocksView::code(const MarkdownBlock& block)
{
    auto* code = new MarkdownCodeBlock(block.text(), monospaceFont(), this);
    code->setObjectName(QStringLiteral("code"));
    return code;
}

QWidget* MarkdownBlocksView::details(const MarkdownBlock& block)
{
    auto* widget = new QWidget(this);
    auto* toggle = new QToolButton(widget);
    toggle->setObjectName(QStringLiteral("disclosure"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    toggle->setCheckable(true);
    // A tool button reads "&" as a mnemonic; the summary is the user's text.
    toggle->setText(QString(block.summary()).replace(QLatin1Char('&'), QLatin1String("&&")));
    QBoxLayout* layout =
        layout::Column{
            layout::noMargins,
            layout::Spacing{MarkdownStyle::detailsSpacing},
            layout::Cell{toggle, 0, Qt::AlignLeft},
        }
            .attachTo(widget);
    // What a closed section holds is built when it is first opened.
    connect(toggle, &QToolButton::toggled, widget,
            [this, toggle, layout, blocks = block.blocks(),
             content = static_cast<QWidget*>(nullptr)](bool open) mutable {
                toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
                if (open && !content) {
                    content = new MarkdownBlocksView(blocks, m_api, toggle->parentWidget());
                    layout->addWidget(content);
                }
                if (content)
                    content->setVisible(open);
            });
    return widget;
}

QWidget* MarkdownBlocksView::image(const MarkdownBlock& block)
{
    const std::optional<QUrl> url = m_api.mediaURL(block.url());
    if (!url) {
        QWidget* label = plainText(block.alt().isEmpty() ? block.url() : block.alt(), this);
        setTextRole(label, &Theme::muted);
        return label;
    }
    if (MarkdownInline::isVideo(block.url()))
        return new MarkdownVideo(*url, m_api.baseURL(), this);
    return new MarkdownViewImage(*url, block.alt(), this, m_api.baseURL());
}

} // namespace zelvane
