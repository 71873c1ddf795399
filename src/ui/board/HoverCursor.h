#pragma once

#include <QCursor>
#include <QObject>

class QWidget;

namespace zelvane {

// Shows `cursor` while the pointer is over a view: entering pushes it onto the
// application's override-cursor stack (which makes it current), leaving pops
// it, so the cursor that was current before comes back.
//
// It pops only what it pushed: a view that is hidden or destroyed under the
// pointer gives its cursor back instead of leaving it stuck or popping someone
// else's.
class HoverCursor : public QObject {
    Q_OBJECT

public:
    // Gives `view` the hover cursor; the returned object is a child of `view`.
    static HoverCursor* attach(QWidget* view, const QCursor& cursor);

    ~HoverCursor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverCursor(QWidget* view, const QCursor& cursor);
    void push();
    void pop();

    QCursor m_cursor;
    bool m_pushed = false;
};

} // namespace zelvane
