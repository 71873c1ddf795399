#pragma once

#include <QMimeData>
#include <QString>
#include <optional>

namespace zelvane {

// What a dragged sidebar row carries: the board's id as UTF-8 bytes under the
// format "com.zelvane.sidebar-board", and nothing else.
//
// Only this application's own drags can be dropped on the sidebar. Data that
// comes from another program reaches Qt as the platform's own QMimeData, never
// as this class, so a drop is taken only when its data is an instance of it.
class SidebarBoardMimeData : public QMimeData {
    Q_OBJECT

public:
    static inline const QString dragType = QStringLiteral("com.zelvane.sidebar-board");

    explicit SidebarBoardMimeData(const QString& boardID);

    // True when `data` is a sidebar drag of this application.
    static bool accepts(const QMimeData* data);
    // The dragged board's id; none when the drag is not this application's
    // sidebar drag or its bytes are not valid UTF-8.
    static std::optional<QString> boardID(const QMimeData* data);
};

} // namespace zelvane
