#pragma once

// Inline markdown text that may break inside a word: for texts with a run
// of characters too long to fit a narrow panel (a long address, a hash), so
// that it wraps instead of widening what holds it. Selectable, links vetted
// as in every markdown text, as high as its text at the width it is given.
// Texts without such runs use a plain label, which is lighter.

#include <QTextBrowser>

namespace zelvane {

class MarkdownWrappingText : public QTextBrowser {
    Q_OBJECT
public:
    // `html`: rich text made by MarkdownInline, which escapes what users typed.
    explicit MarkdownWrappingText(const QString& html, QWidget* parent = nullptr);

    // True when the text holds a run without a break opportunity longer
    // than a narrow panel can take.
    static bool needsBreaksInWords(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace zelvane
