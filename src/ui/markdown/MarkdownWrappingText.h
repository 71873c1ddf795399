#pragma once

// Rich markdown text in one read-only document: a run of headings,
// paragraphs, list and task items and tables laid out together, or one text
// with a run of characters too long for a narrow panel (a long address, a
// hash), which breaks inside the word instead of widening what holds it.
// Selectable, links vetted as in every markdown text, as high as its text at
// the width it is given. Short texts without such runs use a plain label,
// which is lighter.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QTextBrowser>

class QTextFrame;

namespace zelvane {

class MarkdownWrappingText : public QTextBrowser {
    Q_OBJECT
public:
    // What a table of the text stands for: a table of cells (its header
    // ruled off in the border colour), or the one-cell panel of a quote (a
    // bar at its leading edge) or of a callout (a rounded tint of `color`).
    struct Panel {
        enum class Kind { table, quote, callout };
        Kind kind;
        QColor color;
    };

    // `html`: rich text made by MarkdownInline, which escapes what users
    // typed; task marks are drawn from `taskMarkURL`. `panels`: what each
    // table stands for, in the order of their opening tags. `styleSheet`:
    // the classes the text's tags name.
    explicit MarkdownWrappingText(const QString& html, QWidget* parent = nullptr,
                                  const QList<Panel>& panels = {}, const QString& styleSheet = {});

    // True when the text holds a run without a break opportunity longer
    // than a narrow panel can take.
    static bool needsBreaksInWords(const QString& text);

    // The image address of a task's mark in the rich text.
    static QString taskMarkURL(bool done);
    // Its size: it fits a line of text, so items keep the text's spacing.
    static int taskMarkSize(const QFontMetrics& metrics) { return metrics.ascent() + 2; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Only the task marks: the text never loads a file or an address.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The text is always as high as its content: the wheel belongs to what
    // holds it.
    void wheelEvent(QWheelEvent* event) override;

private:
    struct PanelFrame {
        QPointer<QTextFrame> frame;
        Panel panel;
    };

    QPixmap taskMark(bool done) const;
    void findPanels(QTextFrame* frame, const QList<Panel>& panels, qsizetype& next);

    QList<PanelFrame> m_panels; // quotes and callouts, painted behind the text
};

} // namespace zelvane
