#pragma once

#include "core/model/Board.h"
#include "ui/kit/FocusRing.h"
#include "ui/sidebar/SidebarDropTarget.h"

#include <QPoint>

class QToolButton;

namespace zelvane {

// One board in the sidebar: the board symbol, the name and, when the board has
// a linked repository, the repository text below it. A shareable board shows a
// share button while the pointer is over the row or while it is selected.
//
// The row is also a drop target (a board dropped on it lands just above it)
// and the start of a drag: pressing and moving it past the drag distance asks
// the list to drag the board. A plain click selects it.
//
// From the keyboard the rows are one list: only the list's current row is a
// Tab stop; Return and Space open it, the arrow keys ask the list for the
// row above or below. Screen readers hear each row as a selectable list item
// named after its board, with an action that opens it.
class BoardSidebarRow : public SidebarDropTarget {
    Q_OBJECT

public:
    BoardSidebarRow(const Board& board, bool canShare, QWidget* parent = nullptr);

    const Board& board() const { return m_board; }
    bool canShare() const { return m_canShare; }
    bool isHovered() const { return m_hovered; }
    // Looks again whether the pointer is over the row: a menu or a drag can
    // take the pointer away without the row hearing that it left.
    void refreshHover();
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // canShare and (hovered or selected).
    bool showsShare() const { return m_canShare && (m_hovered || m_selected); }
    // Whether Tab stops on this row: true for the list's current row only.
    void setTabStop(bool tabStop);
    // The left button went down on the row and the press has not yet become
    // a click or a drag.
    bool isPressed() const { return m_pressPos.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Opens the row's board, as a click does.
    void activate();
    // Opens the row's menu below its middle, as a right click there does.
    void showMenu();

signals:
    void activated(const QString& boardID);
    void shareRequested(const QString& boardID);
    // `grabbedAt`: where in the row the pointer took hold of it.
    void dragRequested(const QString& boardID, QPoint grabbedAt);
    void contextMenuRequested(const QString& boardID, const QPoint& globalPos);
    // Up (-1) or Down (+1) was pressed on the row.
    void stepRequested(int delta);
    // The press ended: released, turned into a drag, or the row was hidden.
    void pressEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setHovered(bool hovered);
    void endPress();
    void updateShareButton();
    bool hasRepository() const;

    Board m_board;
    bool m_canShare;
    bool m_hovered = false;
    bool m_selected = false;
    // The focus came from the keyboard: the row draws a focus ring.
    FocusRing m_focusRing;
    QToolButton* m_shareButton = nullptr;
    std::optional<QPoint> m_pressPos;
};

} // namespace zelvane
