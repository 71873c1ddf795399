#pragma once

#include "core/notifications/BoardNotification.h"

#include <QDateTime>
#include <QPalette>
#include <QPointF>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace zelvane {

// One event of the notification list laid out for a given width: the board
// line (all boards only), the main line "headline title" wrapped over as many
// lines as it needs, the detail line and the time line, then a divider. The
// same layout gives the row's height and draws it.
class NotificationRow {
public:
    NotificationRow(const BoardNotification& event, bool showsBoard, int width, const QPalette& palette);

    int height() const { return m_height; }

    struct Paint {
        bool unread = false;
        bool highlighted = false; // hovered or focused
        QDateTime now;
    };
    void paint(QPainter& painter, const QPointF& topLeft, const Paint& how) const;

    // The time line's text: the elapsed time, or "now" for a time ahead.
    static QString timeText(const BoardNotification& event, const QDateTime& now);
    // What assistive tools read for a row.
    static QString spokenText(const BoardNotification& event, bool showsBoard, bool unread,
                              const QDateTime& now);

private:
    const BoardNotification& m_event;
    bool m_showsBoard;
    int m_width;
    QPalette m_palette;
    std::unique_ptr<QTextLayout> m_main;
    int m_boardTop = 0;
    int m_mainTop = 0;
    int m_mainHeight = 0;
    int m_detailTop = 0;
    int m_timeTop = 0;
    int m_height = 0;
};

} // namespace zelvane
