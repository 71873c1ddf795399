#pragma once

// A code block of a markdown text: monospace lines on a rounded panel, never
// wrapped; a line wider than the panel scrolls sideways (scroll bar, a
// sideways wheel or Shift with the wheel). The text is selectable with the
// mouse and copied with the usual shortcut or the context menu.
//
// One widget that paints its own text: a long description holds hundreds of
// these, and a scroll area with a label inside costs eight widgets each to
// build, lay out and close.

#include <QFont>
#include <QTextLayout>
#include <QWidget>

class QScrollBar;

namespace zelvane {

class MarkdownCodeBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 10;

    // `font`: a monospace font, which code blocks share.
    MarkdownCodeBlock(const QString& code, const QFont& font, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layOut();
    void placeScrollBar();
    int scrollBarExtent() const;
    int offset() const;
    QPointF textOrigin() const;
    int positionAt(QPoint point) const;
    QString selectedText() const;
    void select(int anchor, int position);
    void copy() const;

    QString m_code;
    QTextLayout m_layout;
    QSizeF m_textSize;
    QScrollBar* m_bar = nullptr; // made when a line is wider than the panel
    int m_anchor = 0;
    int m_position = 0;
    bool m_laidOut = false;
};

} // namespace zelvane
