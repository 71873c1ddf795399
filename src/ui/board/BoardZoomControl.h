#pragma once

#include <QWidget>

class QAbstractButton;
class QShortcut;

namespace zelvane {

// The board's floating zoom control: zoom out, the current percentage (which
// resets to 100) and zoom in, each with a shortcut, on a capsule. It holds the
// caller's percentage and reports every change; the board screen stores it.
class BoardZoomControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int percent READ percent WRITE setPercent NOTIFY percentChanged)

public:
    explicit BoardZoomControl(int percent, QWidget* parent = nullptr);

    int percent() const { return m_percent; }
    // Shown as given (73 shows 73%, also the percentage button's "label"
    // property); the buttons step from it.
    void setPercent(int percent);

signals:
    void percentChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A step the user asked for, by a button or its keys.
    void stepTo(int percent);
    void refresh();

    int m_percent;
    QAbstractButton* m_zoomOut;
    QAbstractButton* m_reset;
    QAbstractButton* m_zoomIn;
    QList<std::pair<QShortcut*, QAbstractButton*>> m_shortcuts;
};

} // namespace zelvane
