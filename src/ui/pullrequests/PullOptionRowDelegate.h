#pragma once

#include <QStyledItemDelegate>

namespace zelvane {

// Draws one open request in the link sheet's list on two lines: "#N title",
// then "head → base" (with " · already linked" for a request linked to a
// task already) in the caption size and muted colour. Disabled rows are drawn
// faded; every text is plain.
class PullOptionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1, UrlRole };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace zelvane
