#pragma once

#include "ui/kit/FocusRing.h"
#include "ui/task/TaskChip.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

namespace zelvane {

// The chips of the new-task panel (members to assign or to ask for review,
// labels), in as many equal columns as fit (each at least 92 pixels, 8
// apart), row after row, 8 between rows, each chip at its cell's leading
// edge. One widget paints them, only those in view, so a board of ten
// thousand members costs what its visible chips cost; past eight rows the
// rest scroll by wheel and keys (a layout holds no widget much taller than
// half a million pixels, and a hundred thousand labels would be more). It
// is one Tab stop: the arrows move between chips, Space chooses; a click
// chooses too.
//
// The row never changes its marks by itself: a chip pressed is reported and
// the owner answers with setChosen.
class FlexibleChipRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 92;
    static constexpr int spacing = 8;
    static constexpr int maximumRows = 8;

    struct Chip {
        QString id;
        QString text;
        QString toolTip;                  // plain text; none when empty
        std::optional<QColor> labelColor; // labels only
    };

    explicit FlexibleChipRow(TaskChip::Kind kind, QWidget* parent = nullptr);

    void setChips(QList<Chip> chips);
    qsizetype count() const { return m_chips.size(); }
    void setChosen(const QSet<QString>& ids);
    bool isChosen(const QString& id) const { return m_chosen.contains(id); }

    // Where the chip of `id` is drawn; empty when none is.
    QRect chipRect(const QString& id) const;
    // The chip at a point; -1 when none.
    int chipAt(QPoint at) const;
    // What the row's accessible items read (its chips are private).
    const Chip* chip(int index) const;
    QRect chipRect(int index) const;
    int current() const { return m_current; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A chip pressed: its id, and the state the user asks for.
    void toggled(const QString& id, bool chosen);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    // The height of every row of chips, scrolled or not.
    int contentHeight(int width) const;
    void scrollTo(int offset);
    // Scrolls the chip into view, here and in the areas around.
    void showChip(int index);
    int rowHeight() const;
    void press(int index);
    void moveTo(int index);

    TaskChip::Kind m_kind;
    QList<Chip> m_chips;
    QSet<QString> m_chosen;
    int m_current = 0;
    int m_pressed = -1;
    int m_offset = 0; // how far the rows are scrolled
    FocusRing m_focusRing;
};

} // namespace zelvane
