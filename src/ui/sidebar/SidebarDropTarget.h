#pragma once

#include <QWidget>
#include <functional>

class QMimeData;

namespace zelvane {

// A place in the sidebar where a dragged board row can be dropped: a row, the
// end of a section or a section header. It takes only this application's own
// sidebar drags (SidebarBoardMimeData), is "targeted" while such a drag hovers
// over it, and hands a drop to its receive function, whose answer tells the
// drag whether the drop was taken.
class SidebarDropTarget : public QWidget {
    Q_OBJECT

public:
    using Receive = std::function<bool(const QMimeData*)>;

    explicit SidebarDropTarget(QWidget* parent = nullptr);

    void setReceive(Receive receive) { m_receive = std::move(receive); }
    bool isTargeted() const { return m_targeted; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    Receive m_receive;
    bool m_targeted = false;
};

} // namespace zelvane
