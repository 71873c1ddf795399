#pragma once

// The blocks of a markdown text, top to bottom, 8 pixels apart: runs of
// headings, paragraphs, items, tables, and quotes and callouts that hold only
// such blocks, in one text each, and a row of its own for every other block.
// Used by MarkdownView for the whole text and for the blocks inside quotes,
// callouts and collapsible sections.

#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/MarkdownInline.h"
#include "ui/markdown/MarkdownWrappingText.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace zelvane {

class APIClient;

class MarkdownBlocksView : public QWidget {
    Q_OBJECT
public:
    static constexpr int blockSpacing = 8;

    MarkdownBlocksView(QList<MarkdownBlock> blocks, const APIClient& api, QWidget* parent = nullptr);

    const QList<MarkdownBlock>& blocks() const { return m_blocks; }

    // The accent of a callout kind: tip, important, warning, caution; any
    // other kind takes the accent colour.
    static QColor calloutColor(const QString& kind);

    // Heading sizes in pixels for levels 1 to 6; deeper levels take the last.
    static qreal headingSize(qint64 level);

private:
    MarkdownInline::MediaResolver resolver() const;
    bool isText(const MarkdownBlock& block) const;
    QString inlineHtml(const QString& text) const;
    // The rich text of a run of blocks: `firstTop` pixels above the first,
    // `color` a style given to every block ("color:...;" or empty), and the
    // kind of each table written appended to `panels`, in order.
    struct RunStyles;
    QString runHtml(const QList<MarkdownBlock>& blocks, int firstTop, const QString& color,
                    QList<MarkdownWrappingText::Panel>& panels, RunStyles& styles) const;
    static QString panelHtml(const QString& top, const QString& padding);
    QString tableHtml(const MarkdownBlock& block, const QString& top, const QString& color,
                      RunStyles& styles) const;
    QWidget* textRun(const QList<MarkdownBlock>& blocks);
    QWidget* row(const MarkdownBlock& block);
    QWidget* quote(const MarkdownBlock& block);
    QWidget* callout(const MarkdownBlock& block);
    QWidget* code(const MarkdownBlock& block);
    QWidget* details(const MarkdownBlock& block);
    QWidget* image(const MarkdownBlock& block);

    QList<MarkdownBlock> m_blocks;
    const APIClient& m_api;
    QString m_monospaceFamily;
};

} // namespace zelvane
