#pragma once

#include "core/board/BoardPanController.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

namespace zelvane {

// Ties a BoardPanController to the board's horizontal scroll area and feeds it
// the application's left-button presses, drags, releases and wheel events
// through an event filter on the application, so cards, column headers and
// controls keep their own clicks and drags. The filter looks at each event
// once, as it reaches the window, before any view: an event the controller
// uses up reaches no view at all.
//
// The surface is a child of the scroll area: the filter is installed when it
// is made and removed when it (or the scroll area) goes, and it then ends any
// press and leaves the controller without a surface. The content of the
// scroll area is the board's document; its viewport is the visible part.
class BoardPanSurface : public QObject, public BoardPanController::Surface {
    Q_OBJECT

public:
    BoardPanSurface(QAbstractScrollArea* scrollArea, BoardPanController* controller);
    ~BoardPanSurface() override;

    // Whether the application event filter is installed.
    bool isInstalled() const { return m_installed; }

    void install();
    void remove();

    bool contains(QPointF point, const QObject* window) const override;
    bool blocks(QObject* view, QPointF point, const QObject* window) const override;
    QPointF origin() const override;
    double visibleWidth() const override;
    std::optional<std::pair<double, double>> documentSpan() const override;
    void scrollTo(QPointF origin) override;
    void scrollHorizontally(const BoardPanController::Scroll& scroll) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* topLevel() const;

    QPointer<QAbstractScrollArea> m_scrollArea;
    QPointer<BoardPanController> m_controller;
    bool m_installed = false;
};

// A marked view that paints several items (a list of cards) and blocks pans
// only over them: the rest of it pans like the board background.
class BoardPanExcludedArea {
public:
    virtual ~BoardPanExcludedArea() = default;
    // Whether a press at `point` (the view's coordinates) must not pan.
    // Not const: answering may lay out the items first.
    virtual bool excludesPanAt(const QPoint& point) = 0;
};

// Marks `view` (a card, a column header, a resize handle) so that a press on
// it never pans the board of `controller`; its own clicks and drags work
// unchanged. Wheel scrolling over it still scrolls the board sideways.
void boardPanExcluded(QWidget* view, BoardPanController* controller);

} // namespace zelvane
