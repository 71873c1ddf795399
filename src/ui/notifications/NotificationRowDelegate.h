#pragma once

#include <QStyledItemDelegate>

namespace zelvane {

class NotificationListModel;

// Draws the rows of the notification list, each laid out by NotificationRow.
class NotificationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit NotificationRowDelegate(const NotificationListModel& model, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const NotificationListModel& m_model;
};

} // namespace zelvane
