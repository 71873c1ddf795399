#pragma once

// Rich markdown text in one read-only document: a run of headings,
// paragraphs, list and task items and tables laid out together, or one text
// with a run of characters too long for a narrow panel (a long address, a
// hash), which breaks inside the word instead of widening what holds it.
// Selectable, links vetted as in every markdown text, as high as its text at
// the width it is given. Short texts without such runs use a plain label,
// which is lighter.

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextBrowser>
#include <memory>

class QTextFrame;

namespace zelvane {

class MarkdownWrappingText : public QTextBrowser {
    Q_OBJECT
public:
    // A panel painted behind lines of the text: a quote's bar at its
    // leading edge, or a callout's rounded tint of the colour of its `kind`.
    // A quote's text is muted, a callout's first line (its title) takes the
    // callout's colour. Its lines are
    // the blocks whose state is its number (its place in the list, from 1)
    // or that of a panel inside it; `parent` is the number of the panel
    // that holds it (0: none). The panel spans the text's width less `left`
    // and `right`, from `top` above its first line to `bottom` below its
    // last.
    struct Panel {
        enum class Kind { quote, callout };
        Kind kind;
        QString calloutKind;
        int parent;
        int left;
        int right;
        int top;
        int bottom;
    };

    // `html`: rich text made by MarkdownInline, which escapes what users
    // typed; task marks are drawn from `taskMarkURL`. `panels`: the panels
    // the blocks' states name. `styleSheet`: the classes the tags name.
    explicit MarkdownWrappingText(const QString& html, QWidget* parent = nullptr,
                                  const QList<Panel>& panels = {}, const QString& styleSheet = {});
    ~MarkdownWrappingText() override;

    // True when the text holds a run without a break opportunity longer
    // than a narrow panel can take.
    static bool needsBreaksInWords(const QString& text);

    // The image address of a task's mark in the rich text.
    static QString taskMarkURL(bool done);
    // Its size: it fits a line of text, so items keep the text's spacing.
    static int taskMarkSize(const QFontMetrics& metrics);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Only the task marks: the text never loads a file or an address.
    QVariant loadResource(int type, const QUrl& name) override;

    // The text's links, in reading order, for screen readers: their words,
    // their address, where they lie (viewport coordinates), the one Tab put
    // the keyboard on (-1 for none), and following one as a click does.
    int linkCount() const { return int(m_links.size()); }
    QString linkText(int index) const;
    QString linkAddress(int index) const;
    QRect linkRect(int index) const;
    int keyboardLink() const;
    void followLink(int index);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab walks the links, as in any text browser; each is announced.
    bool focusNextPrevChild(bool next) override;
    // The text is always as high as its content: the wheel belongs to what
    // holds it.
    void wheelEvent(QWheelEvent* event) override;

private:
    QPixmap taskMark(bool done) const;
    void ruleTableHeaders();
    void findPanelLines();
    void findLinks();
    // Paints the text's colours from the palette: they are not part of the
    // text, so that a switch between light and dark changes them.
    void applyColors();
    // Copies the screen's measures for the next layout of the text.
    void takeScreenMetrics() const;

    QList<Panel> m_panels;                                 // painted behind the text, outer ones first
    QList<std::pair<QTextBlock, QTextBlock>> m_panelLines; // each panel's first and last
    QList<std::pair<int, int>> m_links;                    // where each link starts and ends
    // The height at each width asked for lately: layouts ask again and again
    // at a few widths (the window's least, the panel's), and laying a long
    // text out anew for each is the costly part.
    mutable QHash<int, int> m_heights;
    // The width the text asks for once it has a width of its own: how wide
    // its lines run at that width. Fixed between resizes, so that a layout
    // asking for the height at other widths does not change it.
    int m_hintWidth = -1;
    class ScreenMetrics;
    // What the text is laid out for: the screen's measures, copied when a
    // layout starts. Asked of the widget itself, each of the layout's many
    // questions walks up to the window, and a text deep inside quotes
    // nested as far as they go spent a quarter of its layout there.
    std::unique_ptr<ScreenMetrics> m_screenMetrics;
};

} // namespace zelvane
