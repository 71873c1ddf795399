#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QPainter;

namespace zelvane {

class Button;

// The rows of a checks list, painted: a state icon, the check's name wrapped
// to the width, and a "Details" button for a usable web address. A pipeline
// can report thousands of checks, so there is no widget per row: the rows are
// laid out once per width (a resize lays out, nothing is built again) and
// only the rows in view are painted. The buttons are drawn from one hidden
// template, and one real button sits on the row under the pointer or the
// keyboard's row, so hover, press, Tab and Return behave as a button does;
// Up and Down move it between the rows that have one. Screen readers get one
// item per row (its name, its state word, and a press action for its page).
class PRCheckRows : public QWidget {
    Q_OBJECT

public:
    struct Row {
        QString name;
        QString state;
        std::optional<QUrl> link;
    };

    explicit PRCheckRows(QList<Row> rows, QWidget* parent = nullptr);

    int count() const { return m_rows.size(); }
    const Row& row(int index) const { return m_rows.at(index); }
    // The row's rectangle in this widget at its current width.
    QRect rowRect(int index) const;
    // Opens the row's page, when it has one.
    void openDetails(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where each row goes at one width.
    struct Geometry {
        QList<int> tops;
        QList<int> heights;
        int height = 0;
    };
    const Geometry& geometry(int width) const;
    int rowHeight(int index, int width) const;
    int labelWidth(int index, int width) const;
    int rowAt(int y) const;
    // Puts the real button on `index` (a row with a link).
    void activate(int index);
    void placeButton();
    int nextLinked(int from, int step) const;
    void forgetLayout();
    void paintDetails(QPainter& painter, QPoint at) const;

    QList<Row> m_rows;
    // Bounds of the names' single-line widths, taken once: a name that fits
    // needs no wrapping, which is most of them (-1: measure it in full).
    QList<int> m_widthBounds;
    mutable QHash<int, Geometry> m_geometries;
    Button* m_template = nullptr;
    Button* m_button = nullptr;
    QSize m_buttonSize;
    int m_lineHeight = 0;
    int m_active = -1;
    bool m_sized = false;
};

} // namespace zelvane
