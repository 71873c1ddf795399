#pragma once

#include "core/model/Column.h"

#include <QWidget>

class QMenu;
class QToolButton;

namespace zelvane {

// The header row of a column, painted at the board zoom: colour dot, drag
// handle, type badge, name and the count of visible cards, then the add
// button (unmanaged columns only) and the options menu. A drag anywhere on
// it that is not on a button starts a column drag.
class ColumnHeader : public QWidget {
    Q_OBJECT

public:
    explicit ColumnHeader(QWidget* parent = nullptr);

    void setColumn(const Column& column);
    void setCount(qsizetype count);
    void setZoom(qreal zoom);
    // The options button's menu ("Edit Column…", "Delete Column…"), for the
    // column's own entries.
    QMenu* optionsMenu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void createRequested();
    void editRequested();
    void deleteRequested();
    // A drag began; `pressPos` is where the press was, in the header.
    void dragRequested(QPoint pressPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Geometry {
        QRectF dot, handle, badge, name, count;
    };
    Geometry geometry() const;
    void placeButtons();
    // The type badge's entry, when the column's type is a listed one.
    std::optional<std::pair<QString, QString>> badge() const;

    Column m_column;
    // The column's name as the header shows it.
    QString m_name;
    qsizetype m_count = 0;
    qreal m_zoom = 1.0;
    QToolButton* m_add;
    QToolButton* m_options;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace zelvane
