#pragma once

#include <QPointer>
#include <QWidget>

namespace zelvane {

// A popup panel that opens below an anchor widget and closes on a click
// outside it or on Escape. A press on the anchor itself closes it without
// reaching the anchor, so a toggle button there does not reopen it at once.
class NotificationPopover : public QWidget {
    Q_OBJECT

public:
    NotificationPopover(QWidget* content, QWidget* anchor);

    // Shows the popover below the anchor, kept on the anchor's screen.
    void popup();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};

} // namespace zelvane
