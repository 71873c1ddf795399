#include "ui/markdown/MarkdownBlocksView.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownInline.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownCodeBlock.h"
#include "ui/markdown/MarkdownVideo.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// A panel that paints a rounded, filled rectangle behind its children.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(QColor fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QColor m_fill;
};

// The bar beside a quote.
class QuoteBar : public QWidget {
public:
    explicit QuoteBar(QWidget* parent) : QWidget(parent) { setFixedWidth(3); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::border(palette()));
    }
};

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Plain text that wraps inside words when it holds a run too long for a
// narrow panel.
QWidget* plainText(const QString& text, QWidget* parent)
{
    if (!MarkdownWrappingText::needsBreaksInWords(text))
        return plainLabel(text, parent);
    return new MarkdownWrappingText(QStringLiteral("<span style=\"white-space:pre-wrap\">") +
                                        text.toHtmlEscaped() + QStringLiteral("</span>"),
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(blockSpacing);
    // Consecutive blocks of text share one document: a long description
    // holds thousands of them, and a widget each is what makes it slow to
    // build, lay out and close.
    QList<MarkdownBlock> run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            layout->addWidget(textRun(run));
        run.clear();
    };
    for (const MarkdownBlock& block : std::as_const(m_blocks)) {
        if (isText(block)) {
            run.append(block);
            continue;
        }
        endRun();
        layout->addWidget(row(block));
    }
    endRun();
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
    case MarkdownBlock::Type::callout:
        // Drawn as a panel of the text when all it holds is text too.
        return std::all_of(block.blocks().cbegin(), block.blocks().cend(),
                           [this](const MarkdownBlock& inner) { return isText(inner); });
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
    // Links in the theme's accent: a rich-text link takes its colour when
    // the text is read, not from the palette it is drawn with.
    QString sheet = QStringLiteral("a{color:%1}").arg(Theme::accent().name());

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
    const QString html = QStringLiteral("<body style=\"white-space:pre-wrap\">") +
                         runHtml(blocks, 0, QString(), panels, styles) + QStringLiteral("</body>");
    return new MarkdownWrappingText(html, this, panels, styles.sheet);
}

QString MarkdownBlocksView::runHtml(const QList<MarkdownBlock>& blocks, int firstTop, const QString& color,
                                    QList<MarkdownWrappingText::Panel>& panels, RunStyles& styles) const
{
    const QFontMetrics metrics(font());
    const int markSize = MarkdownWrappingText::taskMarkSize(metrics);
    const int markerGap = 6;
    QString html;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const MarkdownBlock& block = blocks.at(i);
        const int topMargin = i == 0 ? firstTop : blockSpacing;
        const QString top = QStringLiteral("margin-top:%1px;margin-bottom:0;").arg(topMargin) + color;
        switch (block.type()) {
        case MarkdownBlock::Type::heading:
            html += styles.open(QStringLiteral("p"), QStringLiteral("%1font-size:%2px;font-weight:600")
                                                         .arg(top)
                                                         .arg(headingSize(block.level()))) +
                    inlineHtml(block.text()) + QStringLiteral("</p>");
            break;
        case MarkdownBlock::Type::bullet:
        case MarkdownBlock::Type::task: {
            // The marker hangs before the text, which wraps under itself.
            const bool task = block.type() == MarkdownBlock::Type::task;
            const int indent = int(16 * qBound(qint64(0), block.indent(), qint64(100)));
            const int markerWidth = task ? markSize : metrics.horizontalAdvance(block.marker());
            const int hang = markerWidth + markerGap;
            QString marker;
            if (task) {
                const QString state = block.done() ? tr("Done") : tr("Not done");
                marker =
                    QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" title=\"%3\" class=\"%4\">")
                        .arg(MarkdownWrappingText::taskMarkURL(block.done()))
                        .arg(markSize)
                        .arg(state.toHtmlEscaped(), styles.name(QStringLiteral("vertical-align:middle")));
            } else {
                marker = block.marker().toHtmlEscaped();
            }
            html += styles.open(QStringLiteral("p"), QStringLiteral("%1margin-left:%2px;text-indent:-%3px")
                                                         .arg(top)
                                                         .arg(indent + hang)
                                                         .arg(hang)) +
                    marker +
                    styles.open(QStringLiteral("span"),
                                QStringLiteral("letter-spacing:%1px")
                                    .arg(markerGap - metrics.horizontalAdvance(QLatin1Char(' ')))) +
                    QStringLiteral(" </span>") + inlineHtml(block.text()) + QStringLiteral("</p>");
            break;
        }
        case MarkdownBlock::Type::table:
            panels.append({MarkdownWrappingText::Panel::Kind::table, {}});
            html += tableHtml(block, top, color, styles);
            break;
        case MarkdownBlock::Type::quote:
            // Its text starts 10 pixels in, past the bar, in the muted colour.
            panels.append({MarkdownWrappingText::Panel::Kind::quote, {}});
            html += panelHtml(top, QStringLiteral("padding-left:10px")) +
                    runHtml(block.blocks(), 0,
                            QStringLiteral("color:%1;").arg(Theme::muted().name(QColor::HexArgb)), panels,
                            styles) +
                    QStringLiteral("</td></tr></table>");
            break;
        case MarkdownBlock::Type::callout: {
            const QColor accent = calloutColor(block.kind());
            panels.append({MarkdownWrappingText::Panel::Kind::callout, accent});
            html += panelHtml(top, QStringLiteral("padding:10px"));
            QString title = block.kind();
            int contentTop = 0;
            if (!title.isEmpty()) {
                title[0] = title[0].toUpper();
                html += QStringLiteral("<p style=\"margin:0;font-size:%1px;font-weight:600;color:%2\">")
                            .arg(Theme::font(Theme::TextStyle::callout).pixelSize())
                            .arg(accent.name()) +
                        title.toHtmlEscaped() + QStringLiteral("</p>");
                contentTop = 4;
            }
            html += runHtml(block.blocks(), contentTop, color, panels, styles) +
                    QStringLiteral("</td></tr></table>");
            break;
        }
        default:
            html += styles.open(QStringLiteral("p"), top) + inlineHtml(block.text()) + QStringLiteral("</p>");
            break;
        }
    }
    return html;
}

QString MarkdownBlocksView::panelHtml(const QString& top, const QString& padding)
{
    // A table of one cell across the width: its frame is what the text
    // paints the quote's bar or the callout's tint behind.
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"%1\">"
                          "<tr><td style=\"%2\">")
        .arg(top, padding);
}

QString MarkdownBlocksView::tableHtml(const MarkdownBlock& block, const QString& top, const QString& color,
                                      RunStyles& styles) const
{
    // Columns 12 pixels apart, rows 6, a line under the header; the table
    // keeps to the leading edge at the width of its cells.
    QString html =
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"%1border-collapse:collapse\">")
            .arg(top);
    const QString cell = styles.open(QStringLiteral("td"), QStringLiteral("padding:3px 12px 3px 0;") + color);
    const QString header = styles.open(QStringLiteral("td"), QStringLiteral("padding:3px 12px 4px 0;") +
                                                                 color + QStringLiteral("font-weight:600"));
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

QColor MarkdownBlocksView::calloutColor(const QString& kind)
{
    if (kind == QLatin1String("tip"))
        return Theme::success();
    if (kind == QLatin1String("important"))
        return Theme::merged();
    if (kind == QLatin1String("warning"))
        return Theme::warning();
    if (kind == QLatin1String("caution"))
        return Theme::destructive();
    return Theme::accent();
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
        setTextColor(line, Theme::border());
        return line;
    }
    }
    return new QWidget(this);
}

QWidget* MarkdownBlocksView::quote(const MarkdownBlock& block)
{
    auto* widget = new QWidget(this);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7); // the content starts 10 pixels in, past the bar
    layout->addWidget(new QuoteBar(widget));
    auto* nested = new MarkdownBlocksView(block.blocks(), m_api, widget);
    setTextColor(nested, Theme::muted());
    layout->addWidget(nested, 1);
    return widget;
}

QWidget* MarkdownBlocksView::callout(const MarkdownBlock& block)
{
    const QColor color = calloutColor(block.kind());
    QColor tint = color;
    tint.setAlphaF(0.1f);
    auto* panel = new RoundedPanel(tint, this);
    panel->setObjectName(QStringLiteral("callout"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    QString title = block.kind();
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    QLabel* heading = plainLabel(title, panel);
    QFont font = Theme::font(Theme::TextStyle::callout);
    font.setWeight(QFont::DemiBold);
    heading->setFont(font);
    setTextColor(heading, color);
    layout->addWidget(heading);
    layout->addWidget(new MarkdownBlocksView(block.blocks(), m_api, panel));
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
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* toggle = new QToolButton(widget);
    toggle->setObjectName(QStringLiteral("disclosure"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    toggle->setAutoRaise(true);
    toggle->setCheckable(true);
    // A tool button reads "&" as a mnemonic; the summary is the user's text.
    toggle->setText(QString(block.summary()).replace(QLatin1Char('&'), QLatin1String("&&")));
    layout->addWidget(toggle, 0, Qt::AlignLeft);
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
        setTextColor(label, Theme::muted());
        return label;
    }
    if (MarkdownInline::isVideo(block.url()))
        return new MarkdownVideo(*url, m_api.baseURL(), this);
    return new MarkdownViewImage(*url, block.alt(), this, m_api.baseURL());
}

} // namespace zelvane
