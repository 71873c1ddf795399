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
#include <QGuiApplication>
#include <QList>
#include <QPalette>
#include <QWidget>

namespace zelvane {

class APIClient;

class MarkdownBlocksView : public QWidget {
    Q_OBJECT
public:
    // Texts longer than this many characters show in pieces of at most as
    // many; a slice of the blocks built at once holds about as many
    // characters as `sliceLength` (and at least one block).
    static constexpr qsizetype pieceLength = 10'000;
    static constexpr qsizetype sliceLength = 20'000;

    MarkdownBlocksView(QList<MarkdownBlock> blocks, const APIClient& api, QWidget* parent = nullptr);

    const QList<MarkdownBlock>& blocks() const { return m_blocks; }

    // The accent of a callout kind: tip, important, warning, caution; any
    // other kind takes the accent colour.
    static QColor calloutColor(const QString& kind, const QPalette& palette = QGuiApplication::palette());

    // Heading sizes in pixels for levels 1 to 6; deeper levels take the last.
    static qreal headingSize(qint64 level);

private:
    // Builds the next slice of the blocks, and asks for the one after it.
    void buildSlice();
    MarkdownInline::MediaResolver resolver() const;
    bool isText(const MarkdownBlock& block) const;
    QString inlineHtml(const QString& text) const;
    // Where a run of blocks sits: its insets from the text's edges, the
    // number of the panel that holds it (from 1; 0: none).
    struct RunPlace {
        int left = 0;
        int right = 0;
        int panel = 0;
    };
    // The rich text of a run, and the padding above its first line and
    // below its last that belongs to panels opening or closing there.
    struct RunHtml {
        QString html;
        int top = 0;
        int bottom = 0;
    };
    struct RunStyles;
    // One block's margins in its run, and the style every paragraph of it
    // starts with: `edges` sets its top, bottom and trailing margins and
    // its panel, `left` its leading inset where the run has one.
    struct BlockMargins {
        int top = 0;
        int bottom = 0;
        QString edges;
        QString left;
    };
    // `firstTop` and `lastBottom`: the margins above the first block and
    // below the last; the panels met are appended to `panels`.
    RunHtml runHtml(const QList<MarkdownBlock>& blocks, int firstTop, int lastBottom, const RunPlace& place,
                    QList<MarkdownWrappingText::Panel>& panels, RunStyles& styles) const;
    // A bullet or task item, its marker hanging before its text.
    QString listItemHtml(const MarkdownBlock& block, const BlockMargins& margins, const RunPlace& place,
                         RunStyles& styles) const;
    // A quote or callout: its blocks as a run inside a panel of its own;
    // the returned top and bottom are the panel's padding at its first and
    // last lines.
    RunHtml quoteHtml(const MarkdownBlock& block, const BlockMargins& margins, const RunPlace& place,
                      QList<MarkdownWrappingText::Panel>& panels, RunStyles& styles) const;
    RunHtml calloutHtml(const MarkdownBlock& block, const BlockMargins& margins, const RunPlace& place,
                        QList<MarkdownWrappingText::Panel>& panels, RunStyles& styles) const;
    QString tableHtml(const MarkdownBlock& block, const QString& top, const QString& state,
                      RunStyles& styles) const;
    QWidget* textRun(const QList<MarkdownBlock>& blocks);
    QWidget* row(const MarkdownBlock& block);
    QWidget* quote(const MarkdownBlock& block);
    QWidget* callout(const MarkdownBlock& block);
    QWidget* code(const MarkdownBlock& block);
    QWidget* details(const MarkdownBlock& block);
    QWidget* image(const MarkdownBlock& block);

    QList<MarkdownBlock> m_blocks;
    // The blocks as shown (long texts in pieces) while some are still to
    // build, and the first of those.
    QList<MarkdownBlock> m_pending;
    qsizetype m_next = 0;
    const APIClient& m_api;
    QString m_monospaceFamily;
};

} // namespace zelvane
