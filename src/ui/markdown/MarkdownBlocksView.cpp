#include "ui/markdown/MarkdownBlocksView.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownInline.h"
#include "core/platform/Browser.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownVideo.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QCursor>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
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

// The rich text of a text with inline markup: white space as typed, links
// in the theme's accent (a rich-text link takes its colour when the text is
// read, not from the palette it is drawn with).
QString richText(QString html)
{
    // Every "<a " is the reader's own: what users typed is escaped.
    html.replace(QLatin1String("<a href="),
                 QStringLiteral("<a style=\"color:%1\" href=").arg(Theme::accent().name()));
    return QStringLiteral("<span style=\"white-space:pre-wrap\">") + html + QStringLiteral("</span>");
}

} // namespace

MarkdownBlocksView::MarkdownBlocksView(QList<MarkdownBlock> blocks, const APIClient& api, QWidget* parent)
    : QWidget(parent), m_blocks(std::move(blocks)), m_api(api)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (const MarkdownBlock& block : std::as_const(m_blocks))
        layout->addWidget(row(block));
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

QWidget* MarkdownBlocksView::inlineText(const QString& text, const APIClient& api, QWidget* parent)
{
    if (!MarkdownWrappingText::needsBreaksInWords(text))
        return inlineLabel(text, api, parent);
    const MarkdownInline::MediaResolver resolve = [&api](const QString& reference) {
        return api.mediaURL(reference);
    };
    return new MarkdownWrappingText(richText(MarkdownInline::toHtml(text, resolve, monospaceFont().family())),
                                    parent);
}

QLabel* MarkdownBlocksView::inlineLabel(const QString& text, const APIClient& api, QWidget* parent)
{
    const MarkdownInline::MediaResolver resolve = [&api](const QString& reference) {
        return api.mediaURL(reference);
    };
    // Text without any markup is shown as plain text: a rich-text label
    // builds and lays out a whole text document, which a long description's
    // thousands of plain list items and table cells do not need.
    const QString html = MarkdownInline::toHtml(text, resolve, monospaceFont().family());
    if (html == text.toHtmlEscaped())
        return plainLabel(text, parent);
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // The markup came from MarkdownInline, which escapes every character the
    // user wrote; white space is kept as typed.
    label->setText(richText(html));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) {
        const QUrl url(link);
        if (MarkdownInline::isOpenable(url))
            Browser::open(url);
    });
    // Where a link leads shows before it is clicked.
    QObject::connect(label, &QLabel::linkHovered, label, [label](const QString& link) {
        label->setToolTip(link.isEmpty() ? QString() : QUrl(link).toDisplayString());
        if (link.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), label->toolTip(), label);
    });
    return label;
}

QWidget* MarkdownBlocksView::row(const MarkdownBlock& block)
{
    switch (block.type()) {
    case MarkdownBlock::Type::heading: {
        QWidget* label = inlineText(block.text(), m_api, this);
        label->setFont(Theme::heading(headingSize(block.level())));
        label->setAccessibleDescription(tr("Heading"));
        return label;
    }
    case MarkdownBlock::Type::paragraph:
        if (const std::optional<QUrl> video = MarkdownInline::videoURL(block.text(), resolver()))
            return new MarkdownVideo(*video, m_api.baseURL(), this);
        return inlineText(block.text(), m_api, this);
    case MarkdownBlock::Type::bullet:
    case MarkdownBlock::Type::task:
        return item(block);
    case MarkdownBlock::Type::quote:
        return quote(block);
    case MarkdownBlock::Type::callout:
        return callout(block);
    case MarkdownBlock::Type::code:
        return code(block);
    case MarkdownBlock::Type::table:
        return table(block);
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

QWidget* MarkdownBlocksView::item(const MarkdownBlock& block)
{
    auto* widget = new QWidget(this);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(int(16 * qBound(qint64(0), block.indent(), qint64(1000))), 0, 0, 0);
    layout->setSpacing(6);
    QLabel* marker;
    if (block.type() == MarkdownBlock::Type::task) {
        marker = new QLabel(widget);
        marker->setObjectName(QStringLiteral("taskMark"));
        const QString symbol =
            block.done() ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
        const QColor color = block.done() ? Theme::success() : Theme::muted();
        const int size = widget->fontMetrics().height();
        marker->setPixmap(Icons::icon(symbol, color).pixmap(size, size));
        marker->setAccessibleName(block.done() ? tr("Done") : tr("Not done"));
    } else {
        marker = new QLabel(block.marker(), widget);
        marker->setTextFormat(Qt::PlainText);
    }
    layout->addWidget(marker, 0, Qt::AlignTop);
    layout->addWidget(inlineText(block.text(), m_api, widget), 1);
    return widget;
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
    auto* panel = new RoundedPanel(Theme::fill(), this);
    panel->setObjectName(QStringLiteral("code"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    QLabel* text = plainLabel(block.text(), nullptr);
    text->setWordWrap(false); // long lines scroll
    text->setFont(monospaceFont());
    text->setContentsMargins(10, 10, 10, 10);
    text->setAutoFillBackground(false);
    scroll->setWidget(text);
    scroll->widget()->setAutoFillBackground(false);
    scroll->setFixedHeight(text->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(scroll);
    return panel;
}

QWidget* MarkdownBlocksView::table(const MarkdownBlock& block)
{
    auto* widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("table"));
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    qsizetype columns = block.header().size();
    for (const QStringList& cells : block.rows())
        columns = qMax(columns, cells.size());
    for (qsizetype column = 0; column < block.header().size(); ++column) {
        QWidget* cell = inlineText(block.header().at(column), m_api, widget);
        QFont font = cell->font();
        font.setWeight(QFont::DemiBold);
        cell->setFont(font);
        grid->addWidget(cell, 0, int(column), Qt::AlignLeft | Qt::AlignTop);
    }
    auto* divider = new QFrame(widget);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setTextColor(divider, Theme::border());
    grid->addWidget(divider, 1, 0, 1, int(qMax<qsizetype>(columns, 1)));
    for (qsizetype r = 0; r < block.rows().size(); ++r) {
        const QStringList& cells = block.rows().at(r);
        for (qsizetype column = 0; column < cells.size(); ++column)
            grid->addWidget(inlineText(cells.at(column), m_api, widget), int(r) + 2, int(column),
                            Qt::AlignLeft | Qt::AlignTop);
    }
    // The grid keeps to the leading edge; the space left over goes last.
    grid->setColumnStretch(int(columns), 1);
    return widget;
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
    auto* content = new MarkdownBlocksView(block.blocks(), m_api, widget);
    content->setVisible(false);
    layout->addWidget(content);
    connect(toggle, &QToolButton::toggled, content, [toggle, content](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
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
